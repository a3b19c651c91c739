// Every source scans every record behind the fragment, and every new neighbour is moved into
// place at once with the one-record move: slow, but each step is the plain one.
#include "support/referencesort.hpp"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

#include "model/blocks.hpp"
#include "model/recordmove.hpp"
#include "records/statements.hpp"

namespace {

// Closer than 2.0 Å: the squared distance is compared with 4.0.
constexpr float kBondLimit = 4.0f;
// Fragments of fewer atoms are left as the first pass made them.
constexpr int32_t kSmallestResorted = 30;
// The first pass stops once no more than this many atoms are left behind the last fragment.
constexpr int32_t kMostLeftOver = 25;
// A source with more new neighbours than this is reported as over-connected.
constexpr std::size_t kUsualNeighbours = 4;

// The three squares added in this order, each step rounded to single precision.
float squaresum(float dx, float dy, float dz) {
  const float dd = dx * dx + dy * dy + dz * dz;
  return dd;
}

float squareddistance(int32_t a, int32_t b) {
  return squaresum(par.x[a] - par.x[b], par.y[a] - par.y[b], par.z[a] - par.z[b]);
}

// What travels with the records besides the table during one whole sorting: each record's
// input position and, under a rule, its radius and part. Empty outside a whole sorting.
struct Travellers {
  std::vector<int32_t> origin;
  std::vector<float> radius;
  std::vector<int32_t> part;
};
Travellers travellers;

bool bonded(int32_t a, int32_t b) {
  const float dd = squareddistance(a, b);
  if (travellers.radius.empty()) return dd < kBondLimit;
  const auto i = static_cast<std::size_t>(a);
  const auto j = static_cast<std::size_t>(b);
  if (travellers.part[i] != 0 && travellers.part[j] != 0 && travellers.part[i] != travellers.part[j]) {
    return false;
  }
  const float reach = travellers.radius[i] + travellers.radius[j] + 0.5f;
  return dd < reach * reach;
}

// The record move, with the travellers moved alike.
void moverecord(int32_t ito, int32_t ifrom) {
  warikominarabakae(ito, ifrom);
  const auto move = [ito, ifrom](auto& values) {
    if (values.empty()) return;
    std::rotate(values.begin() + ito, values.begin() + ifrom, values.begin() + ifrom + 1);
  };
  move(travellers.origin);
  move(travellers.radius);
  move(travellers.part);
}

// Names shown by their first six characters, ten to a line.
void writenames(int32_t first, int32_t last) {
  std::vector<io::Item> names;
  for (int32_t i = first; i <= last; ++i) names.push_back(io::item(cha.aname[i]));
  io::writeitems(6, "(5x,10a6)", names);
}

// The not yet placed atoms bonded to source q, in ascending position, marked as members.
std::vector<int32_t> newneighbours(int32_t q, int32_t r, int32_t ifrno) {
  std::vector<int32_t> found;
  for (int32_t j = r + 1; j <= par.natom; ++j) {
    if (bonded(q, j)) {
      found.push_back(j);
      par.ifrag[j] = ifrno;
    }
  }
  return found;
}

void listfragment(int32_t first, int32_t ilast) {
  io::write(6, "('   > This fragment has',i4,' atoms ')", ilast - first + 1);
  writenames(first, ilast);
  io::write(6, "('   > REMAINING:',i4,' ATOMS')", par.natom - ilast);
}

// Returns the last position of the last fragment (0 when none is made) and counts them.
int32_t partition(int32_t ilist, int32_t& nfrag) {
  nfrag = 0;
  int32_t ilast = 0;
  if (par.natom == 0) return ilast;
  do {
    const int32_t start = ilast + 1;
    referencepfrag(start, start, ilast, ++nfrag, ilist);
  } while (par.natom - ilast > kMostLeftOver);
  return ilast;
}

int32_t firstpass(int32_t ilist) {
  int32_t nfrag = 0;
  const int32_t ilast = partition(ilist, nfrag);
  io::write(6, "(/'  >> Remaining',i3,' atoms are NOT devided',' to any fragment.')",
            par.natom - ilast);
  io::write(6, "( '     These atoms have no fragment nunber.')");
  return nfrag;
}

void pause() {
  io::write(6, "(///'   ------- OK? : ',$)");
  io::read(5, "(a)");
}

void reportskipped(int32_t k, int32_t count) {
  io::write(6, "(/'  >> FRAGMENT',i2,' has ONLY',i3,' atoms.')", k, count);
  io::write(6, "( '     This fragment will NOT BE sorted. Sorry.')");
}

int32_t firstmember(int32_t k) {
  const auto begin = par.ifrag.begin() + 1;
  return static_cast<int32_t>(std::find(begin, begin + par.natom, k) - begin) + 1;
}

struct Centre {
  float x, y, z;
};

// The farthest member from the centre; the lowest position among equals, the first member
// when none lies above distance 0.
int32_t farthestfrom(const Centre& centre, int32_t k) {
  float largest = 0.0f;
  int32_t start = 0;
  for (int32_t i = 1; i <= par.natom; ++i) {
    if (par.ifrag[i] != k) continue;
    const float dd = squaresum(par.x[i] - centre.x, par.y[i] - centre.y, par.z[i] - centre.z);
    if (dd > largest) {
      largest = dd;
      start = i;
    }
  }
  return start != 0 ? start : firstmember(k);
}

std::optional<int32_t> farthestatom(int32_t k) {
  int32_t count = 0;
  Centre sum{0.0f, 0.0f, 0.0f};
  for (int32_t i = 1; i <= par.natom; ++i) {
    if (par.ifrag[i] != k) continue;
    ++count;
    sum = {sum.x + par.x[i], sum.y + par.y[i], sum.z + par.z[i]};
  }
  if (count < kSmallestResorted) {
    reportskipped(k, count);
    return std::nullopt;
  }
  const auto n = static_cast<float>(count);
  return farthestfrom({sum.x / n, sum.y / n, sum.z / n}, k);
}

// The unbroken run of positions numbered k from its first member on: first position, length.
std::pair<int32_t, int32_t> fragmentrun(int32_t k) {
  const int32_t first = firstmember(k);
  int32_t last = first;
  while (last <= par.natom && par.ifrag[last] == k) ++last;
  return {first, last - first};
}

// The first position whose whole name equals the typed one; 0 when none does.
int32_t firstnamed(const Name& typed) {
  for (int32_t i = 1; i <= par.natom; ++i) {
    if (cha.aname[i] == typed) return i;
  }
  return 0;
}

// A name of an atom in front of the insertion position (already re-sorted) does not count.
std::optional<int32_t> namedatom(int32_t k, int32_t ipos) {
  io::write(6, "(//'  :: ATOMS of FRAGMENT',i2)", k);
  const auto [first, count] = fragmentrun(k);
  if (count < kSmallestResorted) {
    reportskipped(k, count);
    return std::nullopt;
  }
  writenames(first, first + count - 1);
  io::write(6, "( /'    INPUT START ATOM ([Cr]=Atom having the ','LONGEST vector)',2h: $)");
  Name typed{};
  io::read(5, "(a)", typed);
  const int32_t named = firstnamed(typed);
  return named >= ipos ? std::optional<int32_t>(named) : farthestatom(k);
}

int32_t count(int32_t k) {
  const auto begin = par.ifrag.begin() + 1;
  return static_cast<int32_t>(std::count(begin, begin + par.natom, k));
}

void secondpass(int32_t nfrag, int32_t ilist, int32_t imode, SortSummary& summary) {
  int32_t taken = 0;
  for (int32_t k = 1; k <= nfrag; ++k) {
    const std::optional<int32_t> start = imode != 0 ? namedatom(k, taken + 1) : farthestatom(k);
    if (!start) continue;
    FragmentReport& report = summary.fragments[static_cast<std::size_t>(k) - 1];
    report.resorted = true;
    report.start = travellers.origin[static_cast<std::size_t>(*start)];
    report.startname = cha.aname[*start];
    int32_t ilast = 0;
    referencepfrag(*start, taken + 1, ilast, k, ilist);
    taken = ilast;
  }
}

}  // namespace

void referencepfrag(int32_t istart, int32_t ipos, int32_t& ilast, int32_t ifrno, int32_t ilist) {
  io::write(6, "(/'  >> SORT started at: ',a6)", cha.aname[istart]);
  par.ifrag[istart] = ifrno;
  moverecord(ipos, istart);
  int32_t r = ipos;
  int32_t q = ipos;
  do {
    const std::vector<int32_t> found = newneighbours(q, r, ifrno);
    if (found.size() > kUsualNeighbours) {
      io::listwrite(6, {"  >> Over connectivity for ", io::text(cha.aname[q])});
    }
    for (const int32_t j : found) moverecord(++r, j);
    ++q;
  } while (q < par.natom && q <= r);
  ilast = r;
  if (ilist == 1) listfragment(ipos, ilast);
}

SortSummary referencesortfrag(int32_t ilist, int32_t imode, const BondRule& rule) {
  travellers.origin.resize(static_cast<std::size_t>(par.natom) + 2);
  std::iota(travellers.origin.begin(), travellers.origin.end(), 0);
  travellers.radius = rule.radius;
  travellers.part = rule.part;
  if (!rule.classic()) {
    travellers.radius.resize(static_cast<std::size_t>(par.natom) + 2);
    travellers.part.resize(static_cast<std::size_t>(par.natom) + 2);
  }
  SortSummary summary;
  const int32_t nfrag = firstpass(ilist);
  for (int32_t k = 1; k <= nfrag; ++k) summary.fragments.push_back({k, count(k), false, 0, Name{}});
  summary.leftover = count(0);
  pause();
  secondpass(nfrag, ilist, imode, summary);
  summary.order.assign(travellers.origin.begin() + 1, travellers.origin.begin() + 1 + par.natom);
  travellers = Travellers{};
  return summary;
}
