// Breadth-first growth: the fragment's atoms are taken as sources in the order they were
// placed, and the new neighbours of one source are placed in ascending order of position.
// The records are rearranged once at the end; the order that comes out is the order that
// placing each neighbour at once behind the fragment would give.
#include "sort/pfrag.hpp"

#include <algorithm>
#include <vector>

#include "model/blocks.hpp"
#include "run/statements.hpp"
#include "sort/sortpass.hpp"

namespace {

constexpr size_t kWellConnected = 4;

void listfragment(int32_t first, int32_t ilast) {
  io::write(6, "('   > This fragment has',i4,' atoms ')", ilast - first + 1);
  std::vector<io::Item> names;
  for (int32_t p = first; p <= ilast; ++p) names.push_back(io::item(cha.aname[static_cast<size_t>(p)]));
  io::writeitems(6, "(5x,10a6)", names);
  io::write(6, "('   > REMAINING:',i4,' ATOMS')", par.natom - ilast);
}

}  // namespace

void pfrag(int32_t istart, int32_t ipos, int32_t& ilast, int32_t ifrno, int32_t ilist,
           SortPass& pass) {
  io::write(6, "(/'  >> SORT started at: ',a6)", cha.aname[static_cast<size_t>(istart)]);
  pass.startfragment();
  std::vector<int32_t> fragment{pass.atomat(istart)};
  pass.join(fragment.front());
  par.ifrag[static_cast<size_t>(istart)] = ifrno;
  int32_t stretchend = istart;
  // Sources stop at the table's last position: no atom stands behind it.
  for (size_t t = 0; t < fragment.size() && (t == 0 || ipos + static_cast<int32_t>(t) < par.natom); ++t) {
    const int32_t source = fragment[t];
    const std::vector<int32_t> found = pass.newneighbours(source, ipos);
    for (const int32_t atom : found) {
      pass.join(atom);
      par.ifrag[static_cast<size_t>(pass.position(atom))] = ifrno;
      stretchend = std::max(stretchend, pass.position(atom));
    }
    if (found.size() > kWellConnected) {
      io::listwrite(6, {"  >> Over connectivity for ", io::text(cha.aname[static_cast<size_t>(pass.position(source))])});
    }
    fragment.insert(fragment.end(), found.begin(), found.end());
  }
  pass.bringforward(ipos, stretchend, fragment);
  ilast = ipos + static_cast<int32_t>(fragment.size()) - 1;
  if (ilist == 1) listfragment(ipos, ilast);
}

void pfrag(int32_t istart, int32_t ipos, int32_t& ilast, int32_t ifrno, int32_t ilist) {
  SortPass pass;
  pfrag(istart, ipos, ilast, ifrno, ilist, pass);
}
