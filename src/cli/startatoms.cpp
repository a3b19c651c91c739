// The named-start answers come from the table's own names, so the sort matches them exactly.
#include "cli/startatoms.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "model/blocks.hpp"

namespace {

// Turns the start atoms named by the user into answers for the sort, and afterwards tells which of
// them no fragment was sorted from. startquestions supplies the callbacks before the sort.
// startwarnings needs the finished sort, since it looks each name up in the shared tables par and
// cha and then in the summary's fragments. Both compare names through samename, so a name means
// the same atoms before and after.
std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

bool samename(const Name& atom, std::string_view name) {
  const std::string_view own = trimmed(nametext(atom));
  const std::string_view wanted = trimmed(name);
  // A blank name matches nothing, not even an atom whose own name is blank. The sizes are compared
  // first because std::equal reads as many characters from wanted as own has.
  return !wanted.empty() && own.size() == wanted.size() &&
         std::equal(own.begin(), own.end(), wanted.begin(), [](char a, char b) {
           return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
         });
}

bool named(const Name& atom, const std::vector<std::string>& names) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& name) { return samename(atom, name); });
}

// The positions of the atoms that carry `name`, in table order.
std::vector<int32_t> atomsnamed(const std::string& name) {
  std::vector<int32_t> found;
  for (int32_t atom = 1; atom <= par.natom; ++atom) {
    if (samename(cha.aname[static_cast<size_t>(atom)], name)) found.push_back(atom);
  }
  return found;
}

std::optional<std::string> fate(const std::string& name, const SortSummary& summary) {
  const std::vector<int32_t> atoms = atomsnamed(name);
  if (atoms.empty()) return "start atom " + name + " names no atom";
  // With several atoms of one name, the first in the table decides. Fragment numbers start at 1,
  // so fragment k is entry k - 1.
  const int32_t k = par.ifrag[static_cast<size_t>(atoms.front())];
  if (k < 1 || k > static_cast<int32_t>(summary.fragments.size())) {
    return "start atom " + name + " stands in no fragment (left over by the first pass)";
  }
  const FragmentReport& fragment = summary.fragments[static_cast<size_t>(k - 1)];
  if (!fragment.resorted) {
    return "start atom " + name + ": its fragment " + std::to_string(k) + " has only " +
           std::to_string(fragment.size) + " atoms and is not re-sorted";
  }
  // This happens, for example, when two given names lie in one fragment and the other was taken.
  if (!samename(fragment.startname, name)) {
    return "start atom " + name + ": its fragment " + std::to_string(k) + " was re-sorted from " +
           std::string(nametext(fragment.startname));
  }
  return std::nullopt;
}

}  // namespace

int32_t startmode(const std::vector<std::string>& names) { return names.empty() ? 0 : 1; }

SortQuestions startquestions(const std::vector<std::string>& names) {
  SortQuestions questions;
  questions.pause = [] {};
  // The names are copied into the callback, which outlives this call. The order of run decides,
  // not that of the names: its first atom that carries one of them is the answer.
  questions.startname = [names](std::span<const int32_t> run) {
    for (const int32_t atom : run) {
      const Name& name = cha.aname[static_cast<size_t>(atom)];
      if (named(name, names)) return name;
    }
    Name blank;
    blank.fill(' ');
    return blank;
  };
  return questions;
}

std::vector<Warning> startwarnings(const std::vector<std::string>& names, const SortSummary& summary) {
  std::vector<Warning> warnings;
  for (const std::string& name : names) {
    if (auto warning = fate(name, summary)) warnings.push_back({0, std::move(*warning)});
  }
  return warnings;
}
