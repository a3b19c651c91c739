// The options of `fragsort [OPTIONS] INPUT`, their help text and the checks that CLI11 cannot
// express: which options go together.
#include "cli/options.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>

namespace {

constexpr const char* kDescription =
    "Re-sorts the atoms of a SHELX instruction file (.ins or .res) along the bonds of the\n"
    "structure: every molecule along its bonds, rings in sequence, hydrogens behind their\n"
    "parents, disorder and residues in blocks. By default the file is written again with only\n"
    "its atoms reordered (AFIX groups, PART, RESI, restraints, Q-peaks and all else kept);\n"
    "--classic writes the reduced classic record format instead. Run without arguments for\n"
    "the interactive dialogue.";

// The statuses told here are made in two places: exitstatus() in commandline.cpp for the jobs and
// usageerror() below. A change to either needs one here.
constexpr const char* kFooter =
    "Examples:\n"
    "  fragsort structure.res > sorted.res\n"
    "  fragsort -o sorted.res -s C1 structure.res\n"
    "  fragsort -i *.res\n"
    "  fragsort -o sorted.res --svg sorted.svg structure.res\n"
    "  fragsort --rename --rename-map names.txt -o named.res structure.res\n"
    "  fragsort --like published.res -o new.res new-solution.res\n"
    "\n"
    "Exit status: 0 on success, 1 when a file is refused or cannot be read, written or sorted,\n"
    "2 on a usage error; with --check 0 sorted, 1 not sorted, 2 when it cannot tell (with\n"
    "--rename or --like: sorted and named as they write them).";

// An empty name would match no atom and only give a warning; it is a slip of the command.
std::string nameless(const std::string& name) {
  // CLI11 takes an empty string as a pass and any other as the message of the failure. "" and "  "
  // are refused, " C1" passes.
  return name.find_first_not_of(' ') == std::string::npos ? "a start atom needs a name" : "";
}

// Binds each option to a field of `options` by reference; the parser fills them later, so
// `options` must stay in place until parsing is over.
void describe(CLI::App& app, Options& options) {
  app.set_version_flag("-V,--version", "fragsort " FRAGSORT_VERSION);
  app.add_option("INPUT", options.inputs, "Instruction file to sort; - reads standard input")
      ->required();
  app.add_option("-o,--output", options.output,
                 "Write the sorted file to FILE (- or none: standard output)")
      ->option_text("FILE");
  app.add_flag("-i,--in-place", options.inplace, "Sort each INPUT file in place");
  app.add_flag("--classic", options.classic, "Write the classic record format");
  // Each -s takes one name. Without allow_extra_args(false) the list would go on taking words: in
  // `-s C1 structure.res` the file would become a second start atom and INPUT would be missing.
  app.add_option("-s,--start", options.starts,
                 "Sort the fragment that holds atom NAME from it (repeatable)")
      ->option_text("NAME")
      ->allow_extra_args(false)
      ->check(CLI::Validator(nameless, "NAME"));
  // The word is turned into a flag as it is parsed. IsMember refuses all but the two words, so
  // whatever is not "input" here is "size".
  app.add_option_function<std::string>(
         "--fragment-order",
         [&options](const std::string& order) { options.inputfragmentorder = order == "input"; },
         "size (default): largest fragment first; input: as the file lists them")
      ->option_text("ORDER")
      ->check(CLI::IsMember({"size", "input"}));
  app.add_flag("--check", options.check,
               "Write nothing; status 0 when INPUT is in sorted order already (sorting would change "
               "no byte), 1 when it is not, 2 when it cannot tell");
  app.add_flag("--json", options.json, "Write the report as one JSON object a line, for programs");
  app.add_flag("--no-symmetry", options.nosymmetry,
               "Bonds only between the atoms as listed, not to the copies SYMM and LATT make");
  app.add_flag("-l,--list", options.list, "List the atoms of every fragment in the report");
  app.add_flag("-q,--quiet", options.quiet, "No report on standard error, only warnings and errors");
  app.add_flag("--strict", options.strict, "Treat every warning as a failure: status 1, nothing written");
  app.add_flag("--stats", options.stats,
               "Print how well INPUT's own atom order reads (fragments together, hydrogens behind "
               "their parents, disorder in blocks, rings in sequence); nothing is written");
  app.add_flag("--rename", options.rename,
               "Also name every atom after the written order (element and number, hydrogens after "
               "their parents, disorder letters, residues of a class alike), every instruction "
               "naming the same atoms");
  app.add_option("--rename-map", options.renamemap,
                 "With --rename or --like: write the old name, residue and new name of every atom to FILE")
      ->option_text("FILE");
  app.add_option("--like", options.like,
                 "Give the atoms the order and names of REF, a file of the same compound: each molecule "
                 "matched to one of REF's by its bonds and geometry, the rest named after REF's names")
      ->option_text("REF");
  app.add_option("--svg", options.svg,
                 "Also draw the sorted structure as an SVG picture into FILE (-: standard output)")
      ->option_text("FILE");
  app.footer(kFooter);
}

// The picture shows the default format's order of one file, and shares standard output with
// nothing.
std::optional<std::string> pictureconflict(const Options& options) {
  // conflict() asks this last, when several inputs without --in-place are refused already.
  if (!options.svg) return std::nullopt;
  // The picture is drawn from the sorted structure, which the classic sort does not fill in.
  if (options.classic) return "--svg and --classic exclude each other";
  // Each job would draw over the picture of the one before.
  if (options.inputs.size() > 1) return "--svg takes one INPUT";
  // With --in-place the sorted text goes to the files and leaves standard output free: `-i a.res
  // --svg -` passes, `--svg - a.res` does not.
  const bool sortedtostdout = !options.inplace && (!options.output || *options.output == "-");
  if (*options.svg == "-" && sortedtostdout) return "--svg - and the sorted file cannot both go to standard output";
  return std::nullopt;
}

// Names follow the default format's order, and the table of names belongs to one file.
std::optional<std::string> renameconflict(const Options& options) {
  // These two hold with or without a table of names, so they come before the early return; what
  // follows it concerns --rename-map alone.
  if (options.rename && options.classic) return "--rename and --classic exclude each other";
  if (options.like && options.classic) return "--like and --classic exclude each other";
  if (!options.renamemap) return std::nullopt;
  if (!options.renames()) return "--rename-map needs --rename or --like";
  if (options.check) return "--check writes no file: not with --rename-map";
  // Every job writes the table to the same target, so a second input would replace the first one's
  // names.
  if (options.inputs.size() > 1) return "--rename-map takes one INPUT";
  return std::nullopt;
}

// What the parser lets through but does not make sense together.
std::optional<std::string> conflict(const Options& options) {
  // Only the first problem found is reported, so the order of these checks decides which message a
  // command with several slips gets.
  if (const auto problem = renameconflict(options)) return problem;
  if (options.inplace && options.output) return "--in-place and --output exclude each other";
  // With --stats a job ends once the figures are printed, before any sort; these options would be
  // dropped without a word.
  if (options.stats && (options.inplace || options.output || options.classic || options.renames())) {
    return "--stats writes no file: it goes with none of --in-place, --output, --classic, --rename, --like";
  }
  // The classic sort leaves the structure empty, so its fragments would be listed as none, and
  // --stats ends before a report is made.
  if (options.json && (options.classic || options.stats)) return "--json describes the sorted file: not with --classic or --stats";
  // A --check job returns before anything is written. As --in-place is refused here, --check also
  // falls under the rule of one INPUT below.
  if (options.check && (options.inplace || options.output || options.stats || options.svg)) {
    return "--check writes no file: it goes with none of --in-place, --output, --stats, --svg";
  }
  // Standard input is read to its end for the first of the two, which leaves nothing for the
  // second.
  if (options.like && *options.like == "-" &&
      std::find(options.inputs.begin(), options.inputs.end(), std::string("-")) != options.inputs.end()) {
    return "--like - and INPUT - cannot both read standard input";
  }
  if (options.inplace) {
    for (const std::string& input : options.inputs) {
      // One "-" among several files refuses the whole command before any file is touched.
      if (input == "-") return "--in-place needs files, not standard input";
    }
  } else if (options.inputs.size() > 1) {
    // Without --in-place every job has the same output, so a second file sorted to it would
    // replace or follow the first.
    return "one INPUT at a time, or several with --in-place";
  }
  return pictureconflict(options);
}

// Returns the status rather than exiting, so that the caller can hand it on. Bad arguments and
// options that do not go together both end here, with 2.
int usageerror(std::ostream& err, const std::string& what) {
  err << "fragsort: " << what << "\nTry 'fragsort --help' for more information.\n";
  return 2;
}

}  // namespace

// Gives the options when there is work to do, otherwise the exit status to end with, its message
// already written.
std::variant<Options, int> parseoptions(int argc, const char* const* argv, std::ostream& out,
                                        std::ostream& err) {
  // Declared before the parser, which holds references into it.
  Options options;
  CLI::App app(kDescription, "fragsort");
  describe(app, options);
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& done) {
    // --help and --version arrive as this exception: the text goes to `out` and the status is 0.
    // Success derives from ParseError, so it must be caught first, or asking for help would be
    // reported as a usage error.
    return app.exit(done, out, err);
  } catch (const CLI::ParseError& failure) {
    return usageerror(err, failure.what());
  }
  // Only after a full parse are all the fields set, whatever order the options were given in.
  if (const auto problem = conflict(options)) return usageerror(err, *problem);
  return options;
}
