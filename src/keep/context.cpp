// Context lines: which PART, RESI and AFIX lines are in force, and copies of them written
// where a moved unit needs them.
#include "keep/context.hpp"

#include "keep/fields.hpp"
#include "keep/linewriter.hpp"

namespace {

constexpr const char* kNoPart = "PART 0";
constexpr const char* kNoResidue = "RESI 0";
constexpr const char* kNoAfix = "AFIX 0";

}  // namespace

ContextSetters contextat(const KeepFile& file, int32_t line) {
  if (line >= static_cast<int32_t>(file.lines.size())) return contextafter(file, line - 1);
  const KeepLine& l = file.lines[static_cast<size_t>(line)];
  return {l.part, l.resi, l.afix};
}

ContextSetters contextafter(const KeepFile& file, int32_t line) {
  if (line < 0) return {};
  if (line + 1 < static_cast<int32_t>(file.lines.size())) return contextat(file, line + 1);
  ContextSetters setters = contextat(file, line);
  if (file.lines[static_cast<size_t>(line)].kind == LineKind::instruction) {
    const std::string_view key = file.keyword(line);
    if (key == "PART") setters.part = line;
    if (key == "RESI") setters.resi = line;
    if (key == "AFIX") setters.afix = line;
  }
  return setters;
}

WrittenContext::WrittenContext(const KeepFile& file, const ContextSetters& inforce) : file_(file) {
  follow(inforce);
}

// Each line's meaning is worked out once and kept as a number: the same number, the same
// meaning. A line a unit needs is asked for again at every unit that moves.
int32_t WrittenContext::meaning(int32_t setter, const char* none) {
  if (setter == kNoSetter) {
    for (const auto& [text, id] : nones_) {
      if (text == none) return id;
    }
    nones_.emplace_back(none, intern(none));
    return nones_.back().second;
  }
  if (meaningof_.empty()) meaningof_.assign(file_.lines.size(), -1);
  int32_t& known = meaningof_[static_cast<size_t>(setter)];
  if (known >= 0) return known;
  std::string joined;
  for (const std::string_view field : splitfields(meaningful(file_.linetext(setter)))) {
    if (!joined.empty()) joined += ' ';
    joined += uppercased(field);
  }
  known = intern(joined);
  return known;
}

int32_t WrittenContext::intern(const std::string& text) {
  return ids_.try_emplace(text, static_cast<int32_t>(ids_.size())).first->second;
}

void WrittenContext::follow(const ContextSetters& inforce) {
  part_ = meaning(inforce.part, kNoPart);
  resi_ = meaning(inforce.resi, kNoResidue);
  afix_ = meaning(inforce.afix, kNoAfix);
  afixopen_ = file_.valueof(inforce.afix) != 0;
}

void WrittenContext::residuewritten(int32_t resi) { resi_ = meaning(resi, kNoResidue); }

void WrittenContext::restoreone(int32_t setter, const char* none, int32_t& written, KeptText& out) {
  const int32_t wanted = meaning(setter, none);
  if (wanted == written) return;
  if (setter == kNoSetter) {
    appendmade(file_, none, out);
  } else {
    appendrecord(file_, setter, out);
  }
  written = wanted;
}

void WrittenContext::restore(const ContextSetters& wanted, KeptText& out, bool afixtoo) {
  // A group left open is closed before anything else, as one closes it by hand; a group
  // that the unit stands in opens after its residue and part.
  const bool opens = file_.valueof(wanted.afix) != 0;
  if (afixtoo && !opens) restoreafix(wanted.afix, out);
  restoreone(wanted.resi, kNoResidue, resi_, out);
  restoreone(wanted.part, kNoPart, part_, out);
  if (afixtoo && opens) restoreafix(wanted.afix, out);
}

void WrittenContext::restoreafix(int32_t setter, KeptText& out) {
  restoreone(setter, kNoAfix, afix_, out);
  afixopen_ = file_.valueof(setter) != 0;
}

void WrittenContext::closeafix(int32_t inforce, KeptText& out) {
  // A group that the input itself leaves open here stays open, as it was.
  if (!afixopen_ || afix_ == meaning(inforce, kNoAfix)) return;
  const bool closing = inforce != kNoSetter && file_.valueof(inforce) == 0;
  restoreone(closing ? inforce : kNoSetter, kNoAfix, afix_, out);
  afixopen_ = false;
}
