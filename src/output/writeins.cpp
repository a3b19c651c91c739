// The output file: the saved header lines, then each atom behind a RESI record whenever
// its residue number changes, then the closing lines.
#include "output/writeins.hpp"

#include <cstdint>
#include <string_view>

#include "model/blocks.hpp"
#include "output/namesplit.hpp"
#include "records/statements.hpp"

namespace {

// One line per '|'-separated segment of the header, up to its last non-blank character.
void writeheader() {
  std::string_view text = cha.header;
  const size_t last = text.find_last_not_of(' ');
  if (last == std::string_view::npos) return;
  text = text.substr(0, last + 1);
  size_t start = 0;
  for (size_t bar = text.find('|'); bar != std::string_view::npos; bar = text.find('|', start)) {
    const std::string_view segment = text.substr(start, bar - start);
    io::write(2, "(a)", segment);
    start = bar + 1;
  }
  if (start < text.size()) {
    const std::string_view segment = text.substr(start);
    io::write(2, "(a)", segment);
  }
}

// A plain occupancy is written as 10 plus its value, which marks it as fixed; the table
// keeps the sum. A free-variable code (21.0, -31.0) stays as it is.
void fixoccupancy(int32_t i) {
  if (par.sof[i] > 0.0f && par.sof[i] < 10.0f) par.sof[i] = par.sof[i] + 10.0f;
}

void writeatoms() {
  int32_t previous = -9;
  for (int32_t i = 1; i <= par.natom; ++i) {
    const NameParts name = splitname(cha.aname[i]);
    if (name.number != previous) {
      io::write(2, "('RESI',i4,1x,a)", name.number, name.resclass);
      previous = name.number;
    }
    fixoccupancy(i);
    io::write(2, "(a,i6,3f10.5,f8.2,f10.5,i4)", name.label, par.isfac[i], par.x[i], par.y[i],
              par.z[i], par.sof[i], par.uiso[i], par.ifrag[i]);
  }
}

}  // namespace

void writeins() {
  writeheader();
  writeatoms();
  io::write(2, "('HKLF 4')");
  io::write(2, "('END')");
}
