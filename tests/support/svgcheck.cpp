// The script prints "name value" lines; they are read back into a map.
#include "support/svgcheck.hpp"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Runs a Python script on a picture through the shell and keeps its exit status, raw output and
// parsed lines. checksvg fills the map that count and share look names up in.
const fs::path kScript = fs::path(FRAGSORT_TESTDATA).parent_path() / "support" / "svgcheck.py";

}  // namespace

int SvgCheck::count(const std::string& what) const {
  const auto at = found.find(what);
  return at == found.end() ? -1 : std::stoi(at->second);
}

double SvgCheck::share(const std::string& what) const {
  const auto at = found.find(what);
  return at == found.end() ? -1.0 : std::stod(at->second);
}

SvgCheck checksvg(const Scratch& scratch, const std::string& name) {
  const fs::path svg = scratch.dir() / name;
  const fs::path report = scratch.dir() / (name + ".check");
  const std::string command = "/usr/bin/python3 " + kScript.string() + " '" + svg.string() + "' '" + svg.string() +
                              ".png' >'" + report.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  SvgCheck check;
  // std::system returns a wait status, not an exit code; a shell that did not exit normally gives
  // -1.
  check.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  check.report = readfile(report);
  std::istringstream lines(check.report);
  // The key is a line's first word and the value its rest, blanks included; a repeated key keeps
  // the last value.
  std::string key, value;
  while (lines >> key && std::getline(lines >> std::ws, value)) check.found[key] = value;
  return check;
}
