// In-memory console streams for tests.
#include "support/console.hpp"

#include <cstdlib>

#include "records/units.hpp"

// Puts units 5 and 6 on in-memory streams for as long as a ScriptedConsole lives. Construction
// opens both streams and attaches them; destruction detaches them before closing.
std::FILE* memoryinput(std::string& bytes) {
  if (bytes.empty()) return std::fopen("/dev/null", "r");
  return fmemopen(bytes.data(), bytes.size(), "r");
}

ScriptedConsole::ScriptedConsole(std::string_view answers)
    : answers_(answers), input_(memoryinput(answers_)), output_(open_memstream(&buffer_, &size_)) {
  io::attachconsole(input_, output_);
}

ScriptedConsole::~ScriptedConsole() {
  io::detachall();
  std::fclose(input_);
  std::fclose(output_);
  std::free(buffer_);
}

std::string ScriptedConsole::written() {
  // The flush brings buffer_ and size_ up to date.
  std::fflush(output_);
  return {buffer_, size_};
}
