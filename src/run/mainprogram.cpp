// The run in its order: banner, input and output file, reading, the two questions, sorting,
// writing, and the closing prompt.
#include "run/mainprogram.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <source_location>
#include <string_view>

#include "input/atominput.hpp"
#include "model/blocks.hpp"
#include "model/orthogonal.hpp"
#include "output/writeins.hpp"
#include "records/statements.hpp"
#include "records/units.hpp"
#include "sort/sortfrag.hpp"

namespace {

using Answer = std::array<char, 80>;

// A typed file name without its trailing blanks; leading blanks belong to the name.
std::string_view filename(const Answer& answer) {
  const std::string_view typed = io::text(answer);
  const size_t last = typed.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : typed.substr(0, last + 1);
}

void openinputfile() {
  Answer name{};
  for (;;) {
    io::write(6, "(/' Input RES/INS file: ',$)");
    io::read(5, "(a)", name);
    if (io::openold(1, filename(name))) return;
    io::write(6, "(' FILE NOT FOUND!: ',a)", io::text(name).substr(0, 40));
  }
}

void openoutputfile() {
  Answer name{};
  io::write(6, "(//' Output file: ',$)");
  io::read(5, "(a)", name);
  io::openunknown(2, filename(name), std::source_location::current());
}

// Only the first character of an answer counts.
char firstcharacter(const Answer& answer) { return answer[0]; }

}  // namespace

void mainprogram() {
  clc.wavelength = 1.5418f;
  cha.header.clear();
  io::write(6, "(//9x,'SORT atoms array along structure'/9x,'================================')");
  openinputfile();
  openoutputfile();
  atominput();
  io::write(6, "(/'  >> Read',i5,' atoms')", par.natom);
  std::fill_n(par.ifrag.begin() + 1, par.natom, 0);
  orthogonal(1);

  Answer answer{};
  io::write(6, "(/' Need atom-list? [Y/N*]: ',$ )");
  io::read(5, "(a)", answer);
  const int32_t ilist = firstcharacter(answer) == 'Y' || firstcharacter(answer) == 'y' ? 1 : 0;
  io::write(6, "(/' :: SORTING from '/'    [*Cr] THE ATOM HAVING THE LONGEST VECTOR FROM CENTER'/'      [2] INPUT ATOM')");
  io::write(6, "(/'  Which ?:  ',$)");
  io::read(5, "(a)", answer);
  const int32_t imode = firstcharacter(answer) == '2' ? 1 : 0;

  sortfrag(ilist, imode);
  orthogonal(2);
  writeins();
  io::write(6, "(//' \tJob finshed. OK? ',$)");
  io::read(5, "(a)");
}
