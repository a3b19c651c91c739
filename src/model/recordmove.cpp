// The record move works through the scratch slot behind the last record, as the table
// has always done; callers rely on the exact shifting, not on the scratch content.
#include "model/recordmove.hpp"

#include <cstddef>

AtomRecord getrecord(int32_t position) {
  const auto p = static_cast<std::size_t>(position);
  return {par.sof[p], par.x[p],     par.y[p],     par.z[p],
          par.uiso[p], par.isfac[p], par.ifrag[p], cha.aname[p]};
}

void putrecord(int32_t position, const AtomRecord& record) {
  const auto p = static_cast<std::size_t>(position);
  par.sof[p] = record.sof;
  par.x[p] = record.x;
  par.y[p] = record.y;
  par.z[p] = record.z;
  par.uiso[p] = record.uiso;
  par.isfac[p] = record.isfac;
  par.ifrag[p] = record.ifrag;
  cha.aname[p] = record.aname;
}

namespace {
void copyrecord(int32_t from, int32_t to) { putrecord(to, getrecord(from)); }
}  // namespace

void warikominarabakae(int32_t ito, int32_t ifrom) {
  if (ito == ifrom) return;
  for (int32_t i = par.natom; i >= ito; --i) copyrecord(i, i + 1);
  copyrecord(ifrom + 1, ito);
  for (int32_t i = ifrom + 1; i <= par.natom; ++i) copyrecord(i + 1, i);
}
