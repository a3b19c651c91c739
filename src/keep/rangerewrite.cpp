// Deciding which ranges still hold, and the names that replace those that do not.
#include "keep/rangerewrite.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <optional>
#include <string_view>

#include "keep/recordfields.hpp"

namespace {

// Checks, for each use of a range, whether its text still picks the same atoms once the atoms
// stand in the new order, and spells out names where it does not. `replacedranges` builds one
// `Rewriter`, whose table of places serves all uses, and gathers the results by line and by the
// field of the ">" or "<". `rewriteranges` then puts the names into the record's fields with
// `withranges`, and `wraprecord` breaks the tokens into lines and adds the text from
// `recordcomment` at the end.
constexpr size_t kLongestLine = 80;
constexpr const char* kContinuationIndent = "    ";

// For a keyword outside this list the order of the atoms counts: a range then survives only if its
// atoms stand in unchanged sequence, and its replacement is plain names with no new ranges.
constexpr std::array<std::string_view, 10> kSetLike{"SIMU", "DELU", "RIGU", "ISOR", "FLAT",
                                                     "CHIV", "EADP", "EXYZ", "HFIX", "ANIS"};

bool setlike(const KeepFile& file, int32_t line) {
  return std::find(kSetLike.begin(), kSetLike.end(), file.keyword(line)) != kSetLike.end();
}

// A name as a reader counts it: "C12A" is ("C", 12, "A").
struct NameKey {
  std::string letters;
  // Digits are taken only while the value is below 2^56, so the next multiplication by ten still
  // fits in 64 bits; digits left over go to `rest`. Leading zeros vanish: "C01" and "C1" get equal
  // keys.
  uint64_t number = 0;
  // Tells "C0" from "C", as both have the number 0.
  bool numbered = false;
  std::string rest;
};

NameKey namekey(std::string_view name) {
  NameKey key;
  size_t i = 0;
  while (i < name.size() && std::isalpha(static_cast<unsigned char>(name[i])) != 0) key.letters += name[i++];
  for (; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])) != 0 && key.number < (uint64_t{1} << 56); ++i) {
    key.number = key.number * 10 + static_cast<uint64_t>(name[i] - '0');
    key.numbered = true;
  }
  key.rest = name.substr(i);
  return key;
}

// Holds a reference and spans, so the file, `written` and `names` must outlive it.
class Rewriter {
 public:
  Rewriter(const KeepFile& file, std::span<const int32_t> written, std::span<const std::string> names)
      : file_(file), written_(written), names_(names), position_(file.atoms.size(), -1) {
    // Turns the list around, from place to atom into atom to place: `written` {2, 0, 1} gives
    // `position_` {1, 2, 0}. An atom that is not in `written` keeps -1.
    for (size_t p = 0; p < written.size(); ++p) position_[static_cast<size_t>(written[p])] = static_cast<int32_t>(p);
  }

  // Nothing when the range's text still names the same atoms; else the names that replace it.
  std::optional<RangeReplacement> replacement(const RangeUse& use) const {
    // One replacement text serves every residue the instruction works in, which cannot be done
    // where the names differ between them.
    if (!use.sameeverywhere) return std::nullopt;
    const bool set = setlike(file_, use.line);
    // One list of atoms that fails is enough to replace the range, as the text is shared by all of
    // them.
    bool holds = true, together = true;
    for (const auto& atoms : use.atoms) {
      holds = holds && stillholds(atoms, use.range.backwards, set);
      together = together && consecutive(atoms);
    }
    if (holds) return std::nullopt;
    return RangeReplacement{names(use, set), together};
  }

 private:
  std::vector<std::string> names(const RangeUse& use, bool set) const {
    // With several residues the first one's atoms stand for all, and their names go without a
    // residue number, so that each residue resolves them to its own atoms. Needs at least one
    // residue and one list of atoms.
    const bool several = use.residues.size() > 1;
    const int32_t working = use.residues.front();
    const std::vector<int32_t>& atoms = use.atoms.front();
    if (set && !several) return shortestlist(atoms, working);
    std::vector<int32_t> listed = atoms;
    if (set) std::sort(listed.begin(), listed.end(), [&](int32_t a, int32_t b) { return at(a) < at(b); });
    std::vector<std::string> names;
    for (const int32_t a : listed) names.push_back(several ? name(a) : named(a, working));
    return names;
  }

  // The atoms stand one after the other, in whatever order.
  bool consecutive(const std::vector<int32_t>& atoms) const {
    if (atoms.empty()) return true;
    const auto [low, high] = std::minmax_element(atoms.begin(), atoms.end(), [&](int32_t a, int32_t b) { return at(a) < at(b); });
    // Places are distinct, so a span as long as the count leaves no gap: places 5, 7, 6, 8 give 8
    // - 5 + 1 = 4 atoms.
    return at(*high) - at(*low) + 1 == static_cast<int32_t>(atoms.size());
  }

  int32_t at(int32_t atom) const { return position_[static_cast<size_t>(atom)]; }
  const KeepAtom& atom(int32_t a) const { return file_.atoms[static_cast<size_t>(a)]; }
  // `names_` is indexed by file atom, not by place in the new order.
  std::string name(int32_t a) const { return names_.empty() ? atom(a).name : names_[static_cast<size_t>(a)]; }
  // The name as an instruction working in `residue` must write it.
  std::string named(int32_t a, int32_t residue) const {
    // From residue 1, atom C5 of residue 2 becomes "C5_2"; an atom of the working residue needs no
    // suffix.
    if (atom(a).residue == residue) return name(a);
    return name(a) + "_" + std::to_string(atom(a).residue);
  }

  // The text "A > B" names in the new order what it named before: the same atoms from A to
  // B, and where the order counts, in the same order.
  bool stillholds(const std::vector<int32_t>& atoms, bool backwards, bool set) const {
    if (atoms.empty()) return true;
    std::vector<int32_t> forwards = atoms;
    // A "<" range lists its atoms from the later to the earlier, so they are turned round to be
    // compared with rising places.
    if (backwards) std::reverse(forwards.begin(), forwards.end());
    const int32_t first = at(forwards.front());
    if (set) {
      auto [low, high] = std::minmax_element(forwards.begin(), forwards.end(),
                                             [&](int32_t a, int32_t b) { return at(a) < at(b); });
      // The ends must still be the outermost atoms, with nothing foreign between them. Atoms C1 C2
      // C3 C4 now at places 5, 7, 6, 8 pass here, but fail the ordered test below, where C2 would
      // have to be at 6.
      return at(*low) == first && at(*high) == at(forwards.back()) &&
             at(*high) - at(*low) + 1 == static_cast<int32_t>(forwards.size());
    }
    for (size_t i = 0; i < forwards.size(); ++i) {
      if (at(forwards[i]) != first + static_cast<int32_t>(i)) return false;
    }
    return true;
  }

  // Runs of atoms written one after the other in one residue become "A > B" where that is
  // shorter than their names.
  std::vector<std::string> shortestlist(const std::vector<int32_t>& atoms, int32_t working) const {
    std::vector<int32_t> ordered = atoms;
    std::sort(ordered.begin(), ordered.end(), [&](int32_t a, int32_t b) { return at(a) < at(b); });
    std::vector<std::string> tokens;
    for (size_t i = 0; i < ordered.size();) {
      size_t j = i + 1;
      // A change of residue ends a run even where the places go on.
      while (j < ordered.size() && at(ordered[j]) == at(ordered[j - 1]) + 1 &&
             atom(ordered[j]).residue == atom(ordered[i]).residue) {
        ++j;
      }
      std::vector<std::string> names;
      size_t length = 0;
      for (size_t k = i; k < j; ++k) {
        names.push_back(named(ordered[k], working));
        length += names.back().size() + (k > i ? 1 : 0);
      }
      const std::string from = names.front(), to = names.back();
      // The 3 counts " > ": "C1 > C3" takes 7 characters against 8 for "C1 C2 C3", so it wins; a
      // tie keeps the names. A run refused by `insequence` is written out in full, without trying
      // a shorter stretch of it.
      if (j - i >= 3 && from.size() + to.size() + 3 < length && insequence(ordered, i, j)) {
        tokens.insert(tokens.end(), {from, ">", to});
      } else {
        tokens.insert(tokens.end(), names.begin(), names.end());
      }
      i = j;
    }
    return tokens;
  }

  // Whether "A > B" over ordered[i..j) holds what its names suggest. Ends that differ but in
  // their number (F1B, F4B) suggest the names in between, counted up (F1B F2B F3B F4B): the
  // run's atoms other than hydrogen must be just those. Other ends suggest nothing.
  bool insequence(const std::vector<int32_t>& ordered, size_t i, size_t j) const {
    const NameKey from = namekey(name(ordered[i])), to = namekey(name(ordered[j - 1]));
    if (!from.numbered || !to.numbered || from.letters != to.letters || from.rest != to.rest) return true;
    // Ends that count down, or share one number, cannot suggest a rising sequence.
    if (from.number >= to.number) return false;
    // A run that starts with a hydrogen has its hydrogens counted like other atoms; otherwise they
    // are passed over.
    const bool ofhydrogens = atom(ordered[i]).hydrogen;
    uint64_t next = from.number;
    for (size_t k = i; k < j; ++k) {
      if (atom(ordered[k]).hydrogen && !ofhydrogens) continue;
      const NameKey key = namekey(name(ordered[k]));
      // In C1 H1A C2 C3, H1A is skipped and `next` goes 1, 2, 3, 4. In C1 C2 C4 C5 the third atom
      // is 4 where 3 is due, so the run is refused.
      if (key.letters != from.letters || key.rest != from.rest || !key.numbered || key.number != next) return false;
      ++next;
    }
    // Can fail only when the last atom was itself skipped as a hydrogen, since otherwise it has
    // just matched `to.number`.
    return next == to.number + 1;
  }

  const KeepFile& file_;
  std::span<const int32_t> written_;
  std::span<const std::string> names_;
  std::vector<int32_t> position_;
};

}  // namespace

std::string recordcomment(const KeepFile& file, int32_t line) {
  std::string comment;
  for (int32_t l = line; l <= file.lines[static_cast<size_t>(line)].recordend; ++l) {
    const std::string_view text = file.linetext(l);
    const size_t mark = text.find('!');
    if (mark == std::string_view::npos) continue;
    if (!comment.empty()) comment += ' ';
    comment += text.substr(mark);
  }
  return comment;
}

std::vector<std::string> wraprecord(const std::vector<std::string>& tokens, const std::string& comment) {
  std::vector<std::string> lines(1);
  for (const std::string& token : tokens) {
    std::string& line = lines.back();
    const bool fresh = line.empty() || line == kContinuationIndent;
    // Counts the blank before the token and 2 characters kept free for " =", even for the last
    // token: after 70 characters a token of 7 fits (80), one of 8 moves on. A fresh line takes its
    // token whatever the length, so no line is left empty.
    if (!fresh && line.size() + 1 + token.size() + 2 > kLongestLine) {
      line += " =";
      lines.emplace_back(kContinuationIndent);
    }
    // `line` may dangle after the `emplace_back` above, so the last line is fetched anew.
    if (lines.back() != kContinuationIndent && !lines.back().empty()) lines.back() += ' ';
    lines.back() += token;
  }
  if (!comment.empty()) lines.back() += " " + comment;
  return lines;
}

RangeReplacements replacedranges(const KeepFile& file, const std::vector<RangeUse>& uses,
                                 std::span<const int32_t> written, std::span<const std::string> names) {
  const Rewriter rewriter(file, written, names);
  RangeReplacements replaced;
  for (const RangeUse& use : uses) {
    auto made = rewriter.replacement(use);
    if (!made) continue;
    // A range used in several residues stays together only where it does in every one.
    const auto [at, added] = replaced[use.line].try_emplace(use.range.field, std::move(*made));
    // `try_emplace` leaves its argument unmoved when the field is already there, so `made` can
    // still be read. The names of the first use stand.
    if (!added) at->second.together = at->second.together && made->together;
  }
  return replaced;
}

std::vector<std::string> withranges(const std::vector<std::string_view>& fields,
                                    const std::map<size_t, RangeReplacement>& byfield,
                                    const std::function<std::string(size_t, std::string_view)>& other) {
  std::vector<std::string> tokens;
  for (size_t f = 0; f < fields.size(); ++f) {
    // Keys are the index of the ">" or "<", so the match comes one field earlier, at the range's
    // first name. In "SIMU C1 > C6" the key is 2 and the match is at `f` = 1.
    const auto found = byfield.find(f + 1);
    if (found != byfield.end()) {
      tokens.insert(tokens.end(), found->second.names.begin(), found->second.names.end());
      // Together with the loop's own step this passes the three fields of the range.
      f += 2;
      continue;
    }
    tokens.push_back(other(f, fields[f]));
  }
  return tokens;
}

Rewrites rewriteranges(const KeepFile& file, const std::vector<RangeUse>& uses, std::span<const int32_t> written,
                       std::vector<RewriteNote>* notes) {
  Rewrites rewrites;
  for (const auto& [line, byfield] : replacedranges(file, uses, written)) {
    const auto fields = recordfields(file, line);
    if (notes != nullptr) {
      RewriteNote note{line, {}};
      for (const auto& [field, made] : byfield) {
        note.ranges.push_back({std::string(fields[field - 1]) + " " + std::string(fields[field]) + " " + std::string(fields[field + 1]),
                               made.together});
      }
      notes->push_back(std::move(note));
    }
    // The whole record is laid out again, so its line breaks may move even where its fields did
    // not change.
    const auto tokens = withranges(fields, byfield, [](size_t, std::string_view field) { return std::string(field); });
    rewrites[line] = wraprecord(tokens, recordcomment(file, line));
  }
  return rewrites;
}
