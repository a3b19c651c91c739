// Shuffling by keep mode's own units, renaming by its own rewriting of references: each step
// writes a file the reader takes as the same structure.
#include "support/scrambled.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "keep/fields.hpp"
#include "keep/keepreader.hpp"
#include "support/reversedunits.hpp"

namespace {

// Atoms that trade names: one element (or hydrogens) in one residue, or in one class.
std::string scopeof(const KeepFile& file, const KeepAtom& atom) {
  const auto found = file.residueclass.find(atom.residue);
  std::string scope = found != file.residueclass.end() ? found->second : std::to_string(atom.residue);
  scope.push_back(' ');
  scope.append(atom.hydrogen ? std::string("H") : std::to_string(atom.sfac));
  return scope;
}

// By file atom: its new name, a Q-peak keeping its own.
std::vector<std::string> dealtnames(const KeepFile& file, std::mt19937& random) {
  std::map<std::string, std::vector<std::string>> namesof;  // scope: its names, upper-cased, once each
  for (const KeepAtom& atom : file.atoms) {
    if (atom.qpeak) continue;
    std::vector<std::string>& names = namesof[scopeof(file, atom)];
    if (std::find(names.begin(), names.end(), atom.key) == names.end()) names.push_back(atom.key);
  }
  std::map<std::pair<std::string, std::string>, std::string> dealt;  // (scope, old name): new name
  for (auto& [scope, names] : namesof) {
    std::vector<std::string> shuffled = names;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    for (size_t i = 0; i < names.size(); ++i) dealt[{scope, names[i]}] = shuffled[i];
  }
  std::vector<std::string> names;
  for (const KeepAtom& atom : file.atoms) names.push_back(atom.qpeak ? atom.name : dealt.at({scopeof(file, atom), atom.key}));
  return names;
}

// The field with its value moved by `shift`, written to as many decimals as it had.
std::string moved(std::string_view field, double shift) {
  const size_t point = field.find('.');
  const int decimals = point == std::string_view::npos ? 0 : static_cast<int>(field.size() - point - 1);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(numbervalue(field)) + shift);
  return buffer;
}

// Each refined coordinate moved by up to 0.005 Å along each axis of the cell.
std::string shaken(const std::string& text, std::mt19937& random) {
  const KeepFile file = readkeep(text);
  std::uniform_real_distribution<double> within(-0.005, 0.005);
  std::string result;
  size_t copied = 0;
  for (const KeepAtom& atom : file.atoms) {
    if (atom.qpeak) continue;
    const KeepLine& line = file.lines[static_cast<size_t>(atom.line)];
    const std::string_view record = file.linetext(atom.line);
    // The spans of the name, the SFAC number and the three coordinates.
    std::vector<std::pair<size_t, size_t>> spans;
    for (size_t at = 0; at < record.size() && spans.size() < 5;) {
      while (at < record.size() && (record[at] == ' ' || record[at] == '\t')) ++at;
      const size_t from = at;
      while (at < record.size() && record[at] != ' ' && record[at] != '\t' && record[at] != '=') ++at;
      if (at > from) spans.emplace_back(from, at);
      if (at < record.size() && record[at] == '=') break;
    }
    if (spans.size() < 5) continue;
    for (size_t k = 0; k < 3; ++k) {
      const auto [from, to] = spans[k + 2];
      const std::string_view field = record.substr(from, to - from);
      const double shift = within(random) / static_cast<double>(file.cell[k]);
      if (!isnumber(field) || std::fabs(numbervalue(field)) >= 5.0f) continue;  // a coded coordinate
      result.append(text, copied, line.begin + from - copied);
      result += moved(field, shift);
      copied = line.begin + to;
    }
  }
  result.append(text, copied, std::string::npos);
  return result;
}

}  // namespace

std::string scrambled(const std::string& text, uint32_t seed) {
  std::mt19937 random(seed);
  const std::string shuffled = shuffledunits(text, seed);
  const std::string named = renamedunits(shuffled, [&](const KeepFile& file) { return dealtnames(file, random); });
  return shaken(named, random);
}
