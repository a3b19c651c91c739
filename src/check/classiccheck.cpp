// The classic reader reads on past HKLF up to END, takes every line that is no instruction
// for an atom and skips whatever follows a "=": on some files it takes text for atoms or
// passes an atom by. Those files are refused rather than written with made-up atoms.
#include "check/classiccheck.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "model/blocks.hpp"
#include "model/inputerror.hpp"

namespace {

constexpr int32_t kNoMore = std::numeric_limits<int32_t>::max();
// Columns 5 to 84 of a line hold the card in which the classic reader looks for "=".
constexpr size_t kCardStart = 4;
constexpr size_t kCardLength = 80;

bool sameatom(const KeepAtom& atom, int32_t position) {
  const auto p = static_cast<size_t>(position);
  const std::string_view name = std::string_view(atom.name).substr(0, kNameLength);
  return nametext(cha.aname[p]) == name && par.isfac[p] == atom.sfac &&
         std::bit_cast<uint32_t>(par.x[p]) == std::bit_cast<uint32_t>(atom.x) &&
         std::bit_cast<uint32_t>(par.y[p]) == std::bit_cast<uint32_t>(atom.y) &&
         std::bit_cast<uint32_t>(par.z[p]) == std::bit_cast<uint32_t>(atom.z);
}

[[noreturn]] void takenfornothing(const KeepFile& file, int32_t line) {
  const auto index = static_cast<size_t>(line - 1);
  std::string why;
  if (line - 1 >= file.listend) {
    why = " (it stands after HKLF, and the classic format reads on up to END)";
  } else if (file.lines[index].kind == LineKind::fragment) {
    why = " (it stands between FRAG and FEND)";
  }
  throw InputError(line, "the classic format would take this line for an atom" + why);
}

[[noreturn]] void passedby(const KeepFile& file, const KeepAtom& atom) {
  std::string why;
  if (atom.line > 0) {
    const std::string_view before = file.linetext(atom.line - 1);
    const std::string_view card = before.size() > kCardStart ? before.substr(kCardStart, kCardLength) : "";
    if (card.find('=') != std::string_view::npos) {
      why = " (the line before it holds \"=\", and the classic format skips the line after such a line)";
    }
  }
  throw InputError(atom.line + 1, "the classic format would not read the atom " + atom.name + " on this line" + why);
}

}  // namespace

void checkclassicreading(const KeepFile& file, std::span<const int32_t> atomlines) {
  size_t keep = 0;
  size_t classic = 0;
  while (keep < file.atoms.size() || classic < atomlines.size()) {
    const int32_t keepline = keep < file.atoms.size() ? file.atoms[keep].line + 1 : kNoMore;
    const int32_t classicline = classic < atomlines.size() ? atomlines[classic] : kNoMore;
    if (classicline < keepline) takenfornothing(file, classicline);
    if (keepline < classicline) passedby(file, file.atoms[keep]);
    const KeepAtom& atom = file.atoms[keep];
    if (!sameatom(atom, static_cast<int32_t>(classic) + 1)) {
      throw InputError(keepline, "the classic format would read the atom " + atom.name +
                                     " on this line with other numbers");
    }
    ++keep;
    ++classic;
  }
}
