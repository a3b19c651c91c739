// The command line's options, parsed with CLI11.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

struct Options {
  std::vector<std::string> inputs;
  std::optional<std::string> output;  // none: standard output
  bool inplace = false;
  bool classic = false;
  std::vector<std::string> starts;
  bool list = false;
  bool quiet = false;
  bool strict = false;
  bool inputfragmentorder = false;  // --fragment-order input
  bool stats = false;               // figures of the file's own order, nothing written
  bool nosymmetry = false;          // bonds only between the atoms as listed
  bool check = false;               // nothing written: is the file in sorted order already?
  bool json = false;                // the report as one JSON object
  std::optional<std::string> svg;  // a picture of the sorted structure; "-": standard output
  bool rename = false;             // every atom named after the written order
  std::optional<std::string> renamemap;  // the old and new names as a table
  std::optional<std::string> like;       // a reference file whose order and names the atoms take

  bool renames() const { return rename || like.has_value(); }
};

// The options, or the exit status when the run ends with parsing: 0 after --help or
// --version (written to `out`), 2 after a usage error (written to `err`).
std::variant<Options, int> parseoptions(int argc, const char* const* argv, std::ostream& out,
                                        std::ostream& err);
