// The options of `fragsort [OPTIONS] INPUT`, their help text and the checks that CLI11 cannot
// express: which options go together.
#include "cli/options.hpp"

#include <CLI/CLI.hpp>

namespace {

constexpr const char* kDescription =
    "Re-sorts the atoms of a SHELX instruction file (.ins or .res) along the bonds of the\n"
    "structure, each fragment breadth-first from a start atom. By default the file is written\n"
    "again with only its atoms reordered (AFIX groups, PART, RESI, restraints, Q-peaks and all\n"
    "else kept); --classic writes the reduced classic record format instead. Run without\n"
    "arguments for the interactive dialogue.";

constexpr const char* kFooter =
    "Examples:\n"
    "  fragsort structure.res > sorted.res\n"
    "  fragsort -o sorted.res -s C1 structure.res\n"
    "  fragsort -i *.res\n"
    "  fragsort -o sorted.res --svg sorted.svg structure.res\n"
    "\n"
    "Exit status: 0 on success, 1 when a file cannot be read, written or sorted, 2 on a usage error.";

void describe(CLI::App& app, Options& options) {
  app.set_version_flag("-V,--version", "fragsort " FRAGSORT_VERSION);
  app.add_option("INPUT", options.inputs, "Instruction file to sort; - reads standard input")
      ->required();
  app.add_option("-o,--output", options.output,
                 "Write the sorted file to FILE (- or none: standard output)")
      ->option_text("FILE");
  app.add_flag("-i,--in-place", options.inplace, "Sort each INPUT file in place");
  app.add_flag("--classic", options.classic, "Write the classic record format");
  app.add_option("-s,--start", options.starts,
                 "Re-sort the fragment that holds atom NAME from it (repeatable)")
      ->option_text("NAME")
      ->allow_extra_args(false);
  app.add_flag("-l,--list", options.list, "List the atoms of every fragment in the report");
  app.add_flag("-q,--quiet", options.quiet, "No report on standard error, only warnings and errors");
  app.add_option("--svg", options.svg,
                 "Also draw the sorted structure as an SVG picture into FILE (-: standard output)")
      ->option_text("FILE");
  app.footer(kFooter);
}

// The picture shows the default format's order of one file, and shares standard output with
// nothing.
std::optional<std::string> pictureconflict(const Options& options) {
  if (!options.svg) return std::nullopt;
  if (options.classic) return "--svg and --classic exclude each other";
  if (options.inputs.size() > 1) return "--svg takes one INPUT";
  const bool sortedtostdout = !options.inplace && (!options.output || *options.output == "-");
  if (*options.svg == "-" && sortedtostdout) return "--svg - and the sorted file cannot both go to standard output";
  return std::nullopt;
}

// What the parser lets through but does not make sense together.
std::optional<std::string> conflict(const Options& options) {
  if (options.inplace && options.output) return "--in-place and --output exclude each other";
  if (options.inplace) {
    for (const std::string& input : options.inputs) {
      if (input == "-") return "--in-place needs files, not standard input";
    }
  } else if (options.inputs.size() > 1) {
    return "one INPUT at a time, or several with --in-place";
  }
  return pictureconflict(options);
}

int usageerror(std::ostream& err, const std::string& what) {
  err << "fragsort: " << what << "\nTry 'fragsort --help' for more information.\n";
  return 2;
}

}  // namespace

std::variant<Options, int> parseoptions(int argc, const char* const* argv, std::ostream& out,
                                        std::ostream& err) {
  Options options;
  CLI::App app(kDescription, "fragsort");
  describe(app, options);
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& done) {
    return app.exit(done, out, err);
  } catch (const CLI::ParseError& failure) {
    return usageerror(err, failure.what());
  }
  if (const auto problem = conflict(options)) return usageerror(err, *problem);
  return options;
}
