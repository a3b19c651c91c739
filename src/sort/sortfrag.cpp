// First pass: fragments grown from the first unassigned atom until 25 or fewer atoms are
// left. Second pass: every fragment of 30 atoms or more grown again, behind the ones
// re-sorted before it, from the atom farthest from its centre or from an atom the user names.
#include "sort/sortfrag.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "model/blocks.hpp"
#include "run/statements.hpp"
#include "sort/bondtest.hpp"
#include "sort/pfrag.hpp"
#include "sort/sortpass.hpp"

namespace {

constexpr int32_t kLeftOverLimit = 25;
constexpr int32_t kSmallFragment = 29;

int32_t firstpass(int32_t ilist) {
  int32_t nfrag = 0;
  int32_t last = 0;
  if (par.natom > 0) {
    SortPass pass;
    for (;;) {
      ++nfrag;
      int32_t ilast = 0;
      pfrag(last + 1, last + 1, ilast, nfrag, ilist, pass);
      last = ilast;
      if (par.natom - last <= kLeftOverLimit) break;
    }
  }
  io::write(6, "(/'  >> Remaining',i3,' atoms are NOT devided',' to any fragment.')", par.natom - last);
  io::write(6, "( '     These atoms have no fragment nunber.')");
  return nfrag;
}

// The atoms of every fragment number, each list in ascending order of position. Records only
// move by rearrangements that keep the order of the atoms they do not take, and an atom only
// ever leaves a number that is still to come, so a list stays in order once the atoms that
// left it are passed over.
class FragmentMembers {
 public:
  FragmentMembers(int32_t nfrag, const SortPass& pass) : pass_(pass), members_(static_cast<size_t>(nfrag) + 1) {
    for (int32_t p = 1; p <= par.natom; ++p) {
      const int32_t k = par.ifrag[static_cast<size_t>(p)];
      if (k >= 1 && k <= nfrag) members_[static_cast<size_t>(k)].push_back(pass.atomat(p));
    }
  }

  // Positions of the atoms that carry number k now, ascending.
  std::vector<int32_t> positions(int32_t k) const {
    std::vector<int32_t> found;
    for (const int32_t atom : members_[static_cast<size_t>(k)]) {
      const int32_t p = pass_.position(atom);
      if (par.ifrag[static_cast<size_t>(p)] == k) found.push_back(p);
    }
    return found;
  }

 private:
  const SortPass& pass_;
  std::vector<std::vector<int32_t>> members_;
};

void reportskipped(int32_t k, int32_t count) {
  io::write(6, "(/'  >> FRAGMENT',i2,' has ONLY',i3,' atoms.')", k, count);
  io::write(6, "( '     This fragment will NOT BE sorted. Sorry.')");
}

// The member farthest from the members' centre; the lowest position wins a tie, and the
// first member stands in when no member lies away from the centre.
int32_t farthestatom(const std::vector<int32_t>& positions) {
  float sumx = 0.0f;
  float sumy = 0.0f;
  float sumz = 0.0f;
  for (const int32_t p : positions) {
    sumx = sumx + par.x[static_cast<size_t>(p)];
    sumy = sumy + par.y[static_cast<size_t>(p)];
    sumz = sumz + par.z[static_cast<size_t>(p)];
  }
  const auto count = static_cast<float>(positions.size());
  const float cx = sumx / count;
  const float cy = sumy / count;
  const float cz = sumz / count;
  float largest = 0.0f;
  int32_t start = positions.front();
  for (const int32_t p : positions) {
    const auto a = static_cast<size_t>(p);
    const float d2 = squareddistance(par.x[a], par.y[a], par.z[a], cx, cy, cz);
    if (d2 > largest) {
      largest = d2;
      start = p;
    }
  }
  return start;
}

// The unbroken run of positions with number k from the first one on.
std::vector<int32_t> fragmentrun(int32_t k, const std::vector<int32_t>& positions) {
  std::vector<int32_t> run;
  for (int32_t p = positions.empty() ? par.natom + 1 : positions.front();
       p <= par.natom && par.ifrag[static_cast<size_t>(p)] == k; ++p) {
    run.push_back(p);
  }
  return run;
}

std::optional<int32_t> namedatom(const std::vector<int32_t>& run) {
  std::vector<io::Item> names;
  for (const int32_t p : run) names.push_back(io::item(cha.aname[static_cast<size_t>(p)]));
  io::writeitems(6, "(5x,10a6)", names);
  io::write(6, "( /'    INPUT START ATOM ([Cr]=Atom having the ','LONGEST vector)',2h: $)");
  Name name{};
  io::read(5, "(a)", name);
  const auto first = cha.aname.begin() + 1;
  const auto found = std::find(first, first + par.natom, name);
  if (found == first + par.natom) return std::nullopt;
  return static_cast<int32_t>(found - cha.aname.begin());
}

void secondpass(int32_t nfrag, int32_t ilist, int32_t imode) {
  SortPass pass;
  const FragmentMembers members(nfrag, pass);
  int32_t last = 0;
  for (int32_t k = 1; k <= nfrag; ++k) {
    const std::vector<int32_t> positions = members.positions(k);
    std::optional<int32_t> start;
    if (imode != 0) {
      io::write(6, "(//'  :: ATOMS of FRAGMENT',i2)", k);
      const std::vector<int32_t> run = fragmentrun(k, positions);
      if (static_cast<int32_t>(run.size()) <= kSmallFragment) {
        reportskipped(k, static_cast<int32_t>(run.size()));
        continue;
      }
      start = namedatom(run);
      // A name of an atom already re-sorted in this pass is passed over.
      if (start && *start <= last) start.reset();
    } else if (static_cast<int32_t>(positions.size()) <= kSmallFragment) {
      reportskipped(k, static_cast<int32_t>(positions.size()));
      continue;
    }
    int32_t ilast = 0;
    pfrag(start ? *start : farthestatom(positions), last + 1, ilast, k, ilist, pass);
    last = ilast;
  }
}

}  // namespace

void sortfrag(int32_t ilist, int32_t imode) {
  const int32_t nfrag = firstpass(ilist);
  io::write(6, "(///'   ------- OK? : ',$)");
  io::read(5, "(a)");
  secondpass(nfrag, ilist, imode);
}
