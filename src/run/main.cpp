// Process entry: runs the main program and turns a stopped run into its report and status.
#include <cstdio>
#include <cstdlib>

#include "run/mainprogram.hpp"
#include "run/memory.hpp"
#include "records/stop.hpp"
#include "records/units.hpp"

int main() {
  keepfreedmemory();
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
