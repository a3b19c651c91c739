// A riding hydrogen's parent is the atom its AFIX group rides on; other hydrogens take the
// order's parent. Elements are spelt as the file's names spell them.
#include "keep/renaming.hpp"

#include <algorithm>
#include <map>
#include <string_view>

#include "keep/fields.hpp"
#include "keep/keepkeywords.hpp"
#include "model/inputerror.hpp"
#include "names/likenaming.hpp"
#include "names/naming.hpp"
#include "names/spelling.hpp"

namespace {

// Builds one naming record per written atom, runs the naming rules on them and spreads the
// resulting names back over the file's atoms. Both entry points take the same path: spellings,
// then records, then a callable that applies the rules inside a shared step, which turns a refusal
// into an error with a line number. Two numberings meet here, the index in the file and the place
// in written order, and parents and refusals are translated between them. An SFAC number outside
// the element table counts as X throughout.
std::string_view symbolof(const KeepFile& file, const KeepAtom& atom) {
  if (atom.sfac < 1 || atom.sfac > static_cast<int32_t>(file.elements.size())) return "X";
  return file.elements[static_cast<size_t>(atom.sfac - 1)];
}

// By SFAC number from 1 (0 for an unknown one): the element as the new names spell it.
std::vector<std::string> spellings(const KeepFile& file, std::span<const int32_t> written) {
  // Only written atoms are gathered, so names of Q-peaks have no say in how an element is spelt.
  std::vector<SpelledAtom> spelled;
  spelled.reserve(written.size());
  for (const int32_t a : written) {
    const KeepAtom& atom = file.atoms[static_cast<size_t>(a)];
    spelled.push_back({symbolof(file, atom), atom.name});
  }
  const auto spellingof = elementspellings(spelled);
  std::vector<std::string> spelt;
  // The bound is inclusive so that an SFAC number indexes the result directly: three elements give
  // four entries, with entry 0 for the unknown. An element that the map lacks is spelt X as well.
  for (int32_t sfac = 0; sfac <= static_cast<int32_t>(file.elements.size()); ++sfac) {
    const auto found = spellingof.find(uppercased(sfac == 0 ? "X" : file.elements[static_cast<size_t>(sfac - 1)]));
    spelt.push_back(found == spellingof.end() ? "X" : found->second);
  }
  return spelt;
}

// The atom an AFIX group's hydrogen rides on: the last atom other than hydrogen before it.
int32_t pivot(const KeepFile& file, int32_t a) {
  // Skipping hydrogens lets all those of one group find the same atom: with C1, H1A, H1B at 4, 5,
  // 6, the search from 6 passes 5 and returns 4.
  for (int32_t b = a - 1; b >= 0; --b) {
    const KeepAtom& atom = file.atoms[static_cast<size_t>(b)];
    if (!atom.qpeak && !atom.hydrogen) return b;
  }
  return -1;
}

// AFIX takes precedence over the order's parent, which serves only when the hydrogen has no AFIX
// or no suitable atom stands before it.
int32_t parentof(const KeepFile& file, int32_t a, std::span<const int32_t> parent) {
  const KeepAtom& atom = file.atoms[static_cast<size_t>(a)];
  if (!atom.hydrogen) return -1;
  if (atom.afix != 0) {
    const int32_t rides = pivot(file, a);
    if (rides >= 0) return rides;
  }
  return parent[static_cast<size_t>(a)];
}

// `spelt`: the elements' spellings by SFAC number, which the atoms' views point into.
std::vector<NamingAtom> namingatoms(const KeepFile& file, const OrderModel& model, const DisorderSites& sites,
                                    std::span<const int32_t> written, std::span<const int32_t> parent,
                                    const std::vector<std::string>& spelt) {
  // The inverse of `written`: for {5, 2}, place[5] is 0 and place[2] is 1. Atoms that are not
  // written keep -1.
  std::vector<int32_t> place(file.atoms.size(), -1);
  for (size_t p = 0; p < written.size(); ++p) place[static_cast<size_t>(written[p])] = static_cast<int32_t>(p);
  std::vector<NamingAtom> atoms;
  atoms.reserve(written.size());
  for (const int32_t a : written) {
    const KeepAtom& atom = file.atoms[static_cast<size_t>(a)];
    // Used below as an index without a check, so every written atom must have an entry in the
    // model.
    const int32_t m = model.indexof[static_cast<size_t>(a)];
    const int32_t up = parentof(file, a, parent);
    NamingAtom made;
    const bool known = atom.sfac >= 1 && atom.sfac <= static_cast<int32_t>(file.elements.size());
    made.element = spelt[static_cast<size_t>(known ? atom.sfac : 0)];
    made.hydrogen = atom.hydrogen;
    made.name = atom.key;
    made.residue = atom.residue;
    // Neighbours in written order mostly share a residue, so the class is looked up only where the
    // residue changes. A residue without a class leaves the field at its default.
    if (!atoms.empty() && atoms.back().residue == atom.residue) {
      made.residueclass = atoms.back().residueclass;
    } else {
      const auto residueclass = file.residueclass.find(atom.residue);
      if (residueclass != file.residueclass.end()) made.residueclass = residueclass->second;
    }
    made.part = atom.part;
    made.site = sites.siteof[static_cast<size_t>(m)];
    made.position = model.atoms[static_cast<size_t>(m)].position;
    // The rules see only the written atoms, so the parent is given as a place among them, not as a
    // file index.
    made.parent = up < 0 ? -1 : place[static_cast<size_t>(up)];
    atoms.push_back(std::move(made));
  }
  return atoms;
}

// A name the reader would take for an instruction keyword (keywords hold no digit).
bool readsasinstruction(const std::string& name) {
  // Only the first four characters count: ANIS1 is looked up as ANIS, its digit being out of
  // reach, while C1 is cleared by its digit.
  const std::string_view first = std::string_view(name).substr(0, 4);
  if (std::any_of(first.begin(), first.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  std::string key = uppercased(first);
  // Shorter names are padded with blanks to the four characters the lookup is given.
  key.resize(4, ' ');
  return iskeyword(key);
}

// The names made, checked and laid out by file atom; a refusal of the rules names the atom's line.
template <class Rules>
Renaming renamed(const KeepFile& file, std::span<const int32_t> written, bool tabled, Rules rules) {
  Naming naming;
  try {
    naming = rules();
  } catch (const NamingRefused& refused) {
    // The refusal counts in written order, so `written` leads back to the file atom. Lines are
    // held from 0 and reported from 1.
    const KeepAtom& atom = file.atoms[static_cast<size_t>(written[static_cast<size_t>(refused.atom)])];
    throw InputError(atom.line + 1, "cannot rename: " + refused.what);
  }
  Renaming renaming;
  renaming.names.resize(file.atoms.size());
  for (size_t a = 0; a < file.atoms.size(); ++a) {
    if (file.atoms[a].qpeak) renaming.names[a] = file.atoms[a].name;  // a Q-peak keeps its name
  }
  for (size_t p = 0; p < written.size(); ++p) {
    const KeepAtom& atom = file.atoms[static_cast<size_t>(written[p])];
    std::string& name = naming.names[p];
    if (readsasinstruction(name)) {
      throw InputError(atom.line + 1, "cannot rename: " + atom.name + " would be " + name + ", which reads as an instruction");
    }
    // The table takes its copy here, because the next statement moves the string away.
    if (tabled) renaming.table.push_back({atom.residue, atom.name, name});
    renaming.names[static_cast<size_t>(written[p])] = std::move(name);
  }
  renaming.notes = std::move(naming.notes);
  return renaming;
}

// The highest number the reference's names of each element (upper-cased) carry.
std::map<std::string, int32_t, std::less<>> highestnumbers(const KeepFile& ref) {
  std::map<std::string, int32_t, std::less<>> highest;
  for (const KeepAtom& atom : ref.atoms) {
    if (atom.qpeak || atom.hydrogen) continue;
    // A new element starts at 0, and the upper-cased key joins spellings that differ only in case.
    // Carbons numbered 1, 12 and 7 leave 12.
    int32_t& most = highest[uppercased(symbolof(ref, atom))];
    most = std::max(most, namenumber(atom.name));
  }
  return highest;
}

}  // namespace

Renaming renameatoms(const KeepFile& file, const OrderModel& model, const DisorderSites& sites,
                     std::span<const int32_t> written, std::span<const int32_t> parent, bool tabled) {
  // Must outlive the call to the rules, since the records hold views into these strings.
  const std::vector<std::string> spelt = spellings(file, written);
  const std::vector<NamingAtom> atoms = namingatoms(file, model, sites, written, parent, spelt);
  // The rules run inside the callable so that their refusal is thrown within the `try` of
  // `renamed`.
  return renamed(file, written, tabled, [&] { return nameatoms(atoms); });
}

Renaming renamelike(const KeepFile& file, const OrderModel& model, const DisorderSites& sites,
                    std::span<const int32_t> written, std::span<const int32_t> parent, const KeepFile& ref,
                    std::span<const int32_t> refatom, bool tabled) {
  const std::vector<std::string> spelt = spellings(file, written);
  const std::vector<NamingAtom> atoms = namingatoms(file, model, sites, written, parent, spelt);
  std::vector<std::string_view> given;
  given.reserve(written.size());
  for (const int32_t a : written) {
    const int32_t r = refatom[static_cast<size_t>(a)];
    // Kept parallel to `written`, with an empty view for an unmatched atom. The views point into
    // `ref`, which has to stay unchanged until the names are made.
    given.push_back(r < 0 ? std::string_view() : std::string_view(ref.atoms[static_cast<size_t>(r)].name));
  }
  const LikeNames like{given, highestnumbers(ref)};
  return renamed(file, written, tabled, [&] { return namelike(atoms, like); });
}
