// Reading, deciding the order from the model, placing the units, writing the ranges again.
#include "keep/keepsort.hpp"

#include <algorithm>
#include <map>

#include "keep/atomlookup.hpp"
#include "order/disorder.hpp"
#include "keep/fields.hpp"
#include "keep/keepreader.hpp"
#include "keep/keepwriter.hpp"
#include "keep/likeorder.hpp"
#include "keep/ordermodel.hpp"
#include "keep/rangerewrite.hpp"
#include "keep/startfates.hpp"
#include "keep/renamerecords.hpp"
#include "keep/ranges.hpp"
#include "keep/remarks.hpp"
#include "keep/samepairs.hpp"
#include "keep/unitorder.hpp"
#include "keep/units.hpp"
#include "model/groups.hpp"
#include "order/walk.hpp"

namespace {

// The atoms a bare name means, the lowest residue first.
std::vector<int32_t> atomsnamed(const KeepFile& file, const std::string& name) {
  // Both sides compare upper-cased, so "c1" finds C1. Q-peaks stay out here, which is why
  // startatoms has to ask isqpeak separately when nothing is found.
  const std::string key = uppercased(name);
  std::vector<int32_t> found;
  for (size_t a = 0; a < file.atoms.size(); ++a) {
    if (!file.atoms[a].qpeak && file.atoms[a].key == key) found.push_back(static_cast<int32_t>(a));
  }
  // The atoms were collected in file order and the sort is stable, so atoms of one residue that
  // share the name keep that order. The callers rely on front() being the first such atom of the
  // lowest residue.
  std::stable_sort(found.begin(), found.end(), [&](int32_t x, int32_t y) {
    return file.atoms[static_cast<size_t>(x)].residue < file.atoms[static_cast<size_t>(y)].residue;
  });
  return found;
}

// `found` must not be empty and must come sorted from atomsnamed, since its front is reported as
// the atom taken. C1 in residues 1 and 2 gives "C1 stands in residues 1, 2; taken in residue 1
// (name one as C1_n)". A residue that holds the name twice is listed twice.
std::string severalresidues(const KeepFile& file, const std::string& name, const std::vector<int32_t>& found) {
  std::string residues;
  for (const int32_t a : found) {
    residues += (residues.empty() ? "" : ", ") + std::to_string(file.atoms[static_cast<size_t>(a)].residue);
  }
  const KeepAtom& first = file.atoms[static_cast<size_t>(found.front())];
  return name + " stands in residues " + residues + "; taken in residue " + std::to_string(first.residue) +
         " (name one as " + first.name + "_n)";
}

// The start atoms that could be resolved, in the order they were asked for, and a warning for each
// name that was dropped or ambiguous.
struct Starts {
  std::vector<NamedStart> named;
  std::vector<Warning> warnings;
  // File atom indices, not model indices: they go through inmodel before the walk can use them.
  std::vector<int32_t> fileatoms() const {
    std::vector<int32_t> atoms;
    for (const NamedStart& start : named) atoms.push_back(start.fileatom);
    return atoms;
  }
};

// Tells a name that belongs only to a Q-peak from one that no atom has, so that startatoms can
// give the fitting warning.
bool isqpeak(const KeepFile& file, const std::string& name) {
  const std::string key = uppercased(name);
  return std::any_of(file.atoms.begin(), file.atoms.end(), [&](const KeepAtom& a) { return a.qpeak && a.key == key; });
}

// Resolves each name to at most one file atom. A name that fails leaves a warning and the others
// still count, so a mistyped start atom never stops the sort.
Starts startatoms(const KeepFile& file, const AtomLookup& lookup, const std::vector<std::string>& names) {
  Starts starts;
  for (const std::string& name : names) {
    // "NAME_n" names the atom in residue n, unless the file has an atom of that very name.
    std::vector<int32_t> found = atomsnamed(file, name);
    // The suffixed reading is kept aside and used only when no atom bears the whole text as its
    // name; a name without "_" skips the look-up.
    const int32_t suffixed = name.find('_') != std::string::npos ? lookup.find(name, 0) : -1;
    if (found.empty() && suffixed >= 0) found.push_back(suffixed);
    // The model holds no Q-peak.
    if ((found.empty() && isqpeak(file, name)) || (!found.empty() && file.atoms[static_cast<size_t>(found.front())].qpeak)) {
      starts.warnings.push_back({0, "start atom " + name + " is a Q-peak, which the sort passes over"});
      continue;
    }
    if (found.empty()) {
      starts.warnings.push_back({0, "no atom is named " + name});
      continue;
    }
    // An ambiguous name is still used: the warning says which atom was taken, and the entry below
    // takes that same front atom.
    if (found.size() > 1) starts.warnings.push_back({0, severalresidues(file, name, found)});
    starts.named.push_back({name, found.front()});
  }
  return starts;
}

// What the names of the instructions and of the start atoms resolve to. The look-up by name
// is gone before the model is built, so that its memory serves the sort.
struct Resolved {
  std::vector<RangeUse> ranges;
  UnitSplit split;
  Starts starts;
  // A negative entry means that no SAME gives this atom a counterpart; pairedinmodel tests for
  // that.
  std::vector<int32_t> counterparts;  // by file atom: what a SAME names in its place
};

// The ranges come first because findunits needs them to split the file into units. The results
// must not refer to `lookup`, which ends with this function.
Resolved resolvenames(const KeepFile& file, const std::vector<std::string>& starts) {
  const AtomLookup lookup(file);
  Resolved names;
  names.ranges = rangeuses(file, lookup);
  names.split = findunits(file, lookup, names.ranges);
  names.starts = startatoms(file, lookup, starts);
  names.counterparts = samecounterparts(file, lookup);
  return names;
}

// By model atom: the model atom a SAME pairs it with; empty when it pairs none.
std::vector<int32_t> pairedinmodel(const OrderModel& model, const std::vector<int32_t>& counterparts) {
  if (std::all_of(counterparts.begin(), counterparts.end(), [](int32_t a) { return a < 0; })) return {};
  std::vector<int32_t> paired(model.atoms.size(), -1);
  for (size_t a = 0; a < model.atoms.size(); ++a) {
    // Counterparts are indexed by file atom and the walk counts in model atoms, so both ends are
    // translated: the atom through fileatom, its partner through indexof.
    const int32_t other = counterparts[static_cast<size_t>(model.atoms[a].fileatom)];
    if (other >= 0) paired[a] = model.indexof[static_cast<size_t>(other)];
  }
  return paired;
}

// Translates file atoms to model atoms one for one, keeping the order, so the start atoms reach
// the walk in the order the caller gave them.
std::vector<int32_t> inmodel(const OrderModel& model, const std::vector<int32_t>& fileatoms) {
  std::vector<int32_t> atoms;
  for (const int32_t a : fileatoms) atoms.push_back(model.indexof[static_cast<size_t>(a)]);
  return atoms;
}

// The atoms other than hydrogen of every unit that holds several, in the unit's order.
std::vector<std::vector<int32_t>> heldgroups(const KeepFile& file, const UnitSplit& split, const OrderModel& model) {
  // Q-peaks and hydrogens answer -1 in place of a unit number, so that they join no group. A
  // methyl carbon with its three hydrogens therefore counts as one atom and is dropped by the size
  // test below.
  const Groups ofunit = Groups::gather(split.units.size(), file.atoms.size(), [&](int32_t a) {
    const KeepAtom& atom = file.atoms[static_cast<size_t>(a)];
    return atom.qpeak || atom.hydrogen ? -1 : split.unitofatom[static_cast<size_t>(a)];
  });
  std::vector<std::vector<int32_t>> held;
  for (size_t u = 0; u < ofunit.size(); ++u) {
    if (ofunit[u].size() < 2) continue;
    held.emplace_back();
    for (const int32_t a : ofunit[u]) held.back().push_back(model.indexof[static_cast<size_t>(a)]);
  }
  return held;
}

// By file atom: its place in the walk (from 1), and a hydrogen's parent.
struct Placed {
  // 0 for an atom the walk does not place, a Q-peak for one; places count from 1 so that 0 stays
  // free for this.
  std::vector<int32_t> rank;
  // Also a file atom index, -1 for an atom without a parent.
  std::vector<int32_t> parent;
};

// Turns the walk's model indices into file indices, which orderunits and the renaming work with.
Placed placed(const KeepFile& file, const OrderModel& model, const Walk& walk) {
  Placed result{std::vector<int32_t>(file.atoms.size(), 0), std::vector<int32_t>(file.atoms.size(), -1)};
  int32_t next = 1;
  // If model atoms 0, 1, 2 are file atoms 0, 1, 3 and the walk's order is 2, 0, 1, then file atom
  // 3 gets rank 1, file atom 0 rank 2 and file atom 1 rank 3. File atom 2, not in the model, keeps
  // 0.
  for (const int32_t a : walk.order) result.rank[static_cast<size_t>(model.atoms[static_cast<size_t>(a)].fileatom)] = next++;
  for (size_t a = 0; a < model.atoms.size(); ++a) {
    const int32_t parent = walk.parent[a];
    if (parent >= 0) {
      result.parent[static_cast<size_t>(model.atoms[a].fileatom)] = model.atoms[static_cast<size_t>(parent)].fileatom;
    }
  }
  return result;
}

// "CL" and "cl" both become "Cl". A number outside the SFAC list gives an empty symbol rather than
// an error, as the atom line may carry any number.
std::string elementsymbol(const KeepFile& file, int32_t sfac) {
  if (sfac < 1 || sfac > static_cast<int32_t>(file.elements.size())) return "";
  std::string symbol = file.elements[static_cast<size_t>(sfac - 1)];
  for (size_t i = 0; i < symbol.size(); ++i) {
    // toupper and tolower are undefined for negative values, which a plain char above 127 can be.
    const auto c = static_cast<unsigned char>(symbol[i]);
    symbol[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
  }
  return symbol;
}

// Names the reason or record at `line` for the description. An atom line needs no keyword: it can
// hold a unit together only through its displacement value. Other lines give their keyword with
// any suffix, upper-cased.
std::string heldwhat(const KeepFile& file, int32_t line) {
  if (file.atomat[static_cast<size_t>(line)] >= 0) return "U tied to the atom before";
  const auto fields = splitfields(meaningful(file.linetext(line)));
  std::string what = fields.empty() ? std::string() : uppercased(fields.front());
  const std::string_view key = file.keyword(line);
  // For these keywords the number is what tells one line from another, so "afix 66" becomes "AFIX
  // 66"; for the rest the keyword alone is given.
  if ((key == "AFIX" || key == "ANIS" || key == "HFIX") && fields.size() > 1) what.append(" ").append(fields[1]);
  return what;
}

// Builds the structure description that accompanies the sorted text. The constructor fills in
// atoms and bonds, told and matched add what was rewritten, moved or matched, and take adds
// fragments and held units and hands the result over. Atoms are described by their own index,
// which skips Q-peaks, and index_ and fileof_ translate between it and the file's. Since take
// moves the result out, it has to be the last call. The file, the model and the names are only
// referred to and must outlive the object.
class Description {
 public:
  Description(const KeepFile& file, const OrderModel& model, std::span<const std::string> names)
      : file_(file), model_(model), names_(names), index_(file.atoms.size(), -1) {
    // Has to precede the loop over the atoms, because atomof reads symbols_.
    for (int32_t sfac = 1; sfac <= static_cast<int32_t>(file.elements.size()); ++sfac) symbols_.push_back(elementsymbol(file, sfac));
    structure_.atoms.reserve(model.atoms.size());
    // The partner lists hold a bond once from each end, hence half their length.
    structure_.bonds.reserve(model.bonds.partner.size() / 2);
    for (size_t a = 0; a < file.atoms.size(); ++a) {
      // A Q-peak keeps index -1, so later atoms move up: with file atom 1 a Q-peak, file atom 2 is
      // described as atom 1.
      if (file.atoms[a].qpeak) continue;
      index_[a] = static_cast<int32_t>(structure_.atoms.size());
      fileof_.push_back(static_cast<int32_t>(a));
      structure_.atoms.push_back(atomof(static_cast<int32_t>(a)));
    }
    for (int32_t a = 0; a < model.bonds.size(); ++a) {
      for (int32_t e = model.bonds.start[static_cast<size_t>(a)]; e < model.bonds.start[static_cast<size_t>(a) + 1]; ++e) {
        // Takes a bond only from its lower end: the bond between 3 and 7 is added at atom 3 and
        // passed over at atom 7.
        if (model.bonds.partner[static_cast<size_t>(e)] > a) structure_.bonds.push_back(bondof(a, e));
      }
    }
  }

  // What was written besides the atoms in their new order: instructions written again, and
  // remarks that now stand by other lines than before.
  void told(const std::vector<RewriteNote>& notes, const Rewrites& rewrites, const UnitSplit& split,
            const std::vector<int32_t>& order) {
    // Line numbers are counted from 0 inside and from 1 in the description. Each note needs its
    // line in `rewrites`, from which the new text is taken.
    for (const RewriteNote& note : notes) {
      RewrittenRecord record{note.line + 1, heldwhat(file_, note.line), {}, rewrites.at(note.line)};
      for (const auto& range : note.ranges) record.ranges.push_back({range.text, range.together});
      structure_.rewritten.push_back(std::move(record));
    }
    for (const MovedRemark& remark : movedremarks(file_, split, order, placeremarks(file_, split, order))) {
      const int32_t line = remark.line;
      // A moved remark is either a REM instruction or a comment line, and the kind tells which.
      const bool rem = file_.lines[static_cast<size_t>(line)].kind == LineKind::instruction;
      structure_.moved.push_back({line + 1, rem, firstatom(split.units[static_cast<size_t>(remark.unit)])});
    }
  }

  // Each molecule and the reference molecule it matched, in written order.
  void matched(const LikeOrder& like, const KeepFile& ref, const std::vector<int32_t>& written) {
    // By file atom: its place among the written atoms, the common measure for sorting here.
    std::vector<int32_t> position(file_.atoms.size(), 0);
    for (size_t p = 0; p < written.size(); ++p) position[static_cast<size_t>(written[p])] = static_cast<int32_t>(p);
    const auto bywritten = [&](int32_t x, int32_t y) { return position[static_cast<size_t>(x)] < position[static_cast<size_t>(y)]; };
    std::vector<std::vector<int32_t>> atoms;  // of each molecule, in written order
    for (const LikeFragment& fragment : like.fragments) {
      atoms.push_back(fragment.atoms);
      // Sorts a copy, as `like` is const and its own atom order stays as the matching left it.
      std::sort(atoms.back().begin(), atoms.back().end(), bywritten);
    }
    std::vector<size_t> order(like.fragments.size());
    for (size_t f = 0; f < order.size(); ++f) order[f] = f;
    // Molecules are ordered by their earliest written atom. That is front() only because each list
    // was sorted just before, and it requires that no fragment is empty.
    std::sort(order.begin(), order.end(), [&](size_t x, size_t y) { return bywritten(atoms[x].front(), atoms[y].front()); });
    for (const size_t f : order) {
      const LikeFragment& fragment = like.fragments[f];
      MatchedMolecule molecule;
      for (const int32_t a : atoms[f]) molecule.atoms.push_back(index_[static_cast<size_t>(a)]);
      for (const int32_t a : fragment.unmatched) molecule.unmatched.push_back(index_[static_cast<size_t>(a)]);
      // These entries are already description indices while bywritten expects file atoms, so each
      // is translated back for the comparison.
      std::sort(molecule.unmatched.begin(), molecule.unmatched.end(),
                [&](int32_t x, int32_t y) { return bywritten(fileatomof(x), fileatomof(y)); });
      // A negative `ref` means that no reference molecule was matched; the reference fields then
      // keep their defaults.
      if (fragment.ref >= 0) {
        const KeepAtom& start = ref.atoms[static_cast<size_t>(fragment.refatom)];
        molecule.reference = fragment.ref + 1;
        // The start atom is named as an instruction would name it: C1 in residue 0 stays "C1", in
        // residue 2 it becomes "C1_2".
        molecule.refstart = start.residue == 0 ? start.name : start.name + "_" + std::to_string(start.residue);
        molecule.rmsd = fragment.rmsd;
        molecule.inverted = fragment.inverted;
      }
      structure_.matched.push_back(std::move(molecule));
    }
  }

  // `fromfirst`: each fragment starts where it is first written (the order is not the walk's).
  SortedStructure take(const Walk& walk, const std::vector<int32_t>& written, const UnitSplit& split, bool fromfirst) {
    std::vector<int32_t> position(file_.atoms.size(), 0);
    for (size_t p = 0; p < written.size(); ++p) position[static_cast<size_t>(written[p])] = static_cast<int32_t>(p);
    // Each fragment's atoms in written order: one pass along the written atoms.
    std::vector<int32_t> fragmentof(file_.atoms.size(), -1);
    // The walk's fragments hold model atoms, whereas `written` holds file atoms, so membership is
    // noted by file atom.
    for (size_t f = 0; f < walk.fragments.size(); ++f) {
      for (const int32_t a : walk.fragments[f].atoms) {
        fragmentof[static_cast<size_t>(model_.atoms[static_cast<size_t>(a)].fileatom)] = static_cast<int32_t>(f);
      }
    }
    std::vector<StructureFragment> fragments(walk.fragments.size());
    for (const int32_t a : written) {
      const int32_t f = fragmentof[static_cast<size_t>(a)];
      if (f >= 0) fragments[static_cast<size_t>(f)].atoms.push_back(index_[static_cast<size_t>(a)]);
    }
    for (size_t f = 0; f < fragments.size(); ++f) {
      StructureFragment& fragment = fragments[f];
      if (fragment.atoms.empty()) continue;  // every atom the walk places is written
      const WalkedFragment& walked = walk.fragments[f];
      // In a reference's order the walk's first atom may stand anywhere in its fragment, so the
      // first written atom other than hydrogen serves as start instead.
      fragment.start = fromfirst ? firstheavy(fragment.atoms)
                                 : index_[static_cast<size_t>(model_.atoms[static_cast<size_t>(walked.atoms.front())].fileatom)];
      fragment.polymer = std::any_of(walked.atoms.begin(), walked.atoms.end(),
                                     [&](int32_t a) { return model_.atoms[static_cast<size_t>(a)].polymer; });
      // Needs fragment.start, so it must follow the assignment above.
      fragment.apart = apartatoms(fragment, position);
      structure_.fragments.push_back(std::move(fragment));
    }
    // The walk's fragment order need not be the written one, as units and a reference can shift
    // atoms; the start atoms' places decide.
    std::stable_sort(structure_.fragments.begin(), structure_.fragments.end(), [&](const auto& x, const auto& y) {
      return position[static_cast<size_t>(fileatomof(x.start))] < position[static_cast<size_t>(fileatomof(y.start))];
    });
    // Must run before the return, which empties structure_.
    held(split, written);
    // A member is not moved implicitly on return; without std::move the whole structure would be
    // copied.
    return std::move(structure_);
  }

 private:
  int32_t fileatomof(int32_t index) const { return fileof_[static_cast<size_t>(index)]; }

  // The first atom other than hydrogen of `atoms`, else the first.
  int32_t firstheavy(const std::vector<int32_t>& atoms) const {
    for (const int32_t a : atoms) {
      if (!structure_.atoms[static_cast<size_t>(a)].hydrogen) return a;
    }
    // Reached for a fragment of hydrogens alone; `atoms` must not be empty.
    return atoms.front();
  }

  // The atoms written outside the stretch that holds the fragment's start atom, by residue.
  std::vector<ApartAtoms> apartatoms(const StructureFragment& fragment, const std::vector<int32_t>& position) const {
    const auto at = [&](int32_t index) { return position[static_cast<size_t>(fileatomof(index))]; };
    // The start atom must be among fragment.atoms, otherwise this is one past the end and the
    // loops below would index out of range.
    const auto start = static_cast<size_t>(std::find(fragment.atoms.begin(), fragment.atoms.end(), fragment.start) - fragment.atoms.begin());
    // The stretch grows both ways from the start atom while written places follow without a gap.
    // With atoms at places 4, 5, 6, 9, 10 and the start at 5, it covers 4 to 6, and the atoms at 9
    // and 10 are apart.
    size_t first = start, last = start;
    while (first > 0 && at(fragment.atoms[first - 1]) + 1 == at(fragment.atoms[first])) --first;
    while (last + 1 < fragment.atoms.size() && at(fragment.atoms[last]) + 1 == at(fragment.atoms[last + 1])) ++last;
    // The map gives the residues in ascending order, and within one the atoms stay in written
    // order.
    std::map<int32_t, std::vector<int32_t>> byresidue;
    for (size_t i = 0; i < fragment.atoms.size(); ++i) {
      if (i < first || i > last) byresidue[structure_.atoms[static_cast<size_t>(fragment.atoms[i])].residue].push_back(fragment.atoms[i]);
    }
    std::vector<ApartAtoms> apart;
    for (auto& [residue, atoms] : byresidue) apart.push_back({residue, std::move(atoms)});
    return apart;
  }

  // The first atom of the unit, not a Q-peak.
  int32_t firstatom(const Unit& unit) const {
    // Both ends of the unit are included. Lines that start no atom record, continuations among
    // them, have -1 in atomat and are passed over.
    for (int32_t line = unit.first; line <= unit.last; ++line) {
      const int32_t a = file_.atomat[static_cast<size_t>(line)];
      if (a >= 0 && !file_.atoms[static_cast<size_t>(a)].qpeak) return index_[static_cast<size_t>(a)];
    }
    return -1;
  }

  // Only for atoms in the model, so never for a Q-peak: indexof is used as an index without a
  // test.
  StructureAtom atomof(int32_t a) const {
    const KeepAtom& atom = file_.atoms[static_cast<size_t>(a)];
    const OrderAtom& placed = model_.atoms[static_cast<size_t>(model_.indexof[static_cast<size_t>(a)])];
    StructureAtom made;
    // After a renaming the description shows the new names, as the written file does; without one
    // `names_` is empty and the atom's own name stands.
    made.name = names_.empty() ? atom.name : names_[static_cast<size_t>(a)];
    made.label = atom.residue == 0 ? made.name : made.name + "_" + std::to_string(atom.residue);
    const bool known = atom.sfac >= 1 && atom.sfac <= static_cast<int32_t>(symbols_.size());
    if (known) made.element = symbols_[static_cast<size_t>(atom.sfac - 1)];
    made.position = placed.position;
    made.part = atom.part;
    made.residue = atom.residue;
    made.hydrogen = atom.hydrogen;
    return made;
  }

  // The bond of a held at `entry` among its partners.
  StructureBond bondof(int32_t a, int32_t entry) const {
    // partner and bondlengths run in parallel, so one entry gives both the other atom and the
    // length.
    const int32_t b = model_.bonds.partner[static_cast<size_t>(entry)];
    const int32_t i = index_[static_cast<size_t>(model_.atoms[static_cast<size_t>(a)].fileatom)];
    const int32_t j = index_[static_cast<size_t>(model_.atoms[static_cast<size_t>(b)].fileatom)];
    // The lower index goes first, since the order of description indices need not be assumed to
    // follow the model's.
    return {std::min(i, j), std::max(i, j), model_.bondlengths[static_cast<size_t>(entry)]};
  }

  void held(const UnitSplit& split, const std::vector<int32_t>& written) {
    // Gathering along `written` lists each unit's atoms in their new order.
    const Groups ofunit = Groups::gather(split.units.size(), written,
                                         [&](int32_t a) { return split.unitofatom[static_cast<size_t>(a)]; });
    for (size_t u = 0; u < split.units.size(); ++u) {
      const int32_t line = split.heldby[u];
      const auto heavy = std::count_if(ofunit[u].begin(), ofunit[u].end(),
                                       [&](int32_t a) { return !file_.atoms[static_cast<size_t>(a)].hydrogen; });
      // Leaves out units that no line holds together and those with fewer than two atoms other
      // than hydrogen. The hydrogens of a listed unit are still included in its atoms.
      if (line < 0 || heavy < 2) continue;
      HeldUnit unit{line + 1, heldwhat(file_, line), {}};
      for (const int32_t a : ofunit[u]) unit.atoms.push_back(index_[static_cast<size_t>(a)]);
      structure_.held.push_back(std::move(unit));
    }
    std::sort(structure_.held.begin(), structure_.held.end(), [](const auto& x, const auto& y) { return x.line < y.line; });
  }

  const KeepFile& file_;
  const OrderModel& model_;
  std::span<const std::string> names_;  // by file atom: the name written (empty: its own)
  std::vector<int32_t> index_;   // by file atom: its index among the atoms described
  std::vector<int32_t> fileof_;  // the other way round
  std::vector<std::string> symbols_;  // by SFAC number from 1: the element as the description writes it
  SortedStructure structure_;
};

}  // namespace

// The temporary KeepFile lives until the inner call returns; `input` must stay valid as long,
// because the file refers to its bytes.
KeepResult keepsort(std::string_view input, const KeepChoices& choices) { return keepsort(readkeep(input), choices); }

// Names are resolved first, then the model is walked for an order, and orderunits turns the atoms'
// ranks into an order of whole units. Everything that depends on the new order follows: ranges,
// names, the text and the description. The input file itself is never changed.
KeepResult keepsort(const KeepFile& file, const KeepChoices& choices) {
  const Resolved names = resolvenames(file, choices.starts);
  const std::vector<RangeUse>& ranges = names.ranges;
  const UnitSplit& split = names.split;
  const Starts& starts = names.starts;
  const OrderModel model = ordermodel(file, choices.symmetry, choices.describe);
  const DisorderSites sites = disordersites(model);
  const Walk walk = walkstructure(model, sites,
                                  WalkChoices{inmodel(model, starts.fileatoms()), choices.inputorder, heldgroups(file, split, model),
                                              pairedinmodel(model, names.counterparts)});
  Placed place = placed(file, model, walk);
  LikeOrder like;
  if (choices.like != nullptr) {
    like = likeorder(file, model, sites, walk, *choices.like, choices.symmetry);
    // Only the rank is replaced by the reference's; the hydrogens' parents still come from the
    // walk.
    place.rank = like.rank;
  }
  const std::vector<int32_t> order = orderunits(file, split, place.rank, place.parent);
  const std::vector<int32_t> written = writtenatoms(file, split, order);
  KeepResult result;
  std::vector<RewriteNote> notes;
  // Ranges depend on which atoms now stand between their ends, so this needs the final written
  // order.
  Rewrites rewrites = rewriteranges(file, ranges, written, &notes);
  Renaming renaming;
  // A reference takes precedence over plain renaming. In both cases the rewrites made above are
  // replaced as a whole, as the records must now carry the new names, while the notes are kept for
  // the description.
  if (choices.like != nullptr) {
    renaming = renamelike(file, model, sites, written, place.parent, *choices.like, like.refatom, choices.tellnames);
    rewrites = renamerecords(file, ranges, written, renaming.names);
  } else if (choices.rename) {
    renaming = renameatoms(file, model, sites, written, place.parent, choices.tellnames);
    rewrites = renamerecords(file, ranges, written, renaming.names);
  }
  result.text = writekeep(file, split, order, rewrites, renaming.names);
  if (choices.describe) {
    Description description(file, model, renaming.names);
    // told and matched must come before take, which moves the structure out.
    description.told(notes, rewrites, split, order);
    if (choices.like != nullptr) description.matched(like, *choices.like, written);
    result.structure = description.take(walk, written, split, choices.like != nullptr);
  }
  result.atoms = static_cast<int32_t>(model.atoms.size());
  // The model holds the file's atoms without the Q-peaks, so the difference in size is their
  // number.
  result.qpeaks = static_cast<int32_t>(file.atoms.size() - model.atoms.size());
  result.warnings = split.warnings;
  result.warnings.insert(result.warnings.end(), starts.warnings.begin(), starts.warnings.end());
  // Tells what became of the start atoms, so it needs the finished walk and the names as the
  // caller gave them.
  const std::vector<Warning> fates = startfates(file, model, walk, starts.named);
  result.warnings.insert(result.warnings.end(), fates.begin(), fates.end());
  for (const std::string& note : renaming.notes) result.warnings.push_back({0, note});
  // The table is moved out last; `renaming` is not used after this.
  result.renamed = std::move(renaming.table);
  return result;
}
