// First pass: fragments grown from the first unassigned atom until 25 or fewer atoms are
// left. Second pass: every fragment of 30 atoms or more grown again, behind the ones
// re-sorted before it, from the atom farthest from its centre or from an atom the user names.
#include "sort/sortfrag.hpp"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <vector>

#include "model/bondtest.hpp"
#include "records/statements.hpp"
#include "sort/bondlist.hpp"
#include "sort/consolequestions.hpp"
#include "sort/pfrag.hpp"
#include "sort/sortpass.hpp"

namespace {

constexpr int32_t kLeftOverLimit = 25;
constexpr int32_t kSmallFragment = 29;
// Real structures have a few bonds per atom; far more means atoms piled up, and then each
// pass searches a grid instead of keeping every bond.
constexpr size_t kMostBondsPerAtom = 8;
constexpr size_t kMostBondsAnyway = 4096;

template <class T>
std::vector<T> gathered(const std::vector<T>& values, const std::vector<int32_t>& order) {
  std::vector<T> result(order.size() + 1);
  for (size_t p = 1; p <= order.size(); ++p) result[p] = values[static_cast<size_t>(order[p - 1])];
  return result;
}

// What the passes share: the bonds, when listed, or else the rule, following the records to
// their new places, and the summary with the order made so far.
class Sorting {
 public:
  explicit Sorting(const BondRule& rule) : rule_(rule) {
    const size_t most = kMostBondsPerAtom * static_cast<size_t>(par.natom) + kMostBondsAnyway;
    bonds_ = BondList::find(par.x, par.y, par.z, par.natom, most, rule_);
    summary.order.resize(static_cast<size_t>(par.natom));
    std::iota(summary.order.begin(), summary.order.end(), 1);
  }

  SortPass pass() const { return SortPass(1, bonds_ ? &*bonds_ : nullptr, &rule_); }

  // The record now at p stood at order[p - 1] before.
  void moved(const std::vector<int32_t>& order) {
    if (bonds_) {
      bonds_->renumber(order);
    } else if (!rule_.classic()) {
      rule_.radius = gathered(rule_.radius, order);
      rule_.part = gathered(rule_.part, order);
    }
    std::vector<int32_t> overall(order.size());
    for (size_t p = 0; p < order.size(); ++p) {
      overall[p] = summary.order[static_cast<size_t>(order[p]) - 1];
    }
    summary.order = std::move(overall);
  }

  // The input position of the atom that stands at `atom` now.
  int32_t inputposition(int32_t atom) const { return summary.order[static_cast<size_t>(atom) - 1]; }

  SortSummary summary;

 private:
  std::optional<BondList> bonds_;
  BondRule rule_;
};

int32_t firstpass(int32_t ilist, Sorting& sorting) {
  int32_t nfrag = 0;
  int32_t last = 0;
  if (par.natom > 0) {
    SortPass pass = sorting.pass();
    for (;;) {
      ++nfrag;
      int32_t ilast = 0;
      pfrag(pass.firstunplaced(), last + 1, ilast, nfrag, ilist, pass);
      last = ilast;
      if (par.natom - last <= kLeftOverLimit) break;
    }
    sorting.moved(pass.finish());
  }
  io::write(6, "(/'  >> Remaining',i3,' atoms are NOT devided',' to any fragment.')", par.natom - last);
  io::write(6, "( '     These atoms have no fragment nunber.')");
  sorting.summary.leftover = par.natom - last;
  return nfrag;
}

// The atoms of every fragment number in the order they stand. An atom only ever leaves a
// number that is still to come, and the atoms not yet re-sorted keep their order, so a list
// stays in order once the atoms that left it are passed over.
class FragmentMembers {
 public:
  explicit FragmentMembers(int32_t nfrag) : members_(static_cast<size_t>(nfrag) + 1) {
    for (int32_t atom = 1; atom <= par.natom; ++atom) {
      const int32_t k = par.ifrag[static_cast<size_t>(atom)];
      if (k >= 1 && k <= nfrag) members_[static_cast<size_t>(k)].push_back(atom);
    }
  }

  // The atoms that carried number k when the first pass ended.
  int32_t firstpasssize(int32_t k) const {
    return static_cast<int32_t>(members_[static_cast<size_t>(k)].size());
  }

  // The atoms that carry number k now.
  std::vector<int32_t> atoms(int32_t k) const {
    std::vector<int32_t> found;
    std::copy_if(members_[static_cast<size_t>(k)].begin(), members_[static_cast<size_t>(k)].end(),
                 std::back_inserter(found),
                 [k](int32_t atom) { return par.ifrag[static_cast<size_t>(atom)] == k; });
    return found;
  }

 private:
  std::vector<std::vector<int32_t>> members_;
};

void reportskipped(int32_t k, int32_t count) {
  io::write(6, "(/'  >> FRAGMENT',i2,' has ONLY',i3,' atoms.')", k, count);
  io::write(6, "( '     This fragment will NOT BE sorted. Sorry.')");
}

// The member farthest from the members' centre; the first wins a tie, and the first member
// stands in when no member lies away from the centre.
int32_t farthestatom(const std::vector<int32_t>& atoms) {
  float sumx = 0.0f;
  float sumy = 0.0f;
  float sumz = 0.0f;
  for (const int32_t atom : atoms) {
    sumx = sumx + par.x[static_cast<size_t>(atom)];
    sumy = sumy + par.y[static_cast<size_t>(atom)];
    sumz = sumz + par.z[static_cast<size_t>(atom)];
  }
  const auto count = static_cast<float>(atoms.size());
  const float cx = sumx / count;
  const float cy = sumy / count;
  const float cz = sumz / count;
  float largest = 0.0f;
  int32_t start = atoms.front();
  for (const int32_t atom : atoms) {
    const auto a = static_cast<size_t>(atom);
    const float d2 = squareddistance(par.x[a], par.y[a], par.z[a], cx, cy, cz);
    if (d2 > largest) {
      largest = d2;
      start = atom;
    }
  }
  return start;
}

// The unbroken run of atoms with number k, from the first one on, in the order they stand.
std::vector<int32_t> fragmentrun(int32_t k, const std::vector<int32_t>& atoms, SortPass& pass) {
  std::vector<int32_t> run;
  for (int32_t atom = atoms.empty() ? par.natom + 1 : atoms.front();
       atom <= par.natom && par.ifrag[static_cast<size_t>(atom)] == k; atom = pass.nextunplaced(atom)) {
    run.push_back(atom);
  }
  return run;
}

// The atom the user names. The re-sorted atoms stand first in the table, so a name that one
// of them carries is the first match; such a name is passed over.
std::optional<int32_t> namedatom(const std::vector<int32_t>& run, const SortPass& pass,
                                 const SortQuestions& questions) {
  if (!questions.startname) return std::nullopt;
  const Name name = questions.startname(run);
  std::optional<int32_t> first;
  for (int32_t atom = 1; atom <= par.natom; ++atom) {
    if (cha.aname[static_cast<size_t>(atom)] != name) continue;
    if (pass.placed(atom)) return std::nullopt;
    if (!first) first = atom;
  }
  return first;
}

// The start atom of fragment k, or nothing when the fragment is too small to be re-sorted.
std::optional<int32_t> startatom(int32_t k, const std::vector<int32_t>& atoms, int32_t imode,
                                 SortPass& pass, const SortQuestions& questions) {
  if (imode != 0) {
    io::write(6, "(//'  :: ATOMS of FRAGMENT',i2)", k);
    const std::vector<int32_t> run = fragmentrun(k, atoms, pass);
    if (static_cast<int32_t>(run.size()) <= kSmallFragment) {
      reportskipped(k, static_cast<int32_t>(run.size()));
      return std::nullopt;
    }
    if (const std::optional<int32_t> named = namedatom(run, pass, questions)) return named;
  } else if (static_cast<int32_t>(atoms.size()) <= kSmallFragment) {
    reportskipped(k, static_cast<int32_t>(atoms.size()));
    return std::nullopt;
  }
  return farthestatom(atoms);
}

void secondpass(int32_t nfrag, int32_t ilist, int32_t imode, const SortQuestions& questions,
                Sorting& sorting) {
  SortPass pass = sorting.pass();
  const FragmentMembers members(nfrag);
  std::vector<FragmentReport>& reports = sorting.summary.fragments;
  int32_t last = 0;
  for (int32_t k = 1; k <= nfrag; ++k) {
    reports.push_back({k, members.firstpasssize(k), false, 0, Name{}});
    const std::optional<int32_t> start = startatom(k, members.atoms(k), imode, pass, questions);
    if (!start) continue;
    reports.back().resorted = true;
    reports.back().start = sorting.inputposition(*start);
    reports.back().startname = cha.aname[static_cast<size_t>(*start)];
    int32_t ilast = 0;
    pfrag(*start, last + 1, ilast, k, ilist, pass);
    last = ilast;
  }
  sorting.moved(pass.finish());
}

void checkrule(const BondRule& rule) {
  const auto needed = static_cast<size_t>(par.natom) + 1;
  if (!rule.classic() && (rule.radius.size() < needed || rule.part.size() < needed)) {
    throw std::invalid_argument("bond rule: fewer radii or parts than atoms");
  }
}

}  // namespace

SortSummary sortfrag(int32_t ilist, int32_t imode) {
  return sortfrag(ilist, imode, consolequestions(), BondRule{});
}

SortSummary sortfrag(int32_t ilist, int32_t imode, const SortQuestions& questions, const BondRule& rule) {
  checkrule(rule);
  Sorting sorting(rule);
  const int32_t nfrag = firstpass(ilist, sorting);
  if (questions.pause) questions.pause();
  secondpass(nfrag, ilist, imode, questions, sorting);
  return std::move(sorting.summary);
}
