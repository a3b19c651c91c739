// On every sample file, the fragments through symmetry agree with an independent calculation:
// gemmi's Python module reads the file's CELL, LATT and SYMM lines itself and tries every pair
// of atoms under every operation and lattice translation in reach; and again with the atoms
// listed at other images of themselves, which must not change the fragments. A fragment the
// sort labels a polymer is one whose bonded atoms the calculation finds running on through the
// crystal. Files that either side cannot read are reported as skipped, with the reason.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "keep/keepsort.hpp"
#include "model/inputerror.hpp"
#include "support/corpus.hpp"
#include "support/runprogram.hpp"
#include "support/symmetrystructure.hpp"
#include "symmetry/placement.hpp"
#include "symmetry/symmetryfragments.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kCalculation = fs::path(FRAGSORT_TESTDATA).parent_path() / "support" / "symmetryfragments.py";

// One line per atom: element, fractional coordinates, PART.
std::string atomlist(const SymmetryStructure& s) {
  std::string text;
  char line[200];
  for (size_t p = 0; p < s.sorted.size(); ++p) {
    const KeepAtom& atom = s.file.atoms[static_cast<size_t>(s.sorted[p])];
    const bool known = atom.sfac >= 1 && atom.sfac <= static_cast<int32_t>(s.file.elements.size());
    const std::string element = known ? s.file.elements[static_cast<size_t>(atom.sfac - 1)] : "?";
    std::snprintf(line, sizeof line, "%s %.9g %.9g %.9g %d\n", element.c_str(), s.atoms.x[p], s.atoms.y[p],
                  s.atoms.z[p], atom.part);
    text += line;
  }
  return text;
}

// The structure listed otherwise: every atom (but those of negative PARTs, whose bonds depend
// on how they are listed) replaced by its image under an operation of the group and a lattice
// translation, drawn at random. The same crystal, so the same fragments.
SymmetryStructure scrambled(SymmetryStructure s) {
  std::mt19937 rng(2024);
  std::uniform_int_distribution<size_t> operation(0, s.operations.size() - 1);
  std::uniform_int_distribution<int64_t> cells(-1, 1);
  for (size_t a = 0; a < s.atoms.x.size(); ++a) {
    if (s.atoms.part[a] < 0) continue;
    Placement p = Placement::of(s.operations[operation(rng)]);
    for (int64_t& t : p.tran) t += cells(rng) * gemmi::Op::DEN;
    const Point image = imagefractional(p, {s.atoms.x[a], s.atoms.y[a], s.atoms.z[a]});
    s.atoms.x[a] = image[0];
    s.atoms.y[a] = image[1];
    s.atoms.z[a] = image[2];
  }
  return s;
}

std::string fragmentlines(const SymmetryFragments& fragments) {
  std::string text;
  for (int32_t f = 0; f < fragments.count(); ++f) {
    text += "fragment";
    for (const int32_t atom : fragments.members(f)) text += " " + std::to_string(atom);
    text += "\n";
  }
  return text;
}

struct Calculated {
  int status = -1;  // 0 found, 3 the file cannot be read there
  std::string fragments;
  std::string polymers;  // "polymer a" for each fragment that runs on, by its first atom
  std::string near;  // pairs whose verdict rounding may change, for the message
};

Calculated independently(const fs::path& file, const SymmetryStructure& s) {
  const Scratch scratch;
  scratch.put("atoms", atomlist(s));
  const std::string command = "/usr/bin/python3 " + kCalculation.string() + " " + file.string() + " " +
                              (scratch.dir() / "atoms").string() + " >" + (scratch.dir() / "found").string() + " 2>&1";
  const int status = std::system(command.c_str());
  Calculated out;
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(scratch.get("found"));
  for (std::string line; std::getline(lines, line);) {
    const bool fragment = line.rfind("fragment", 0) == 0;
    const bool polymer = line.rfind("polymer", 0) == 0;
    (fragment ? out.fragments : polymer ? out.polymers : out.near) += line + "\n";
  }
  return out;
}

class SymmetryCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(SymmetryCorpus, FragmentsAgreeWithGemmisNeighboursHoweverTheAtomsAreListed) {
  const std::string name = GetParam();
  if (name == kNoSamples) GTEST_SKIP() << missingsample(samplefolder());
  const fs::path file = samplefolder() / name;
  std::optional<SymmetryStructure> s;
  try {
    s = symmetrystructure(readfile(file));
  } catch (const InputError& error) {
    GTEST_SKIP() << name << " is not read here: " << error.what();
  }
  const std::string ours = fragmentlines(findfragments(s->bonds()));
  const Calculated listed = independently(file, *s);
  if (listed.status == 3) GTEST_SKIP() << "the independent calculation cannot read " << name << ": " << listed.near;
  ASSERT_EQ(listed.status, 0) << listed.near;
  EXPECT_EQ(ours, listed.fragments) << "pairs at their limit:\n" << listed.near;
  const SymmetryStructure other = scrambled(*s);
  const Calculated otherwise = independently(file, other);
  ASSERT_EQ(otherwise.status, 0) << otherwise.near;
  EXPECT_EQ(fragmentlines(findfragments(other.bonds())), otherwise.fragments) << "listed otherwise:\n" << otherwise.near;
  EXPECT_EQ(otherwise.fragments, ours) << "listed otherwise, pairs at their limit:\n" << otherwise.near;
}

// By atom: whether the independent calculation finds its bonded set running on through the
// crystal.
std::vector<uint8_t> runningon(const Calculated& calculated, size_t atoms) {
  std::vector<int32_t> firstof(atoms, -1);
  std::istringstream fragments(calculated.fragments);
  for (std::string line; std::getline(fragments, line);) {
    std::istringstream words(line.substr(std::string("fragment").size()));
    std::vector<int32_t> members;
    for (int32_t a; words >> a;) members.push_back(a);
    for (const int32_t a : members) firstof[static_cast<size_t>(a)] = members.front();
  }
  std::vector<uint8_t> polymer(atoms, 0);
  std::istringstream polymers(calculated.polymers);
  for (std::string word; polymers >> word;) {
    int32_t first = -1;
    polymers >> first;
    for (size_t a = 0; a < atoms; ++a) polymer[a] = polymer[a] != 0 || firstof[a] == first ? 1 : 0;
  }
  return polymer;
}

TEST_P(SymmetryCorpus, APolymerLabelMeansABondToACopyOfTheFragmentItself) {
  const std::string name = GetParam();
  if (name == kNoSamples) GTEST_SKIP() << missingsample(samplefolder());
  const fs::path file = samplefolder() / name;
  std::optional<SymmetryStructure> s;
  KeepResult sorted;
  try {
    s = symmetrystructure(readfile(file));
    sorted = keepsort(*s->text);
  } catch (const InputError& error) {
    GTEST_SKIP() << name << " is not sorted: " << error.what();
  }
  const Calculated calculated = independently(file, *s);
  if (calculated.status == 3) GTEST_SKIP() << "the independent calculation cannot read " << name << ": " << calculated.near;
  ASSERT_EQ(calculated.status, 0) << calculated.near;
  // The atoms described are those of the calculation, in the same order (the file's, Q-peaks aside).
  ASSERT_EQ(sorted.structure.atoms.size(), s->sorted.size());
  const std::vector<uint8_t> polymer = runningon(calculated, s->sorted.size());
  for (size_t f = 0; f < sorted.structure.fragments.size(); ++f) {
    const StructureFragment& fragment = sorted.structure.fragments[f];
    const bool runs = std::any_of(fragment.atoms.begin(), fragment.atoms.end(),
                                  [&](int32_t a) { return polymer[static_cast<size_t>(a)] != 0; });
    EXPECT_EQ(fragment.polymer, runs) << name << ": fragment " << f + 1 << " from "
                                      << sorted.structure.atoms[static_cast<size_t>(fragment.start)].label;
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, SymmetryCorpus, testing::ValuesIn(samplefiles()),
                         [](const testing::TestParamInfo<std::string>& param) { return sampletestname(param.param); });

}  // namespace
