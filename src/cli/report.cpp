// Plain words, one fact a line, so a script's log reads without the dialogue's layout.
#include "cli/report.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string_view>
#include <tuple>

#include "cli/renametable.hpp"
#include "model/blocks.hpp"

namespace {

// Builds the report as one string and leaves the printing to the caller. A kept file is described
// from its SortedStructure, whose records refer to atoms by their index in structure.atoms. The
// fragments of the summary get their atom names from the shared tables par and cha instead, so
// when the atoms are to be listed, report has to run while those tables still hold this file's
// sort. The helpers return finished lines or pieces of one, and report fixes their order.
constexpr size_t kNamesPerLine = 10;

std::string plural(int32_t count, const char* word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

// The start name is read only for a re-sorted fragment. The limit of 30 is plain text here and not
// taken from the sort, so a change of the limit there has to be repeated here.
std::string fragmentline(const FragmentReport& fragment) {
  std::string line = "  fragment " + std::to_string(fragment.number) + ": " + plural(fragment.size, "atom");
  if (fragment.resorted) return line + ", re-sorted from " + std::string(nametext(fragment.startname)) + "\n";
  return line + ", not re-sorted (fewer than 30 atoms)\n";
}

// The fragment's atoms as they stand in the sorted table.
std::string atomlist(int32_t number) {
  std::string text;
  size_t onthisline = 0;
  // The tables are read from 1 up to and including natom, so slot 0 is not shown.
  for (int32_t atom = 1; atom <= par.natom; ++atom) {
    if (par.ifrag[static_cast<size_t>(atom)] != number) continue;
    text += onthisline == 0 ? "     " : " ";
    text += nametext(cha.aname[static_cast<size_t>(atom)]);
    // The count goes back to 0 with each full line, which makes the next name open a new one.
    // After 20 names it stands at 0, and no second newline is added below.
    if (++onthisline == kNamesPerLine) {
      text += "\n";
      onthisline = 0;
    }
  }
  if (onthisline != 0) text += "\n";
  return text;
}

// Same layout as atomlist, for names already gathered. The newline comes after every tenth name
// and after the last: 12 names give lines of 10 and 2, 10 names a single line, and an empty list
// no text.
std::string namelist(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    text += i % kNamesPerLine == 0 ? "     " : " ";
    text += names[i];
    if (i % kNamesPerLine == kNamesPerLine - 1 || i + 1 == names.size()) text += "\n";
  }
  return text;
}

std::string labels(const SortedStructure& structure, const std::vector<int32_t>& atoms) {
  std::vector<std::string> names;
  for (const int32_t a : atoms) names.push_back(structure.atoms[static_cast<size_t>(a)].label);
  return namelist(names);
}

// "N atoms", with the atoms other than hydrogen when there are hydrogens too.
std::string fragmentsize(const SortedStructure& structure, const StructureFragment& fragment) {
  const auto heavy = std::count_if(fragment.atoms.begin(), fragment.atoms.end(),
                                   [&](int32_t a) { return !structure.atoms[static_cast<size_t>(a)].hydrogen; });
  const auto size = static_cast<int32_t>(fragment.atoms.size());
  std::string text = plural(size, "atom");
  // Without hydrogens the two counts agree and the bracket is dropped; 24 atoms of which 10 are
  // hydrogen read "24 atoms (14 non-hydrogen)".
  if (heavy < size) text += " (" + std::to_string(heavy) + " non-hydrogen)";
  return text;
}

// One line for each instruction and size of unit: a class restraint holds its atoms in every
// residue of the class alike.
std::string heldunits(const SortedStructure& structure) {
  std::map<std::tuple<int32_t, std::string, size_t>, int32_t> units;  // line, what, atoms: how many
  for (const HeldUnit& held : structure.held) ++units[{held.line, held.what, held.atoms.size()}];
  std::string text;
  for (const auto& [unit, count] : units) {
    const auto& [line, what, atoms] = unit;
    text += "  held in input order: line " + std::to_string(line) + " (" + what + "), " +
            plural(static_cast<int32_t>(atoms), "atom") + (count > 1 ? " in each of " + std::to_string(count) + " residues" : "") +
            "\n";
  }
  return text;
}

// ", 6 of them written with residue 3": a residue is written whole, so atoms of this fragment
// that belong to a residue reached first from another fragment stand there.
std::string apartnote(const StructureFragment& fragment) {
  std::string text;
  for (const ApartAtoms& apart : fragment.apart) {
    // The text is empty for the first clause only, so "of them" is said once: 6 atoms with residue
    // 3 and 2 with residue 0 give ", 6 of them written with residue 3, 2 written apart".
    text += ", " + std::to_string(apart.atoms.size()) + (text.empty() ? " of them" : "") + " written " +
            (apart.residue != 0 ? "with residue " + std::to_string(apart.residue) : std::string("apart"));
  }
  return text;
}

// "F1B > F4B: its atoms no longer stand together", one clause a range.
std::string rewrittenline(const RewrittenRecord& record) {
  std::string text = "  written again: line " + std::to_string(record.line) + " (" + record.what + ")";
  for (size_t r = 0; r < record.ranges.size(); ++r) {
    const RewrittenRecord::Range& range = record.ranges[r];
    text += (r == 0 ? ", " : "; ") + range.text + ": its atoms " +
            (range.together ? "now stand in another order" : "no longer stand together");
  }
  return text + "\n";
}

// Remarks in a row that went with one atom are told on one line.
std::string movedlines(const SortedStructure& structure) {
  std::string text;
  const auto& moved = structure.moved;
  for (size_t i = 0; i < moved.size();) {
    size_t j = i + 1;
    bool rem = moved[i].rem, comment = !moved[i].rem;
    while (j < moved.size() && moved[j].line == moved[j - 1].line + 1 && moved[j].with == moved[i].with) {
      rem = rem || moved[j].rem;
      comment = comment || !moved[j].rem;
      ++j;
    }
    const std::string kind = rem && comment ? "REM and comment" : rem ? "REM" : "comment";
    const std::string lines = j - i == 1 ? "line " + std::to_string(moved[i].line)
                                         : "lines " + std::to_string(moved[i].line) + " to " + std::to_string(moved[j - 1].line);
    text += "  moved with " + structure.atoms[static_cast<size_t>(moved[i].with)].label + ": " + lines + " (" + kind + ")\n";
    i = j;
  }
  return text;
}

std::string threedecimals(float value) {
  char text[32];
  // The value is rounded, so 1.23456 becomes 1.235; snprintf cuts a longer number to the 31
  // characters that fit.
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
  return text;
}

// --like: each molecule, named by its first atom, and what it matched.
std::string matchedlines(const SortedStructure& structure) {
  std::string text;
  for (const MatchedMolecule& molecule : structure.matched) {
    text += "  molecule " + structure.atoms[static_cast<size_t>(molecule.atoms.front())].label + " (" +
            plural(static_cast<int32_t>(molecule.atoms.size()), "non-hydrogen atom") + "): ";
    // Reference 0 stands for no match, so the start name, deviation and inversion are not read.
    if (molecule.reference == 0) {
      text += "unmatched, numbered after the reference's names\n";
      continue;
    }
    text += "like the reference's molecule " + std::to_string(molecule.reference) + " (" + molecule.refstart +
            "), r.m.s. deviation " + threedecimals(molecule.rmsd) + " \u00c5" + (molecule.inverted ? ", inverted" : "");
    if (!molecule.unmatched.empty()) {
      text += "; " + plural(static_cast<int32_t>(molecule.unmatched.size()), "atom") + " unmatched:";
      for (const int32_t a : molecule.unmatched) text += " " + structure.atoms[static_cast<size_t>(a)].label;
    }
    text += "\n";
  }
  return text;
}

std::string keptfragments(const SortedStructure& structure, bool list) {
  std::string text;
  for (size_t f = 0; f < structure.fragments.size(); ++f) {
    const StructureFragment& fragment = structure.fragments[f];
    text += "  fragment " + std::to_string(f + 1) + ": " + fragmentsize(structure, fragment) + ", sorted from " +
            structure.atoms[static_cast<size_t>(fragment.start)].label + (fragment.polymer ? ", polymer" : "") +
            apartnote(fragment) + "\n";
    if (list) text += labels(structure, fragment.atoms);
  }
  text += matchedlines(structure);
  text += heldunits(structure);
  for (const RewrittenRecord& record : structure.rewritten) text += rewrittenline(record);
  return text + movedlines(structure);
}

}  // namespace

std::string warningline(const std::string& input, const Warning& warning) {
  std::string text = "fragsort: " + input;
  if (warning.line > 0) text.append(":").append(std::to_string(warning.line));
  return text.append(": warning: ").append(warning.what).append("\n");
}

std::string report(const std::string& input, const std::string& ending, const SortedFile& sorted,
                   bool list) {
  std::string text = input + ": " + (sorted.atoms == 0 ? "no atoms to sort" : plural(sorted.atoms, "atom") + " read");
  if (sorted.qpeaks > 0) text += ", " + plural(sorted.qpeaks, "Q-peak") + " kept aside";
  text += "\n";
  if (sorted.kept) text += keptfragments(sorted.structure, list);
  if (list && !sorted.renamed.empty()) text += "  names (old name, residue, new name):\n" + renametable(sorted.renamed, "     ");
  for (const FragmentReport& fragment : sorted.summary.fragments) {
    text += fragmentline(fragment);
    if (list) text += atomlist(fragment.number);
  }
  if (sorted.summary.leftover > 0) {
    text += "  " + plural(sorted.summary.leftover, "atom") + " left without a fragment (the last 25 or fewer)\n";
    // Leftover atoms carry fragment number 0 in the table, so the same listing serves for them.
    if (list) text += atomlist(0);
  }
  for (const Warning& warning : sorted.warnings) text += warningline(input, warning);
  text += ending + "\n";
  return text;
}
