// The console's pause and start-atom prompt between and during the sorting passes.
#include "sort/consolequestions.hpp"

#include <vector>

#include "model/blocks.hpp"
#include "records/statements.hpp"

namespace {

void pauseforenter() {
  io::write(6, "(///'   ------- OK? : ',$)");
  // No item receives the line, so whatever is typed is dropped.
  io::read(5, "(a)");
}

// An answer that matches no atom, or one already placed, makes startatom fall back on
// farthestatom.
Name askstartname(std::span<const int32_t> run) {
  std::vector<io::Item> names;
  names.reserve(run.size());
  for (const int32_t atom : run) names.push_back(io::item(cha.aname[static_cast<size_t>(atom)]));
  io::writeitems(6, "(5x,10a6)", names);
  io::write(6, "( /'    INPUT START ATOM ([Cr]=Atom having the ','LONGEST vector)',2h: $)");
  Name name{};
  io::read(5, "(a)", name);
  return name;
}

}  // namespace

// The prompt is reached only with a non-zero imode and a run of 30 atoms or more.
SortQuestions consolequestions() { return {pauseforenter, askstartname}; }
