// The checks the command line makes before it sorts, called on texts: each fault found on its
// line and said in the user's words, the files that are fine let through, and the classic
// reader held to the atoms keep mode's reader takes.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "check/classiccheck.hpp"
#include "check/inputcheck.hpp"
#include "input/atominput.hpp"
#include "keep/keepreader.hpp"
#include "model/blocks.hpp"
#include "model/inputerror.hpp"
#include "records/memorystreams.hpp"
#include "records/units.hpp"

namespace {

const std::string kTitle = "TITL check\n";
const std::string kCell = "CELL 0.71073 10 11 12 90 100 90\n";
// Three elements, so the SFAC numbers 1 and 3 of the usual atoms are valid and 4 is the first one
// beyond the list.
const std::string kElements = "SFAC C H O\nUNIT 4 4 4\n";
const std::string kAtoms = "C1 1 0.1 0.2 0.3 11 0.02\nO1 3 0.2 0.2 0.3 11 0.02\n";
const std::string kTail = "HKLF 4\nEND\n";

std::string withcell(const std::string& cell) { return kTitle + cell + "\n" + kElements + kAtoms + kTail; }
std::string withatoms(const std::string& atoms) { return kTitle + kCell + kElements + atoms + kTail; }

// "line: what" of the refusal, or "" when the text passes.
std::string verdict(const std::string& text) {
  // The file that checkedinput returns is not needed, only whether it throws. An exception of
  // another type is not caught here and so fails the test instead of passing for a verdict.
  try {
    checkedinput(text);
  } catch (const InputError& error) {
    return std::to_string(error.line) + ": " + error.what();
  }
  return "";
}

// The text is a std::string and not a char pointer, so that the binary case can hold a zero byte,
// with its length of 7 given outright.
struct Case {
  const char* what;
  std::string text;
  std::string verdict;
};

// The framework takes only letters, digits and underscores in a test name, and names must differ
// within a suite, so two descriptions must not differ in punctuation alone. The cast matters
// because isalnum is undefined for negative char values.
std::string casename(const testing::TestParamInfo<Case>& param) {
  std::string name = param.param.what;
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
  return name;
}

class RefusedInput : public testing::TestWithParam<Case> {};

// The whole message is compared, so any change to the wording of a refusal has to be made here
// too.
TEST_P(RefusedInput, OnItsLineInTheUsersWords) { EXPECT_EQ(verdict(GetParam().text), GetParam().verdict); }

// Angles 60, 60 and 120 fail because 120 is not below 60 + 60, and 150, 120 and 100 because they
// add up to 370. With 119.99999 that rule is met, and the cell is refused for its flatness
// instead. In the 80-column case 0.71 stands in columns 75 to 78, and the 10 behind it in 80 and
// 81, across the limit. A bad number on a continuation line is reported on the line where its atom
// begins, hence 5 and not 6.
INSTANTIATE_TEST_SUITE_P(
    Check, RefusedInput,
    testing::Values(
        Case{"empty", "", "0: is empty"},
        Case{"binary", std::string("CELL 1\0", 7), "0: not a SHELX instruction file (it holds binary data)"},
        Case{"prose", "Dear colleague,\nthe structure.\n", "0: not a SHELX instruction file (no CELL line and no atoms)"},
        Case{"no CELL line", kTitle + kElements + kAtoms + kTail, "0: no CELL line: the cell is needed to find the bonds"},
        Case{"a CELL only behind HKLF", kTitle + kElements + kAtoms + kTail + kCell,
             "0: no CELL line: the cell is needed to find the bonds"},
        Case{"numbers beyond the 80 columns read", withcell("CELL" + std::string(70, ' ') + "0.71 10 11 12 90 100 90"),
             "2: CELL numbers do not all stand within the first 80 columns, where they are read"},
        Case{"two numbers", withcell("CELL 0.71 10"),
             "2: CELL needs seven numbers (the wavelength, a, b, c, alpha, beta, gamma); this line has 2"},
        Case{"eight numbers", withcell("CELL 0.71 10 11 12 90 90 90 90"),
             "2: CELL needs seven numbers (the wavelength, a, b, c, alpha, beta, gamma); this line has 8"},
        Case{"a word among the numbers", withcell("CELL 0.71 10 11 12 90 9O 90"), "2: CELL number '9O' cannot be read"},
        Case{"zero length", withcell("CELL 0.71 10 0 12 90 90 90"), "2: CELL length b is 0; a length must be above zero"},
        Case{"negative length", withcell("CELL 0.71 -10 11 12 90 90 90"),
             "2: CELL length a is -10; a length must be above zero"},
        Case{"angle 0", withcell("CELL 0.71 10 11 12 0 90 90"),
             "2: CELL angle alpha is 0 degrees; an angle must lie between 0 and 180"},
        Case{"angle 180", withcell("CELL 0.71 10 11 12 90 180.0 90"),
             "2: CELL angle beta is 180.0 degrees; an angle must lie between 0 and 180"},
        Case{"angle 200", withcell("CELL 0.71 10 11 12 90 90 200"),
             "2: CELL angle gamma is 200 degrees; an angle must lie between 0 and 180"},
        Case{"angles that close flat", withcell("CELL 0.71 10 11 12 60 60 120"),
             "2: CELL angles 60, 60 and 120 degrees make no cell (each must be below the other two together, and "
             "all three below 360)"},
        Case{"one angle beyond the other two", withcell("CELL 0.71 10 11 12 30 40 80"),
             "2: CELL angles 30, 40 and 80 degrees make no cell (each must be below the other two together, and "
             "all three below 360)"},
        Case{"angles all but closed", withcell("CELL 0.71 10 11 12 60 60 119.99999"),
             "2: CELL angles 60, 60 and 119.99999 degrees make a cell too flat to compute in single precision"},
        Case{"angles beyond 360", withcell("CELL 0.71 10 11 12 150 120 100"),
             "2: CELL angles 150, 120 and 100 degrees make no cell (each must be below the other two together, and "
             "all three below 360)"},
        Case{"a later CELL line", kTitle + kCell + kElements + kAtoms + "CELL 0.71 1 1 1 90 90\n" + kTail,
             "7: CELL needs seven numbers (the wavelength, a, b, c, alpha, beta, gamma); this line has 6"},
        Case{"a coordinate that is no number", withatoms("C1 1 0.1 0.9x1392 0.3 11 0.02\n"),
             "5: atom C1: number '0.9x1392' cannot be read"},
        Case{"a scattering-factor number that is no number", withatoms("C1 1 0.1 0.2 0.3 11 0.02\nO1 3a 0.2 0.2 0.3 11\n"),
             "6: atom O1: number '3a' cannot be read"},
        Case{"an occupancy that is no number", withatoms("C1 1 0.1 0.2 0.3 1l 0.02\n"),
             "5: atom C1: number '1l' cannot be read"},
        Case{"a displacement on the continuation line", withatoms("C1 1 0.1 0.2 0.3 11 0.02 0.02 =\n  0.02 O.01 0 0\n"),
             "5: atom C1: number 'O.01' cannot be read"},
        Case{"a Q-peak", withatoms("C1 1 0.1 0.2 0.3 11 0.02\nQ1 1 0.2 0.2 0.3 11 0.05 1,2\n"),
             "6: atom Q1: number '1,2' cannot be read"},
        Case{"an SFAC number beyond the list", withatoms("C1 4 0.1 0.2 0.3 11 0.02\n"),
             "5: atom C1: SFAC number 4 names no element (the SFAC lines name 3 elements)"},
        Case{"SFAC number 0", withatoms("C1 0 0.1 0.2 0.3 11 0.02\n"),
             "5: atom C1: SFAC number 0 names no element (the SFAC lines name 3 elements)"},
        Case{"no SFAC line", kTitle + kCell + kAtoms + kTail,
             "3: atom C1: SFAC number 1 names no element (there is no SFAC line)"},
        Case{"CR line ends", "TITL x\rCELL 0.71 10 10 10 90 90 90\r",
             "1: lines end in a CR alone (an old Mac file); change the line ends to LF first, for example with "
             "tr '\\r' '\\n'"},
        Case{"one CR alone among LF lines", "TITL x\nCELL 0.71 10 10 10 90 90 90\nSFAC C\rUNIT 1\n",
             "3: lines end in a CR alone (an old Mac file); change the line ends to LF first, for example with "
             "tr '\\r' '\\n'"},
        Case{"an atom line with two coordinates", withatoms(kAtoms + "C5    1   -0.268780    1.071728\n"),
             "7: atom C5: only 2 coordinates; an atom line needs three (x, y and z)"},
        Case{"an atom line with one coordinate", withatoms("C5 1 0.5\n" + kAtoms),
             "5: atom C5: only 1 coordinate; an atom line needs three (x, y and z)"}),
    casename);

class PassedInput : public testing::TestWithParam<Case> {};

// Compared with an empty string directly, so the third member of these cases is not looked at. On
// a failure the refusal itself is shown.
TEST_P(PassedInput, WithoutAWord) { EXPECT_EQ(verdict(GetParam().text), ""); }

// Several cases are near neighbours of refused ones: 119.9 passes where 119.99999 is too flat, and
// a CR as the very last byte passes where one between LF lines does not. A wavelength of zero is
// let through, unlike a length of zero. "C5 1 x" has no coordinate at all and is not taken for a
// faulty atom line, though one with one or two coordinates is. Lines behind HKLF are not checked,
// so the 0.x there goes unnoticed.
INSTANTIATE_TEST_SUITE_P(
    Check, PassedInput,
    testing::Values(
        Case{"a cubic cell", withcell("CELL 0.71 10 10 10 90 90 90"), ""},
        Case{"a cell of lengths one", withcell("CELL 0.71 1 1 1 90 90 90"), ""},
        Case{"a flat but real cell", withcell("CELL 0.71 10 11 12 60 60 119.9"), ""},
        Case{"an oblique cell", withcell("CELL 1.54 5.1 7.2 9.3 100 110 140"), ""},
        Case{"a cell with a comment", withcell("CELL 0.71 10 11 12 90 100 90 ! at 100 K"), ""},
        Case{"a lower-case cell", withcell("cell 0.71 10 11 12 90 100 90"), ""},
        Case{"a wavelength of zero", withcell("CELL 0 10 11 12 90 100 90"), ""},
        Case{"CR LF line ends", "TITL x\r\nCELL 0.71 10 10 10 90 90 90\r\nSFAC C\r\nC1 1 0 0 0\r\n", ""},
        Case{"a CR LF file cut after its last CR", "TITL x\r\nCELL 0.71 10 10 10 90 90 90\r\nSFAC C\r\nC1 1 0 0 0\r", ""},
        Case{"a name and a word behind the atoms", withatoms(kAtoms + "C5 1 x\n"), ""},
        Case{"no atoms", kTitle + kCell + kElements + kTail, ""},
        Case{"text that is no atom line", withatoms("Refined at 100 K by hand\n" + kAtoms), ""},
        Case{"a faulty line behind HKLF", kTitle + kCell + kElements + kAtoms + kTail + "C9 1 0.x 0 0\n", ""},
        Case{"free-variable occupancies and negative U", withatoms("C1 1 0.1 0.2 0.3 -21.0 -1.2\n"), ""}),
    casename);

// "line: what" of the classic check's refusal after the classic reader has read the text, or
// "" when both readers take the same atoms.
std::string classicverdict(const std::string& text) {
  // Read by readkeep and not by checkedinput, so that the earlier checks cannot refuse a text
  // first. It stands outside the try block, so an InputError from it ends the test and is not
  // mistaken for the classic check's verdict.
  const KeepFile file = readkeep(text);
  // The classic reader works on blocks shared by the whole program, so each text must start from
  // their initial state and not from the atoms of the case before.
  initialblocks();
  const ReadStream source(text);
  // The classic reader reads from a unit and not from a string, so the text is attached as unit 1.
  // The source object has to live until detachall has let go of its stream.
  io::attach(1, source.stream(), "in.res");
  std::vector<int32_t> atomlines;
  // The limit is lifted, and the reader notes in atomlines the line of each atom it takes. The
  // check sets these lines against the atoms of keep mode.
  atominput(kNoAtomLimit, &atomlines);
  io::detachall();
  std::string found;
  try {
    // It is handed only line numbers for the classic side, so the values it compares must come
    // from the shared blocks. That is why the second reset waits until after the check.
    checkclassicreading(file, atomlines);
  } catch (const InputError& error) {
    found = std::to_string(error.line) + ": " + error.what();
  }
  // Leaves the blocks as they were at the start, so that later tests in the same program do not
  // find these atoms.
  initialblocks();
  return found;
}

TEST(ClassicCheck, HoldsTheClassicReaderToKeepModesAtoms) {
  const std::vector<Case> cases{
      {"a usual file", withatoms(kAtoms + "Q1 1 0.5 0.5 0.5 11 0.05 1.2\n"), ""},
      {"no atoms", kTitle + kCell + kElements + kTail, ""},
      {"no atoms, Q-peaks behind END", kTitle + kCell + kElements + kTail + "Q1 1 0.5 0.5 0.5 11 0.05 1.2\n", ""},
      {"atoms behind HKLF", kTitle + kCell + kElements + kAtoms + "HKLF 4\nC9 1 0.5 0.5 0.5\nEND\n",
       "8: the classic format would take this line for an atom (it stands after HKLF, and the classic format "
       "reads on up to END)"},
      {"a FRAG block", withatoms("FRAG 17 10 10 10 90 90 90\nC9 1 0.5 0.5 0.5\nFEND\n" + kAtoms),
       "6: the classic format would take this line for an atom (it stands between FRAG and FEND)"},
      {"a line of text", withatoms(kAtoms + "Refined by hand\n"), "7: the classic format would take this line for an atom"},
      {"an atom behind an unindented continuation", withatoms("SADI C1 O1 =\n" + kAtoms),
       "6: the classic format would not read the atom C1 on this line (the line before it holds \"=\", and the "
       "classic format skips the line after such a line)"},
      {"a cell read after the atom", kTitle + kElements + "C1 1 10.1 0.2 0.3\n" + kCell + kTail,
       "4: the classic format would read the atom C1 on this line with other numbers"},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, and the description tells which case it was.
  for (const Case& check : cases) EXPECT_EQ(classicverdict(check.text), check.verdict) << check.what;
}

}  // namespace
