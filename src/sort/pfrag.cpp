// Breadth-first growth: the fragment's atoms are taken as sources in the order they were
// placed, and the new neighbours of one source are placed in the order they stand.
#include "sort/pfrag.hpp"

#include <algorithm>
#include <vector>

#include "model/blocks.hpp"
#include "records/statements.hpp"
#include "sort/buffer.hpp"
#include "sort/sortpass.hpp"

namespace {

constexpr size_t kWellConnected = 4;

void listfragment(const std::vector<int32_t>& fragment, int32_t ilast) {
  io::write(6, "('   > This fragment has',i4,' atoms ')", static_cast<int32_t>(fragment.size()));
  std::vector<io::Item> names;
  names.reserve(fragment.size());
  for (const int32_t atom : fragment) names.push_back(io::item(cha.aname[static_cast<size_t>(atom)]));
  io::writeitems(6, "(5x,10a6)", names);
  io::write(6, "('   > REMAINING:',i4,' ATOMS')", par.natom - ilast);
}

void mark(int32_t atom, int32_t ifrno, SortPass& pass, std::vector<int32_t>& fragment) {
  pass.place(atom);
  par.ifrag[static_cast<size_t>(atom)] = ifrno;
  fragment.push_back(atom);
}

}  // namespace

void pfrag(int32_t istart, int32_t ipos, int32_t& ilast, int32_t ifrno, int32_t ilist,
           SortPass& pass) {
  io::write(6, "(/'  >> SORT started at: ',a6)", cha.aname[static_cast<size_t>(istart)]);
  std::vector<int32_t> fragment;
  fragment.reserve(static_cast<size_t>(std::max(par.natom - ipos + 1, 1)));
  mark(istart, ifrno, pass, fragment);
  Buffer<int32_t> found;
  // Sources stop at the table's last position: no atom stands behind it.
  for (size_t t = 0; t < fragment.size() && (t == 0 || ipos + static_cast<int32_t>(t) < par.natom); ++t) {
    const int32_t source = fragment[t];
    pass.newneighbours(source, found);
    for (const int32_t atom : found) mark(atom, ifrno, pass, fragment);
    if (found.size() > kWellConnected) {
      io::listwrite(6, {"  >> Over connectivity for ", io::text(cha.aname[static_cast<size_t>(source)])});
    }
  }
  ilast = ipos + static_cast<int32_t>(fragment.size()) - 1;
  if (ilist == 1) listfragment(fragment, ilast);
}

void pfrag(int32_t istart, int32_t ipos, int32_t& ilast, int32_t ifrno, int32_t ilist) {
  SortPass pass(ipos);
  pfrag(istart, ipos, ilast, ifrno, ilist, pass);
  pass.finish();
}
