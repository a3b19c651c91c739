// Process entry: the dialogue when started without arguments, else the command line; a
// stopped dialogue becomes its report and status.
#include <cstdio>
#include <cstdlib>

#include "cli/commandline.hpp"
#include "records/stop.hpp"
#include "records/units.hpp"
#include "run/mainprogram.hpp"
#include "run/memory.hpp"

int main(int argc, char** argv) {
  keepfreedmemory();
  if (argc > 1) return commandline(argc, argv);
  try {
    mainprogram();
    io::closeunits();
  } catch (const RunStop& stop) {
    io::sendout(6);
    std::fputs(stopreport(stop).c_str(), stderr);
    io::detachall();
    return 2;
  }
  return 0;
}
