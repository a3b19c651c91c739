// Counting the spellings of each element at the start of the atoms' names.
#include "names/spelling.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

std::string upper(std::string_view text) {
  std::string made(text);
  for (char& c : made) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return made;
}

bool isletter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

bool sameletters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// The name's first letters when they spell the element and no letter follows them (so that
// CA, a protein's carbon, does not count as calcium).
std::string_view spelledby(std::string_view symbol, std::string_view name) {
  if (name.size() < symbol.size() || !sameletters(name.substr(0, symbol.size()), symbol)) return {};
  if (name.size() > symbol.size() && isletter(name[symbol.size()])) return {};
  return name.substr(0, symbol.size());
}

struct Tally {
  std::string fallback;
  std::vector<std::pair<std::string, int32_t>> counts;  // in the order first met
};

}  // namespace

std::map<std::string, std::string> elementspellings(std::span<const SpelledAtom> atoms) {
  std::map<std::string, Tally> tallies;
  Tally* last = nullptr;  // atoms of one element come in runs: the last one's tally, looked up once
  std::string_view lastsymbol;
  for (const SpelledAtom& atom : atoms) {
    if (atom.symbol.empty()) continue;
    if (last == nullptr || atom.symbol != lastsymbol) {
      last = &tallies[upper(atom.symbol)];
      lastsymbol = atom.symbol;
    }
    Tally& tally = *last;
    if (tally.fallback.empty()) tally.fallback = std::string(atom.symbol);
    const std::string_view spelled = spelledby(atom.symbol, atom.name);
    if (spelled.empty()) continue;
    auto found = std::find_if(tally.counts.begin(), tally.counts.end(), [&](const auto& c) { return c.first == spelled; });
    if (found == tally.counts.end()) {
      tally.counts.emplace_back(std::string(spelled), 1);
    } else {
      ++found->second;
    }
  }
  std::map<std::string, std::string> spellings;
  for (const auto& [key, tally] : tallies) {
    std::string best = tally.fallback;
    int32_t most = 0;
    for (const auto& [spelled, count] : tally.counts) {
      if (count > most) best = spelled, most = count;
    }
    spellings[key] = best;
  }
  return spellings;
}
