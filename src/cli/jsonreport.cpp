// nlohmann's ordered object keeps the keys in the order written, so the line reads the same on
// every run; names that are not UTF-8 are escaped rather than refused.
#include "cli/jsonreport.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// `atoms` holds indices from 0 into structure.atoms; the labels come out in the order of that
// list, and an index is not checked against the size.
Json labels(const SortedStructure& structure, const std::vector<int32_t>& atoms) {
  Json names = Json::array();
  for (const int32_t a : atoms) names.push_back(structure.atoms[static_cast<size_t>(a)].label);
  return names;
}

Json fragments(const SortedStructure& structure) {
  Json list = Json::array();
  for (const StructureFragment& fragment : structure.fragments) {
    Json item;
    item["atoms"] = labels(structure, fragment.atoms);
    item["start"] = structure.atoms[static_cast<size_t>(fragment.start)].label;
    item["polymer"] = fragment.polymer;
    Json apart = Json::array();
    // A braced list whose items are all pairs led by a string becomes a JSON object, not an array
    // of arrays; the REM/comment and range entries below rely on this too.
    for (const ApartAtoms& atoms : fragment.apart) apart.push_back(Json{{"residue", atoms.residue}, {"atoms", labels(structure, atoms.atoms)}});
    item["apart"] = std::move(apart);
    list.push_back(std::move(item));
  }
  return list;
}

Json held(const SortedStructure& structure) {
  Json list = Json::array();
  for (const HeldUnit& unit : structure.held) {
    Json item;
    item["line"] = unit.line;
    item["instruction"] = unit.what;
    item["atoms"] = labels(structure, unit.atoms);
    list.push_back(std::move(item));
  }
  return list;
}

// The words of each warning, led by its line where it has one.
Json warnings(const std::vector<Warning>& list) {
  Json words = Json::array();
  for (const Warning& warning : list) {
    words.push_back(warning.line > 0 ? "line " + std::to_string(warning.line) + ": " + warning.what : warning.what);
  }
  return words;
}

// One entry per rewritten instruction, with its ranges nested in it so that each keeps its own
// `together`.
Json rewritten(const SortedStructure& structure) {
  Json list = Json::array();
  for (const RewrittenRecord& record : structure.rewritten) {
    Json ranges = Json::array();
    for (const auto& range : record.ranges) ranges.push_back(Json{{"range", range.text}, {"together", range.together}});
    list.push_back(Json{{"line", record.line}, {"instruction", record.what}, {"ranges", std::move(ranges)}, {"written", record.written}});
  }
  return list;
}

Json moved(const SortedStructure& structure) {
  Json list = Json::array();
  for (const MovedLine& line : structure.moved) {
    // `with` is an index like those labels() takes; the report gives the atom's label instead,
    // since the index means nothing outside this run.
    list.push_back(Json{{"line", line.line}, {"kind", line.rem ? "REM" : "comment"},
                        {"with", structure.atoms[static_cast<size_t>(line.with)].label}});
  }
  return list;
}

// --like: each molecule's atoms (other than hydrogen) and the reference molecule it matched.
Json matched(const SortedStructure& structure) {
  Json list = Json::array();
  for (const MatchedMolecule& molecule : structure.matched) {
    Json item;
    item["atoms"] = labels(structure, molecule.atoms);
    // No match is told by a reference of 0 or less: "reference" is then null, and "rmsd" and
    // "inverted" are left out altogether, so a caller tests "reference" first.
    if (molecule.reference > 0) {
      item["reference"] = Json{{"molecule", molecule.reference}, {"start", molecule.refstart}};
      // Rounded to three decimals, 0.0346 to 0.035. The float is widened first, because a float
      // divided as a float would print with stray digits once stored as a double.
      item["rmsd"] = std::round(static_cast<double>(molecule.rmsd) * 1000.0) / 1000.0;
      item["inverted"] = molecule.inverted;
    } else {
      item["reference"] = nullptr;
    }
    item["unmatched"] = labels(structure, molecule.unmatched);
    list.push_back(std::move(item));
  }
  return list;
}

Json renamed(const std::vector<RenamedAtom>& atoms) {
  Json list = Json::array();
  for (const RenamedAtom& atom : atoms) {
    Json item;
    item["residue"] = atom.residue;
    item["old"] = atom.before;
    item["new"] = atom.after;
    list.push_back(std::move(item));
  }
  return list;
}

}  // namespace

// The keys appear in the order they are assigned here. "matched" and "renamed" are left out when
// empty, while the other lists are written even as [], so a caller can count on those being there.
std::string jsonreport(const std::string& input, const std::string& outcome, const SortedFile& sorted) {
  Json report;
  report["input"] = input;
  report["outcome"] = outcome;
  report["atoms"] = sorted.atoms;
  report["qpeaks"] = sorted.qpeaks;
  report["fragments"] = fragments(sorted.structure);
  report["held"] = held(sorted.structure);
  report["rewritten"] = rewritten(sorted.structure);
  report["moved"] = moved(sorted.structure);
  if (!sorted.structure.matched.empty()) report["matched"] = matched(sorted.structure);
  if (!sorted.renamed.empty()) report["renamed"] = renamed(sorted.renamed);
  report["warnings"] = warnings(sorted.warnings);
  // An indent of -1 keeps the object on one line, and line breaks inside strings are escaped, so
  // several jobs give one object a line. UTF-8 is written as it is; bytes that are not valid UTF-8
  // become the replacement character, where the default handler would throw.
  return report.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}
