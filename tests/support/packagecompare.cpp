// The comparison runs as its own process: the package is Python.
#include "support/packagecompare.hpp"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

namespace {

// The script is found from FRAGSORT_TESTDATA, in the folder "support" beside it.
const std::filesystem::path kCompare = std::filesystem::path(FRAGSORT_TESTDATA).parent_path() / "support" / "shelxcompare.py";

}  // namespace

int packagecompare(const Scratch& scratch, const std::string& before, const std::string& after, bool bysite) {
  scratch.put("before.res", before);
  scratch.put("after.res", after);
  // Standard output goes to the report first and 2>&1 then follows it, so Python's own error
  // messages land there too.
  const std::string command = "/usr/bin/python3 " + kCompare.string() + " " + (scratch.dir() / "before.res").string() +
                              " " + (scratch.dir() / "after.res").string() + (bysite ? " --by-site" : "") + " >" +
                              (scratch.dir() / "report").string() + " 2>&1";
  const int status = std::system(command.c_str());
  // -1 stands for a shell that could not be started or did not exit normally.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
