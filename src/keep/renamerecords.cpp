// Names are replaced field by field where the record's layout allows it, so that a renamed
// restraint reads as the user wrote it; a record with a range written again, or one that would
// pass 80 characters, is written anew.
#include "keep/renamerecords.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "keep/atomlookup.hpp"
#include "keep/fields.hpp"
#include "keep/recordfields.hpp"
#include "model/inputerror.hpp"

namespace {

constexpr size_t kLongestLine = 80;

// The instructions whose fields name atoms.
constexpr std::array<std::string_view, 25> kNaming{
    "ANIS", "BIND", "BLOC", "BOND", "CHIV", "CONF", "CONN", "DANG", "DELU", "DFIX", "EADP", "EXYZ", "FLAT",
    "FREE", "HFIX", "HTAB", "ISOR", "MPLA", "NCSY", "RIGU", "RTAB", "SADI", "SAME", "SIMU", "XNPD"};

bool namesatoms(const KeepFile& file, int32_t line) {
  const KeepLine& l = file.lines[static_cast<size_t>(line)];
  return l.kind == LineKind::instruction && l.record == line &&
         std::find(kNaming.begin(), kNaming.end(), file.keyword(line)) != kNaming.end();
}

bool hasletter(std::string_view field) {
  return std::any_of(field.begin(), field.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// A field that may name an atom: not a number, an element ("$C"), a range sign or RTAB's code.
bool maybename(const KeepFile& file, int32_t line, size_t field, std::string_view text) {
  if (field == 0 || isnumber(text) || !hasletter(text) || text.front() == '$') return false;
  return !(field == 1 && file.keyword(line) == "RTAB");
}

class Translator {
 public:
  Translator(const KeepFile& file, std::span<const std::string> names) : file_(file), lookup_(file), names_(names) {}

  // The field as it must be written; the same text when it names no atom.
  std::string translate(int32_t line, std::string_view field, const std::vector<int32_t>& residues) const {
    std::optional<std::pair<std::string, int32_t>> first;  // the new name and its residue
    for (const int32_t r : residues) {
      const int32_t a = lookup_.find(field, r);
      if (a < 0) continue;
      const std::string& name = names_[static_cast<size_t>(a)];
      if (!first) {
        first.emplace(name, r);
      } else if (uppercased(name) != uppercased(first->first)) {
        throw InputError(line + 1, "cannot rename: " + std::string(field) + " (line " + std::to_string(line + 1) +
                                       ") would be " + first->first + " in residue " + std::to_string(first->second) +
                                       " but " + name + " in residue " + std::to_string(r) +
                                       "; an instruction for several residues names the same atoms in each");
      }
    }
    if (!first) {
      refusenewlymeant(line, field, residues);
      return std::string(field);
    }
    refusenewlymeantin(line, field, residues, first->first);
    const size_t mark = field.find('_');
    return first->first + (mark == std::string_view::npos ? std::string() : std::string(field.substr(mark)));
  }

  std::vector<int32_t> residues(int32_t line, std::string_view keyword) const {
    return lookup_.residues(keyword, file_.valueof(file_.lines[static_cast<size_t>(line)].resi));
  }

 private:
  static std::string key(std::string_view name, int32_t residue) { return uppercased(name) + '\n' + std::to_string(residue); }

  // A name that meant no atom must not come to mean one of the renamed atoms.
  void refusenewlymeant(int32_t line, std::string_view field, const std::vector<int32_t>& residues) const {
    const size_t mark = field.find('_');
    if (mark != std::string_view::npos && field.substr(mark, 2) != "_$") return;
    for (const int32_t r : residues) {
      if (!made(field.substr(0, mark), r)) continue;
      throw InputError(line + 1, "cannot rename: " + std::string(field) + " (line " + std::to_string(line + 1) +
                                     ") names no atom, but would name a renamed one");
    }
  }

  // Nor, in a residue where it meant none, come to mean one through its new name.
  void refusenewlymeantin(int32_t line, std::string_view field, const std::vector<int32_t>& residues, const std::string& name) const {
    if (residues.size() < 2) return;
    for (const int32_t r : residues) {
      if (lookup_.find(field, r) >= 0 || !made(name, r)) continue;
      throw InputError(line + 1, "cannot rename: " + std::string(field) + " (line " + std::to_string(line + 1) +
                                     ") names no atom in residue " + std::to_string(r) + ", but as " + name +
                                     " it would name one there");
    }
  }

  // Whether an atom of the residue has the name once renamed.
  bool made(std::string_view name, int32_t residue) const {
    if (made_.empty()) {
      for (size_t a = 0; a < file_.atoms.size(); ++a) made_.insert(key(names_[a], file_.atoms[a].residue));
    }
    return made_.contains(key(name, residue));
  }

  const KeepFile& file_;
  AtomLookup lookup_;
  std::span<const std::string> names_;
  mutable std::unordered_set<std::string> made_;  // new name, residue: filled when first asked
};

void refuseincludes(const KeepFile& file) {
  for (int32_t line = 0; line < file.listend; ++line) {
    if (file.lines[static_cast<size_t>(line)].kind != LineKind::include) continue;
    throw InputError(line + 1, "cannot rename: the included file (line " + std::to_string(line + 1) +
                                   ") may name atoms by the names they had");
  }
}

// The record's lines with each name replaced in place; nothing when a line would pass 80
// characters.
std::optional<std::vector<std::string>> inplace(const KeepFile& file, int32_t line,
                                                const std::vector<std::string>& tokens, bool& changed) {
  std::vector<std::string> lines;
  size_t field = 0;
  for (int32_t l = line; l <= file.lines[static_cast<size_t>(line)].recordend; ++l) {
    const std::string_view text = file.linetext(l);
    std::string made;
    size_t copied = 0;
    for (const std::string_view f : splitfields(meaningful(text))) {
      const auto at = static_cast<size_t>(f.data() - text.data());
      made.append(text.substr(copied, at - copied));
      made += tokens[field];
      changed = changed || tokens[field] != f;
      copied = at + f.size();
      ++field;
    }
    made.append(text.substr(copied));
    if (made.size() > kLongestLine && made.size() > text.size()) return std::nullopt;
    lines.push_back(std::move(made));
  }
  return lines;
}

bool israngesign(std::string_view field) { return field == ">" || field == "<"; }

// The residues a field is read in: a range's ends only where the range stands for atoms.
class FieldResidues {
 public:
  explicit FieldResidues(const std::vector<RangeUse>& uses) {
    for (const RangeUse& use : uses) ranges_[{use.line, use.range.field}] = &use.residues;
  }

  const std::vector<int32_t>& of(int32_t line, const std::vector<std::string_view>& fields, size_t f,
                                 const std::vector<int32_t>& instruction) const {
    for (const size_t sign : {f + 1, f - 1}) {
      if (sign >= fields.size() || !israngesign(fields[sign])) continue;
      const auto found = ranges_.find({line, sign});
      if (found != ranges_.end()) return *found->second;
    }
    return instruction;
  }

 private:
  std::map<std::pair<int32_t, size_t>, const std::vector<int32_t>*> ranges_;
};

}  // namespace

Rewrites renamerecords(const KeepFile& file, const std::vector<RangeUse>& uses, std::span<const int32_t> written,
                       std::span<const std::string> names) {
  refuseincludes(file);
  const Translator translator(file, names);
  const FieldResidues fieldresidues(uses);
  const RangeReplacements ranges = replacedranges(file, uses, written, names);
  const std::map<size_t, RangeReplacement> none;
  Rewrites rewrites;
  for (int32_t line = 0; line < file.listend; ++line) {
    if (!namesatoms(file, line)) continue;
    const auto fields = recordfields(file, line);
    const std::vector<int32_t> residues = translator.residues(line, fields.front());
    const auto replaced = ranges.find(line);
    const auto tokens = withranges(fields, replaced == ranges.end() ? none : replaced->second,
                                   [&](size_t f, std::string_view text) {
                                     if (!maybename(file, line, f, text)) return std::string(text);
                                     return translator.translate(line, text, fieldresidues.of(line, fields, f, residues));
                                   });
    bool changed = false;
    std::optional<std::vector<std::string>> lines;
    if (replaced == ranges.end()) lines = inplace(file, line, tokens, changed);
    if (!lines) {
      rewrites[line] = wraprecord(tokens, recordcomment(file, line));
    } else if (changed) {
      rewrites[line] = std::move(*lines);
    }
  }
  return rewrites;
}
