// A remark is told apart by its words: one holding the word "end" closes what stands before
// it, back to the nearest remark that names what it names ("REM Complex 3" for "REM end
// complex 3"). Otherwise which stretch a remark introduces or closes is read from the
// context: a change of residue between the units on either side makes it the residue's, a
// change of part the part's, and otherwise it is the unit's next to it.
#include "keep/remarks.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <utility>


namespace {

bool blank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

// The word "end" alone, in any case: "REM end complex 2", "REM **** disorder end".
bool saysend(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto letter = [&](size_t i) { return i < lower.size() && std::isalpha(static_cast<unsigned char>(lower[i])) != 0; };
  for (size_t at = lower.find("end"); at != std::string::npos; at = lower.find("end", at + 1)) {
    if ((at == 0 || !letter(at - 1)) && !letter(at + 3)) return true;
  }
  return false;
}

// The words of a remark that name something: letters and digits, lower-cased, without "rem",
// "end" and the small words that join them.
std::vector<std::string> words(std::string_view text) {
  static const std::array<std::string_view, 6> kJoining{"rem", "end", "the", "of", "and", "a"};
  std::vector<std::string> found;
  std::string word;
  for (size_t i = 0; i <= text.size(); ++i) {
    const auto c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
    if (std::isalnum(c) != 0) {
      word += static_cast<char>(std::tolower(c));
      continue;
    }
    if (!word.empty() && std::find(kJoining.begin(), kJoining.end(), word) == kJoining.end()) found.push_back(word);
    word.clear();
  }
  return found;
}

bool holdsall(const std::vector<std::string>& words, const std::vector<std::string>& names) {
  return std::all_of(names.begin(), names.end(),
                     [&](const std::string& n) { return std::find(words.begin(), words.end(), n) != words.end(); });
}

// How many remarks a search for the one that opens or closes a stretch looks at.
constexpr std::ptrdiff_t kFarthest = 64;

struct Where {
  int32_t residue = 0, part = 0;
  bool operator==(const Where&) const = default;
};

class Placer {
 public:
  Placer(const KeepFile& file, const UnitSplit& split, std::span<const int32_t> order)
      : file_(file), split_(split), rank_(split.units.size()) {
    for (size_t k = 0; k < order.size(); ++k) rank_[static_cast<size_t>(order[k])] = static_cast<int32_t>(k);
    for (int32_t u = 0; u <= units(); ++u) {  // the part kept at the end too
      const auto [first, real] = leadof(u);
      const int32_t last = u < units() ? split.units[static_cast<size_t>(u)].last : file.listend - 1;
      if (first > last) {  // nothing kept at the end
        where_.push_back(where_.empty() ? Where{} : where_.back());
        continue;
      }
      const KeepLine& line = file.lines[static_cast<size_t>(std::max(first, std::min(real, last)))];
      where_.push_back({file.valueof(line.resi), file.valueof(line.part)});
    }
    gathernames();
    places_.before.resize(split.units.size());
    places_.after.resize(split.units.size());
    places_.elsewhere.assign(file.lines.size(), 0);
    places_.opening.assign(file.lines.size(), 0);
  }

  RemarkPlaces run() {
    for (int32_t u = 0; u <= units(); ++u) place(u);
    return std::move(places_);
  }

 private:
  int32_t units() const { return static_cast<int32_t>(split_.units.size()); }

  // The remarks that name something, by line: those that say "end" in the lead of a unit (or
  // of the part kept at the end), and the others with the unit they stand in (the head's with
  // the first unit).
  void gathernames() {
    std::vector<int32_t> unitofline(file_.lines.size(), 0);
    for (int32_t u = 0; u < units(); ++u) {
      const Unit& unit = split_.units[static_cast<size_t>(u)];
      for (int32_t line = unit.first; line <= unit.last; ++line) unitofline[static_cast<size_t>(line)] = u;
    }
    for (int32_t line = split_.endpart; line < file_.listend; ++line) unitofline[static_cast<size_t>(line)] = units();
    for (int32_t line = 0; line < file_.listend; ++line) {
      if (!isremark(file_, line)) continue;
      std::vector<std::string> names = words(file_.linetext(line));
      if (names.empty()) continue;
      const int32_t unit = unitofline[static_cast<size_t>(line)];
      if (!saysend(file_.linetext(line))) {
        named_.push_back({line, unit, std::move(names)});
      } else if (line < leadof(unit).second) {
        ends_.push_back({line, unit, std::move(names)});
      }
    }
  }

  // The lines in front of unit u's first real line (u = units(): of the part kept at the end).
  std::pair<int32_t, int32_t> leadof(int32_t u) const {
    if (u == units()) return {split_.endpart, firstreal(file_, split_.endpart, file_.listend - 1)};
    const Unit& unit = split_.units[static_cast<size_t>(u)];
    return {unit.first, firstreal(file_, unit.first, unit.last)};
  }

  void place(int32_t u) {
    const auto [first, real] = leadof(u);
    const int32_t closing = lastclosing(file_, first, real);
    if (closing >= 0 && u > 0) {  // in front of the first unit, an "end" closes nothing among the atoms
      const int32_t opened = openedby(closing);
      const int32_t target = opened >= 0 ? lastfrom(opened, u - 1) : lastwritten(u - 1, u);
      for (int32_t line = first; line <= closing; ++line) move(line, places_.after[static_cast<size_t>(target)]);
    }
    if (u == units()) return;
    int32_t context = real;  // the lead's last context line
    for (int32_t line = real - 1; line > closing && context == real; --line) {
      if (!isremark(file_, line)) context = line;
    }
    for (int32_t line = std::max(first, closing + 1); line < context && context < real; ++line) {
      if (isremark(file_, line)) places_.opening[static_cast<size_t>(line)] = 1;
    }
    int32_t target = firstwritten(u, u);
    if (target == u) {
      const int32_t closed = closedat(u, std::max(first, closing + 1), real);
      if (closed > u) target = firstfrom(u, closed - 1);
    }
    if (target == u) return;
    for (int32_t line = std::max(first, closing + 1); line < real; ++line) {
      if (isremark(file_, line)) move(line, places_.before[static_cast<size_t>(target)]);
    }
  }

  // The boundary (a unit, or units() for the part kept at the end) in whose lead the nearest
  // later remark stands that says "end" of what a remark of lines [first, last) of unit u
  // names, and that this remark opens (no nearer one names it); -1 when none does.
  int32_t closedat(int32_t u, int32_t first, int32_t last) const {
    const auto from = std::partition_point(ends_.begin(), ends_.end(), [&](const Named& e) { return e.unit <= u; });
    for (int32_t line = first; line < last; ++line) {
      if (!isremark(file_, line)) continue;
      const std::vector<std::string> names = words(file_.linetext(line));
      if (names.empty()) continue;
      for (auto e = from; e != ends_.end() && e - from < kFarthest; ++e) {
        if (holdsall(names, e->words) && openedby(e->line) == u) return e->unit;
      }
    }
    return -1;
  }

  // Of the units from `first` to `last`, the one written first.
  int32_t firstfrom(int32_t first, int32_t last) const {
    int32_t best = first;
    for (int32_t v = first + 1; v <= last; ++v) {
      if (rank_[static_cast<size_t>(v)] < rank_[static_cast<size_t>(best)]) best = v;
    }
    return best;
  }

  void move(int32_t line, std::vector<int32_t>& to) {
    if (!isremark(file_, line)) return;  // context lines stay, as the writer restores them
    to.push_back(line);
    places_.elsewhere[static_cast<size_t>(line)] = 1;
  }

  // The units on either side of a boundary belong together when they share what changes
  // there: the residue, else the part; when nothing changes, only the unit itself counts.
  bool together(int32_t a, int32_t b, int32_t boundary) const {
    const Where before = boundary > 0 ? where_[static_cast<size_t>(boundary - 1)] : Where{};
    const Where& after = where_[static_cast<size_t>(boundary)];
    const Where& x = where_[static_cast<size_t>(a)];
    const Where& y = where_[static_cast<size_t>(b)];
    if (before.residue != after.residue) return x.residue == y.residue;
    if (before.part != after.part) return x == y;
    return false;
  }

  // The unit from which the remark that `closing` ends runs: the one in front of which (or in
  // which) the nearest earlier remark stands that names all it names ("REM Complex 3" for
  // "REM end complex 3"; a remark of the head opens the first unit); -1 when none does.
  int32_t openedby(int32_t closing) const {
    const std::vector<std::string> names = words(file_.linetext(closing));
    if (names.empty()) return -1;
    auto upto = std::partition_point(named_.begin(), named_.end(), [&](const Named& n) { return n.line < closing; });
    for (int32_t seen = 0; upto != named_.begin() && seen < kFarthest; ++seen) {
      --upto;
      if (holdsall(upto->words, names)) return upto->unit;
    }
    return -1;
  }

  // Of the units from `first` to `last`, the one written last.
  int32_t lastfrom(int32_t first, int32_t last) const {
    int32_t best = last;
    for (int32_t v = first; v < last; ++v) {
      if (rank_[static_cast<size_t>(v)] > rank_[static_cast<size_t>(best)]) best = v;
    }
    return best;
  }

  // Of the run of units ending at `u` that the boundary before unit `boundary` closes, the one written last.
  int32_t lastwritten(int32_t u, int32_t boundary) const {
    int32_t best = u;
    for (int32_t v = u - 1; v >= 0 && together(v, u, boundary); --v) {
      if (rank_[static_cast<size_t>(v)] > rank_[static_cast<size_t>(best)]) best = v;
    }
    return best;
  }

  // Of the run of units starting at `u` that the boundary before it opens, the one written first.
  int32_t firstwritten(int32_t u, int32_t boundary) const {
    int32_t best = u;
    for (int32_t v = u + 1; v < units() && together(v, u, boundary); ++v) {
      if (rank_[static_cast<size_t>(v)] < rank_[static_cast<size_t>(best)]) best = v;
    }
    return best;
  }

  struct Named {
    int32_t line = 0, unit = 0;
    std::vector<std::string> words;
  };

  const KeepFile& file_;
  const UnitSplit& split_;
  std::vector<Named> named_, ends_;  // see gathernames()
  std::vector<int32_t> rank_;  // by unit: its place in the output
  std::vector<Where> where_;   // by unit: the residue and part of its first real line
  RemarkPlaces places_;
};

}  // namespace

bool isremark(const KeepFile& file, int32_t line) {
  const KeepLine& l = file.lines[static_cast<size_t>(line)];
  return l.kind == LineKind::comment || (l.kind == LineKind::instruction && file.keyword(line) == "REM ");
}

int32_t firstreal(const KeepFile& file, int32_t first, int32_t last) {
  for (int32_t line = first; line <= last; ++line) {
    if (!isremark(file, line) && !iscontextline(file, line)) return line;
  }
  return last + 1;
}

int32_t lastclosing(const KeepFile& file, int32_t first, int32_t real) {
  int32_t closing = -1;
  for (int32_t line = first; line < real; ++line) {
    if (isremark(file, line) && saysend(file.linetext(line))) closing = line;
  }
  return closing;
}

RemarkPlaces placeremarks(const KeepFile& file, const UnitSplit& split, std::span<const int32_t> order) {
  return Placer(file, split, order).run();
}

std::vector<MovedRemark> movedremarks(const KeepFile& file, const UnitSplit& split, std::span<const int32_t> order,
                                      const RemarkPlaces& places) {
  std::vector<int32_t> rank(split.units.size());
  for (size_t k = 0; k < order.size(); ++k) rank[static_cast<size_t>(order[k])] = static_cast<int32_t>(k);
  // The unit written k-th; the part kept at the end (numbered as one more unit) follows the last.
  const auto ends = static_cast<int32_t>(split.units.size());
  const auto at = [&](int32_t k) {
    if (k == static_cast<int32_t>(order.size())) return ends;
    return k < 0 || k > static_cast<int32_t>(order.size()) ? -1 : order[static_cast<size_t>(k)];
  };
  const auto told = [&](int32_t line) { return isremark(file, line) && !blank(file.linetext(line)); };
  std::vector<int32_t> unitofline(file.lines.size(), -1);
  for (size_t u = 0; u < split.units.size(); ++u) {
    for (int32_t line = split.units[u].first; line <= split.units[u].last; ++line) unitofline[static_cast<size_t>(line)] = static_cast<int32_t>(u);
  }
  std::vector<MovedRemark> moved;
  for (int32_t u = 0; u < static_cast<int32_t>(split.units.size()); ++u) {
    const int32_t k = rank[static_cast<size_t>(u)];
    const Unit& unit = split.units[static_cast<size_t>(u)];
    // In front of its unit: the unit before it in the input (u - 1) should still stand before it.
    for (int32_t line = unit.first; line < firstreal(file, unit.first, unit.last); ++line) {
      if (told(line) && places.elsewhere[static_cast<size_t>(line)] == 0 && at(k - 1) != u - 1) moved.push_back({line, u});
    }
    for (const int32_t line : places.before[static_cast<size_t>(u)]) {
      if (told(line)) moved.push_back({line, u});
    }
    // Behind it: those from the lead of the unit after it in the input, which should still follow it.
    for (const int32_t line : places.after[static_cast<size_t>(u)]) {
      const int32_t from = unitofline[static_cast<size_t>(line)] >= 0 ? unitofline[static_cast<size_t>(line)] : ends;
      if (told(line) && !(from == u + 1 && at(k + 1) == from)) moved.push_back({line, u});
    }
  }
  std::sort(moved.begin(), moved.end(), [](const auto& x, const auto& y) { return x.line < y.line; });
  return moved;
}
