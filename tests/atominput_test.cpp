// The instruction file reader run over small files on unit 1: header text, cell, Z,
// atom records, keywords in any case, continuation lines, a long header and a full table.
#include "input/atominput.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "model/blocks.hpp"
#include "records/stop.hpp"
#include "records/units.hpp"

namespace {

// Expected in mx.nz and par.isfac when the number on the line does not fit an int32_t, as
// 99999999999 on a ZERR line.
constexpr int32_t kNoValue = std::numeric_limits<int32_t>::min();

// Cuts as well as fills: a text longer than `length` loses its end, so lines built with it have an
// exact column count.
std::string padded(std::string text, size_t length) {
  text.resize(length, ' ');
  return text;
}

// The last line gets a line end too; a test that needs a file breaking off without one passes a
// plain string instead.
std::string joined(const std::vector<std::string>& lines, const std::string& lineend = "\n") {
  std::string file;
  for (const std::string& line : lines) file += line + lineend;
  return file;
}

// Returns a copy, so a header taken here outlives the next startblocks(), which clears the
// original.
std::string headertext() { return cha.header; }

// Atoms count from 1. The whole fixed-length field comes back with its trailing blanks, which is
// why expected names go through padded().
std::string name(int32_t i) { return {cha.aname[i].data(), cha.aname[i].size()}; }

std::vector<std::string> names() {
  std::vector<std::string> result;
  for (int32_t i = 1; i <= par.natom; ++i) result.push_back(name(i));
  return result;
}

// What one atom line should leave in the tables, in the order the brace lists of the tests give
// it: name without padding, scattering factor number, coordinates, occupancy, displacement.
struct Atom {
  std::string name;
  int32_t isfac;
  float x, y, z, sof, uiso;
};

// The floats are compared exactly, so expected values must be ones the reader's single-precision
// arithmetic hits: 10.5 less 10 is exactly 0.5. The checks do not end the test, so one wrong field
// still lets the others be reported.
void expectatom(int32_t i, const Atom& expected) {
  SCOPED_TRACE("atom " + std::to_string(i));
  EXPECT_EQ(name(i), padded(expected.name, kNameLength));
  EXPECT_EQ(par.isfac[i], expected.isfac);
  EXPECT_EQ(par.x[i], expected.x);
  EXPECT_EQ(par.y[i], expected.y);
  EXPECT_EQ(par.z[i], expected.z);
  EXPECT_EQ(par.sof[i], expected.sof);
  EXPECT_EQ(par.uiso[i], expected.uiso);
}

// Runs the reader on a temporary file attached as unit 1 and leaves the results in the global
// blocks cha, par, clc and mx, where the tests look. Because those blocks are global and SetUp()
// runs once per test, a test that reads several files calls startblocks() before each; without it,
// atoms and header text of the previous case could show up in the next.
class AtomInputTest : public ::testing::Test {
 protected:
  void SetUp() override { startblocks(); }
  void TearDown() override { detach(); }

  // The blocks as the main program leaves them before it calls the reader.
  static void startblocks() {
    initialblocks();
    cha.header.clear();
  }

  // Replaces the file of an earlier call, so it may be called repeatedly in one test. It does not
  // reset the blocks. A RunStop from the reader passes through with the file still attached; the
  // next detach() closes it.
  void readfile(const std::string& contents, int32_t atomlimit = kMaxAtoms) {
    detach();
    // tmpfile() opens in binary mode, so CR LF line ends reach the reader unchanged on any
    // platform.
    file_ = std::tmpfile();
    ASSERT_NE(file_, nullptr);
    ASSERT_EQ(std::fwrite(contents.data(), 1, contents.size(), file_), contents.size());
    // Needed twice over: the reader must begin at the first byte, and C requires a repositioning
    // between writing to a stream and reading from it.
    std::rewind(file_);
    // The unit number and this name come back in RunStop, where the missing-continuation test
    // checks them.
    io::attach(1, file_, "test.ins");
    atominput(atomlimit);
  }

  // For files that must stop the run. The blocks keep what was read before the stop, so a caller
  // can still check par.natom and the atoms afterwards.
  RunStop readfileuntilstop(const std::string& contents, int32_t atomlimit = kMaxAtoms) {
    try {
      readfile(contents, atomlimit);
    } catch (const RunStop& stop) {
      return stop;
    }
    // ADD_FAILURE rather than FAIL, because FAIL returns without a value and cannot stand in a
    // function that returns a RunStop.
    ADD_FAILURE() << "the reader came to its end without stopping the run";
    return {};
  }

  // The unit lets go of the file before it is closed, so no unit is left pointing at a closed
  // stream. Clearing file_ makes a second call harmless: readfile() and TearDown() both call this.
  void detach() {
    io::detachall();
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
  }

  // Owned by the fixture; the unit merely borrows it. Null while no file is open.
  std::FILE* file_ = nullptr;
};

// ---------------------------------------------------------------- a whole file

const std::vector<std::string> kWorkedFile{
    "TITL test structure",
    "CELL 0.71 10.0 12.0 14.0 90 95.5 90",
    "ZERR 4 0.01 0.01 0.01 0 0.1 0",
    "LATT 1",
    "SYMM -X, 0.5+Y, 0.5-Z",
    "SFAC C H O",
    "UNIT 24 32 8",
    "L.S. 10",
    "FVAR 1.0",
    "C1   1 0.1 0.2 0.3 11.0 0.05",
    "O1   3 0.5 10.5 0.75 21.0 0.03 0.04 =",
    "     0.05 0.01 0.02 0.03",
    "H1A  2 0.15 0.25 0.35 11.0 -1.2",
    "HKLF 4",
    "REM  last line",
    "END",
    "C9   1 0.9 0.9 0.9 11.0 0.05",
    "REM  after the end",
};

// One file that touches most rules at once. L.S. and HKLF stay out of the header, the line after
// O1's "=" is skipped, and END keeps C9 and the last REM from being read. The numbers trace as
// 11.0 to 1.0 for occupancy, 10.5 to 0.5 for O1's y, and -1.2 to the default 0.05 for H1A's
// displacement.
TEST_F(AtomInputTest, WorkedFileFillsHeaderCellZAndAtoms) {
  for (const std::string lineend : {"\n", "\r\n"}) {
    SCOPED_TRACE(lineend == "\n" ? "LF line ends" : "CR LF line ends");
    startblocks();
    // Set before the read to show that the reader leaves them alone: the 0.71 on the CELL line
    // must not replace this wavelength, nor may ifrag change.
    clc.wavelength = 1.5418f;
    par.ifrag[2] = 7;
    readfile(joined(kWorkedFile, lineend));

    EXPECT_EQ(headertext(),
              "TITL test structure|CELL 0.71 10.0 12.0 14.0 90 95.5 90"
              "|ZERR 4 0.01 0.01 0.01 0 0.1 0|LATT 1|SYMM -X, 0.5+Y, 0.5-Z|SFAC C H O"
              "|UNIT 24 32 8|FVAR 1.0|REM  last line");
    EXPECT_EQ(mx.nz, 4);
    EXPECT_EQ(clc.cella, 10.0f);
    EXPECT_EQ(clc.cellb, 12.0f);
    EXPECT_EQ(clc.cellc, 14.0f);
    EXPECT_EQ(clc.alpha, 90.0f);
    EXPECT_EQ(clc.beta, 95.5f);
    EXPECT_EQ(clc.gamma, 90.0f);
    EXPECT_EQ(clc.wavelength, 1.5418f);
    EXPECT_EQ(par.ifrag[2], 7);

    // Ends the test on a wrong count, since the checks below would otherwise look at slots the
    // reader did not fill.
    ASSERT_EQ(par.natom, 3);
    expectatom(1, {"C1", 1, 0.1f, 0.2f, 0.3f, 1.0f, 0.05f});
    expectatom(2, {"O1", 3, 0.5f, 0.5f, 0.75f, 21.0f, 0.03f});  // free variable 2 kept
    expectatom(3, {"H1A", 2, 0.15f, 0.25f, 0.35f, 1.0f, 0.05f});
  }
}

// Neither HKLF nor a missing final line end stops the reading: C2, on the unterminated last line,
// still counts. With no title, the header begins with the bar that goes before each other saved
// line.
TEST_F(AtomInputTest, FileWithoutEndIsReadToItsEnd) {
  readfile("SFAC C\nC1   1 0.1 0.2 0.3\nHKLF 4\nREM  after hklf\nC2   1 0.4 0.5 0.6");
  EXPECT_EQ(names(), (std::vector<std::string>{padded("C1", 12), padded("C2", 12)}));
  EXPECT_EQ(headertext(), "|SFAC C|REM  after hklf");
}

// The -1 in cella is the starting value, which other tests use as the sign that no CELL line was
// interpreted.
TEST_F(AtomInputTest, EmptyFileLeavesEverythingAsItWas) {
  readfile("");
  EXPECT_EQ(par.natom, 0);
  EXPECT_EQ(headertext(), "");
  EXPECT_EQ(clc.cella, -1.0f);
  EXPECT_EQ(mx.nz, 0);
}

// ---------------------------------------------------------------- keywords

TEST_F(AtomInputTest, KnownKeywordsAreNeverAtoms) {
  // Every keyword line that is neither saved nor the title nor the end, and the instructions
  // of today's files, in upper and in lower case.
  std::vector<std::string> dropped{
      "OMIT", "ESEL", "LIST", "FMAP", "GRID", "PLAN", "PATT", "PSEE", "PHAS", "MOLE",
      "MOVE", "SPIN", "FRAG", "TEXP", "TREF", "TIME", "SUBS", "HKLF", "AXIS", "ABSC",
      "FACE", "MERG", "FFES", "TANG", "PHIX", "L.S.", "AFLS", "BOND", "ILSF", "ANIS",
      "AFIX", "BLOC", "UNDO", "DFIX", "HFIX", "ACTA", "BIND", "BUMP", "CGLS", "CHIV",
      "CONF", "CONN", "DAMP", "DEFS", "DELU", "DISP", "EADP", "EQIV", "EXTI", "EXYZ",
      "FEND", "FLAT", "FREE", "ISOR", "LAUE", "MORE", "MPLA", "PART", "RTAB", "SADI",
      "SAME", "SIMU", "SIZE", "SLIM", "SPEC", "SUMP", "SWAT", "TEMP", "RESI", "DANG",
      "ESD",  "WPDB", "SHEL", "HTAB", "ABIN", "ADDA", "ANSC", "ANSR", "BASF", "BEDE",
      "CHAN", "FLAP", "HOPE", "LONE", "NCSY", "NEUT", "NOTR", "PRIG", "RANG", "REST",
      "RIGU", "RNUM", "SOCC", "STAG", "STIR", "TWIN", "TWST", "WIGL", "XNPD"};
  // The size is taken once, before the loop, because the loop appends to the same vector; testing
  // dropped.size() each time would never end.
  for (size_t k = 0, upper = dropped.size(); k < upper; ++k) {
    std::string lower = dropped[k];
    // The cast matters because tolower() is undefined for a negative char.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    dropped.push_back(lower);
  }
  std::vector<std::string> lines;
  // Each line has the shape of an atom line, so a keyword the reader did not know would show up as
  // an extra name. The C1 behind them proves that none of them ended the reading.
  for (const std::string& keyword : dropped) lines.push_back(padded(keyword, 5) + "1 0.5 0.5 0.5");
  lines.push_back("C1   1 0.1 0.2 0.3");
  readfile(joined(lines));
  EXPECT_EQ(names(), std::vector<std::string>{padded("C1", 12)});
  EXPECT_EQ(headertext(), "");
}

// A bare REM is saved with its key filled to four characters, hence "|REM ". A bar inside a line
// is saved as it stands, so the header cannot be split back into lines at its bars without
// ambiguity.
TEST_F(AtomInputTest, SavedKeywordsGoIntoHeaderInFileOrder) {
  readfile(joined({"REM", "LATT -1", "WGHT 0.1", "UNIT 1 | 2", "FVAR 1 0.5", "SFAC C",
                   "SYMM X, Y, Z", "ZERR 2", "CELL 1 2 3 4 90 90 90"}));
  EXPECT_EQ(headertext(), "|REM |LATT -1|WGHT 0.1|UNIT 1 | 2|FVAR 1 0.5|SFAC C"
                         "|SYMM X, Y, Z|ZERR 2|CELL 1 2 3 4 90 90 90");
  EXPECT_EQ(par.natom, 0);
}

// Lower-case instructions used to be read as atoms at made-up positions.
TEST_F(AtomInputTest, KeywordsCountInAnyCaseAndAreSavedAsTheTableSpellsThem) {
  // The title comes after four saved lines and writes from the front. "|REM  1|SFAC C H" is 16
  // characters, and "TITL lower|REM x" is 16 as well, so the older text resumes exactly at
  // "|CELL". ENDX is not END and becomes an atom, while "end  1" does end the reading, so the last
  // C1 is missing.
  readfile(joined({"Rem  1", "sfac C H", "cell 0.71 5 6 7 90 90 90", "zErr 2", "titl lower",
                   "rem x", "ENDX 1", "c1t  1 10.5 0 0", "resi 1 tol", "Part 1 21", "end  1",
                   "C1   1"}));
  EXPECT_EQ(names(), (std::vector<std::string>{padded("ENDX", 12), padded("c1t", 12)}));
  EXPECT_EQ(headertext(), "TITL lower|REM x|CELL 0.71 5 6 7 90 90 90|ZERR 2");
  EXPECT_EQ(clc.cella, 5.0f);
  EXPECT_EQ(mx.nz, 2);
  EXPECT_EQ(par.x[2], 0.5f);  // the lower-case cell was interpreted
}

// The results fit adding 0.5 and cutting toward zero: 3.6 gives 4.1 and so 4, -0.7 gives -0.2 and
// so 0, and -2 gives -1.5 and so -1. Negative values are therefore not rounded to the nearest
// integer. Letters before the number are passed over, and no number counts as 0.
TEST_F(AtomInputTest, ZerrSetsZRounded) {
  const struct {
    std::string card;
    int32_t nz;
  } cases[] = {{"4 0.01 0.01", 4}, {"", 0},        {"3.6", 4},
               {"1.5", 2},         {"-0.7", 0},    {"-2", -1},
               {"Z 8", 8},         {"99999999999", kNoValue}};
  for (const auto& zerr : cases) {
    SCOPED_TRACE("ZERR " + zerr.card);
    startblocks();
    readfile("ZERR " + zerr.card + "\n");
    EXPECT_EQ(mx.nz, zerr.nz);
  }
}

// ---------------------------------------------------------------- cell

TEST_F(AtomInputTest, ShortCellLineSetsMissingConstantsToZero) {
  // The first number is the wavelength, so 5 and 6 are the first two lengths. The constants not
  // given become 0 instead of keeping their starting values.
  readfile("CELL 0.71 5 6\n");
  EXPECT_EQ(clc.cella, 5.0f);
  EXPECT_EQ(clc.cellb, 6.0f);
  EXPECT_EQ(clc.cellc, 0.0f);
  EXPECT_EQ(clc.alpha, 0.0f);
  EXPECT_EQ(clc.beta, 0.0f);
  EXPECT_EQ(clc.gamma, 0.0f);
}

// The first cell's lengths add up to 30, so 10.5 loses its 10; the second's add up to 3, below the
// threshold, so 10.5 stays. C1 keeps its 0.5, since atoms already stored are not worked out again.
TEST_F(AtomInputTest, LaterCellReplacesCellAndSumForLaterAtomsOnly) {
  readfile(joined({"CELL 0.71 10 10 10 90 90 90", "C1   1 10.5 0 0",
                   "CELL 0.71 1 1 1 80 85 95", "C2   1 10.5 0 0"}));
  EXPECT_EQ(par.x[1], 0.5f);
  EXPECT_EQ(par.x[2], 10.5f);
  EXPECT_EQ(clc.cella, 1.0f);
  EXPECT_EQ(clc.alpha, 80.0f);
  EXPECT_EQ(clc.beta, 85.0f);
  EXPECT_EQ(clc.gamma, 95.0f);
}

// ---------------------------------------------------------------- atom lines

TEST_F(AtomInputTest, AtomNamesAndWhereTheirNumbersStart) {
  // The cut name of thirteen characters is the telling case: its dropped 5 must not be taken for
  // the scattering factor number. The C1=A line stands alone in its file, so the "=" in its name
  // must not ask for a continuation, or the run would stop.
  const struct {
    std::string line;
    std::string name;
    int32_t isfac;
    float x;
  } cases[] = {
      {"C12A_R5 2 0.1", "C12A_R5", 2, 0.1f},            // a name goes on past column 4
      {"ABCDEFGHIJKL5 2 0.1", "ABCDEFGHIJKL", 2, 0.1f},  // cut at twelve, numbers after the word
      {"ABCDEFGHIJKLMN 2 0.1", "ABCDEFGHIJKL", 2, 0.1f},
      {"ABCD 2 0.1", "ABCD", 2, 0.1f},
      // The name ends at its blank or TAB, and the numbers start there, in any column.
      {"S2 5 0.52272 -0.06016", "S2", 5, 0.52272f},
      {"C1 1 0.1 0.2", "C1", 1, 0.1f},
      {"O 4 0.3", "O", 4, 0.3f},
      {"C1\t1\t0.1", "C1", 1, 0.1f},
      {"C12A\t3 0.1", "C12A", 3, 0.1f},
      {"C123\t3 0.1", "C123", 3, 0.1f},
      {"H_1  2 0.1", "H_1", 2, 0.1f},
      {"c1t  4 0.1", "c1t", 4, 0.1f},  // names keep their case
      {"XYZW 4 0.1", "XYZW", 4, 0.1f},  // a word no instruction list holds is a name
      {"C1=A 2 0.1", "C1=A", 2, 0.1f},
  };
  for (const auto& atom : cases) {
    SCOPED_TRACE(atom.line);
    startblocks();
    readfile(atom.line + "\n");
    ASSERT_EQ(par.natom, 1);
    EXPECT_EQ(name(1), padded(atom.name, kNameLength));
    EXPECT_EQ(par.isfac[1], atom.isfac);
    EXPECT_EQ(par.x[1], atom.x);
  }
}

TEST_F(AtomInputTest, AtomLineWithoutNumbersGetsDefaults) {
  // Missing numbers are read as zeros, and the rules for occupancy and displacement turn a zero
  // into 1.0 and 0.05.
  readfile("C1\n");
  expectatom(1, {"C1", 0, 0.0f, 0.0f, 0.0f, 1.0f, 0.05f});
}

// 3000000000 is above 2147483647, the largest int32_t. The 45 nines are just below 1 as written,
// but taken in digit by digit they pass the largest float, about 3.4e38, so no finite value
// results.
TEST_F(AtomInputTest, ScatteringFactorThatIsNoIntegerGivesMostNegative) {
  readfile(joined({"C1   3000000000", "C2   ." + std::string(45, '9')}));
  EXPECT_EQ(par.isfac[1], kNoValue);
  EXPECT_EQ(par.isfac[2], kNoValue);
}

// The key takes columns 1 to 4 and the card 5 to 84. The first 0.5 ends in column 83 with a blank
// behind it and is read; the second ends in column 84, where the scanner drops it for want of a
// separator, and the default 0.05 applies.
TEST_F(AtomInputTest, NumberEndingInColumn84IsNotRead) {
  readfile(joined({padded("C1   1 0.1 0.2 0.3 11", 80) + "0.5",
                   padded("C2   1 0.1 0.2 0.3 11", 81) + "0.5"}));
  EXPECT_EQ(par.uiso[1], 0.5f);
  EXPECT_EQ(par.uiso[2], 0.05f);
}

// The cases fit this order: a size of 15 or more is kept as a code; otherwise 10 comes off a value
// somewhat above 8, and a result of 0 or less becomes 1. So 14.5 gives 4.5, 8.5 gives -1.5 and
// then 1, 10.0 gives 0 and then 1, while 15 stays 15.
TEST_F(AtomInputTest, OccupancyRule) {
  const struct {
    std::string value;
    float sof;
  } cases[] = {{"11.0", 1.0f},  {"10.0", 1.0f},   {"8.0", 8.0f},   {"8.5", 1.0f},
               {"-1.0", 1.0f},  {"-11", 1.0f},    {"0", 1.0f},     {"0.5", 0.5f},
               {"", 1.0f},      {"14.5", 4.5f},   {"-14.5", 1.0f},
               // Free-variable codes stay exactly as read.
               {"21.0", 21.0f}, {"15", 15.0f},    {"-15", -15.0f}, {"-31.0", -31.0f},
               {"41.0", 41.0f}, {"20.75", 20.75f}, {"111", 111.0f}};
  for (const auto& occupancy : cases) {
    SCOPED_TRACE("occupancy " + occupancy.value);
    startblocks();
    readfile("C1   1 0.1 0.2 0.3 " + occupancy.value + "\n");
    EXPECT_EQ(par.sof[1], occupancy.sof);
  }
}

// Differs from occupancy in two ways: 9.0 is still kept as read, and there is no range of codes,
// so 19.5 gives 9.5. A result of 0 or less becomes 0.05, as for 9.5, which gives -0.5 first.
TEST_F(AtomInputTest, DisplacementRule) {
  const struct {
    std::string value;
    float uiso;
  } cases[] = {{"10.5", 0.5f},  {"9.5", 0.05f}, {"9.0", 9.0f},   {"-1.2", 0.05f},
               {"-9.5", 0.05f}, {"19.5", 9.5f}, {"0.025", 0.025f}, {"0", 0.05f},
               {"", 0.05f}};
  for (const auto& displacement : cases) {
    SCOPED_TRACE("displacement " + displacement.value);
    startblocks();
    readfile("C1   1 0.1 0.2 0.3 11 " + displacement.value + "\n");
    EXPECT_EQ(par.uiso[1], displacement.uiso);
  }
}

// With lengths adding up to more than 3.1, a coordinate whose size is above 8 loses 10, whatever
// its sign: 8.5 gives -1.5, and -10.5 gives -20.5, not -0.5. There is no default for negative
// results here. A size of exactly 8 is unchanged.
TEST_F(AtomInputTest, CoordinateRule) {
  const std::string kCell = "CELL 0.71 10 12 14 90 90 90";
  const struct {
    std::string cell;
    std::string value;
    float coordinate;
  } cases[] = {
      {kCell, "10.5", 0.5f},
      {kCell, "8.0", 8.0f},
      {kCell, "8.5", -1.5f},
      {kCell, "-8.0", -8.0f},
      {kCell, "-10.5", -20.5f},
      {kCell, "0.25", 0.25f},
      {"", "10.5", 10.5f},                   // no cell yet
      {"CELL 1 1 1 1 90 90 90", "10.5", 10.5f},  // lengths add up to 3
      {"CELL 1 3.1 0 0", "10.5", 10.5f},     // 3.1 itself is not above the threshold
      {"CELL 1 3.10001 0 0", "10.5", 0.5f},
  };
  for (const auto& coordinate : cases) {
    SCOPED_TRACE(coordinate.cell + " / " + coordinate.value);
    startblocks();
    const std::string& v = coordinate.value;
    // An empty cell text just puts an empty line first, which the reader skips, so the atom is
    // still the first one.
    readfile(coordinate.cell + "\nC1   1 " + v + " " + v + " " + v + "\n");
    EXPECT_EQ(par.x[1], coordinate.coordinate);
    EXPECT_EQ(par.y[1], coordinate.coordinate);
    EXPECT_EQ(par.z[1], coordinate.coordinate);
  }
}

TEST_F(AtomInputTest, EachCoordinateIsTreatedAlone) {
  readfile("CELL 0.71 10 12 14 90 90 90\nC1   1 10.5 0.5 -10.5\n");
  EXPECT_EQ(par.x[1], 0.5f);
  EXPECT_EQ(par.y[1], 0.5f);
  EXPECT_EQ(par.z[1], -20.5f);
}

// An indented line used to become an atom with an empty name, an include line an atom
// named "+file".
TEST_F(AtomInputTest, CommentIncludeAndResiLinesAreSkipped) {
  // The line "+other.ins =" stands directly before the atom on purpose: if its "=" counted, C1
  // would be skipped and the list of names would be empty. The indented REM lines also show that a
  // keyword is saved only when it starts in the first column.
  readfile(joined({"", "    ", "     1 0.1 0.2 0.3", "\t", "\t \t\t", " \t  1 0.1 =",
                   "\t\t\t\tREM x", "RESI 1 TOL", " C1  2 0.1", "\tC1 2 0.1", "  REM x =",
                   "+part.ins", "+other.ins =", "C1   1 0.1 0.2 0.3"}));
  EXPECT_EQ(names(), std::vector<std::string>{padded("C1", 12)});
  EXPECT_EQ(headertext(), "");
}

// ---------------------------------------------------------------- continuation lines

TEST(CheckendTest, FindsEqualsSignAnywhereInTheCard) {
  const struct {
    std::string card;
    int32_t flag;
  } cases[] = {{padded("", 80), 0},
               {padded(" 1 0.5 =", 80), 1},
               {padded("=", 80), 1},
               {padded("", 79) + "=", 1},
               {padded(" a == b", 80), 1},
               {padded(" 1 0.5 -", 80), 0}};
  for (const auto& card : cases) {
    // Starts at neither possible answer, so a checkend() that failed to set the flag would be
    // noticed for cards with and without the sign.
    int32_t flag = -1;
    checkend(card.card, flag);
    EXPECT_EQ(flag, card.flag) << '"' << card.card << '"';
  }
}

// A skipped line has no effect except through its own "=": an END behind "HKLF 4 =" does not end
// the file, so C3 is read. After a remark the END does count, and C2 is lost. Column 84 is the
// last of the card, so an "=" there works and one in column 85 does not; columns 1 to 4 are not
// searched at all.
TEST_F(AtomInputTest, ContinuationLinesAreSkipped) {
  const struct {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> names;
  } cases[] = {
      {"dropped keyword with =", {"HKLF 4 =", "END", "C3   1"}, {"C3"}},
      {"later instruction with =", {"RIGU C1 C2 =", "C1   1", "C2   1"}, {"C2"}},
      {"lower-case keyword with =", {"sump 1 =", "end", "C4   1"}, {"C4"}},
      {"atom with = skips an atom", {"C1   1 0 0 0 =", "C2   1", "C3   1"}, {"C1", "C3"}},
      {"a skipped line with = of its own skips the next too",
       {"C1   1 0 0 0 =", "C2   1 =", "C3   1", "C4   1"},
       {"C1", "C4"}},
      {"a restraint over three lines",
       {"SIMU O1_5 C1_5 =", "   C2_5 C3_5 =", "   C4_5", "C5   1"},
       {"C5"}},
      {"a remark's = continues nothing", {"REM  a = b", "C1   1", "END", "C2   1"}, {"C1"}},
      {"nor a lower-case remark's", {"rem x =", "end", "C4   1"}, {}},
      {"no test on TITL, RESI, comments and include lines",
       {"TITL a=b", "RESI 1 A =", "     x = y", "+f.ins =", "C1   1", "C2   1"},
       {"C1", "C2"}},
      {"= in column 84", {padded("C1", 83) + "=", "C2   1", "C3   1"}, {"C1", "C3"}},
      {"= in column 85 is cut off", {padded("C1", 84) + "=", "C2   1", "C3   1"}, {"C1", "C2", "C3"}},
      {"= in the key field", {"C1=A 1", "C2   1"}, {"C1=A", "C2"}},
  };
  for (const auto& continuation : cases) {
    SCOPED_TRACE(continuation.what);
    startblocks();
    readfile(joined(continuation.lines));
    std::vector<std::string> expected;
    for (const std::string& atomname : continuation.names) expected.push_back(padded(atomname, 12));
    EXPECT_EQ(names(), expected);
  }
}

// The line carrying the "=" is saved with it, but its continuation is lost from the header. The
// CELL line sits behind "ZERR 4 =", so cella keeps its starting value of -1.
TEST_F(AtomInputTest, SkippedLineIsNotSavedNorInterpreted) {
  readfile(joined({"TITL t", "SFAC C H =", "SFAC N O", "ZERR 4 =", "CELL 0.71 5 5 5 90 90 90",
                   "UNIT 1 2"}));
  EXPECT_EQ(headertext(), "TITL t|SFAC C H =|ZERR 4 =|UNIT 1 2");
  EXPECT_EQ(clc.cella, -1.0f);
}

// The second remark stands right before CELL, so a length of 5 shows that the cell was interpreted
// and not merely saved.
TEST_F(AtomInputTest, RemarkWithEqualsKeepsTheLineAfterIt) {
  readfile(joined({"TITL t", "REM wR2 = 0.0934", "REM R1 = 0.0362", "CELL 0.71 5 5 5 90 90 90"}));
  EXPECT_EQ(headertext(), "TITL t|REM wR2 = 0.0934|REM R1 = 0.0362|CELL 0.71 5 5 5 90 90 90");
  EXPECT_EQ(clc.cella, 5.0f);
}

// The atom is stored before its continuation is looked for, so natom is already 1 when the run
// stops. In the last case the skipped line has an "=" itself and asks for a third line that is not
// there.
TEST_F(AtomInputTest, MissingContinuationLineStopsTheRun) {
  const struct {
    const char* file;
    int32_t natom;
  } cases[] = {{"SFAC C =\n", 0}, {"C1   1 0 0 0 =\n", 1}, {"C1   1 0 0 0 =", 1},
               {"C1   1 0 0 0 =\n  0.1 0.2 =\n", 1}};
  for (const auto& ending : cases) {
    SCOPED_TRACE(ending.file);
    startblocks();
    const RunStop stop = readfileuntilstop(ending.file);
    EXPECT_EQ(stop.condition, "End of file");
    EXPECT_EQ(stop.unit, 1);
    EXPECT_EQ(stop.file, "test.ins");
    EXPECT_EQ(par.natom, ending.natom);
  }
}

// ---------------------------------------------------------------- a long header

// A REM line whose card is exactly `length` characters long (a blank, then filler).
std::string remline(size_t length, char filler) { return "REM  " + std::string(length - 1, filler); }

// The line as the header holds it, with its bar in front. A card of 80 characters makes a line of
// 84 columns, the most that is read, so nothing is cut off and the text can be compared whole.
std::string savedrem(size_t length, char filler) { return "|" + remline(length, filler); }

// Long REM blocks used to fill the header, and the SFAC, UNIT and FVAR lines behind them
// were lost.
TEST_F(AtomInputTest, LongHeaderKeepsEverySavedLineAndInterpretsALateCell) {
  std::vector<std::string> lines{"TITL"};
  std::string expected = "TITL";
  for (char filler = 'a'; filler <= 'z'; ++filler) {
    lines.push_back(remline(80, filler));
    expected += savedrem(80, filler);
  }
  const std::vector<std::string> late{"CELL 0.71 5 5 5 90 90 90", "ZERR 4", "SFAC C H",
                                      "UNIT 1 2", "FVAR 1.0 0.5"};
  for (const std::string& line : late) {
    lines.push_back(line);
    expected += "|" + line;
  }
  lines.push_back("C1   1 10.5 0 0");
  readfile(joined(lines));

  EXPECT_EQ(headertext(), expected);
  // The 26 remarks alone give 26 times 85, or 2210 characters, so the header is already past this
  // length before the late lines are saved.
  EXPECT_GT(headertext().size(), 2048u);
  EXPECT_EQ(clc.cella, 5.0f);
  EXPECT_EQ(mx.nz, 4);
  EXPECT_EQ(par.x[1], 0.5f);  // the late cell counts for the atoms behind it
}

// A second title starts the header over from its first position, also in a long header.
TEST_F(AtomInputTest, TitleStartsLongHeaderOver) {
  std::vector<std::string> lines{"TITL"};
  for (char filler = 'a'; filler < 'a' + 20; ++filler) lines.push_back(remline(80, filler));
  readfile(joined(lines));
  // Must be taken before startblocks() below clears the header; it serves as the older text that
  // the new title partly overwrites.
  std::string expected = headertext();

  lines.insert(lines.end(), {"TITL new", "REM  y"});
  startblocks();
  readfile(joined(lines));
  // "TITL new|REM  y" is 15 characters and covers just as many of the old ones, "TITL|REM  aaaaa".
  // What follows, from the sixth "a" on, must be unchanged.
  expected.replace(0, 15, "TITL new|REM  y");
  EXPECT_EQ(headertext(), expected);
}

// A title moves the writing position to the front without clearing what is there, and later lines
// go on from behind it. "TITL ab|UNIT 2" covers the first 14 characters of "TITL long title
// here|SFAC C", leaving "e here|SFAC C".
TEST_F(AtomInputTest, ShorterSecondTitleLeavesOlderTextBehindIt) {
  readfile(joined({"TITL long title here", "SFAC C", "TITL ab", "UNIT 2"}));
  EXPECT_EQ(headertext(), "TITL ab|UNIT 2e here|SFAC C");
}

// ---------------------------------------------------------------- table capacity

std::string atomlines(int32_t count) {
  // The number in the name is the atom's index in the table, so a test can tell from a name which
  // line filled a slot.
  std::string lines;
  for (int32_t i = 1; i <= count; ++i) lines += "C" + std::to_string(i) + " 1 0.1 0.2 0.3 11 0.05\n";
  return lines;
}

// The last atom fills the table and still has a continuation. C0 must be skipped as that
// continuation and not counted as one atom too many, which would stop the run.
TEST_F(AtomInputTest, FullTableTakesTenThousandAtoms) {
  readfile(atomlines(kMaxAtoms - 1) + "LAST 1 0.1 0.2 0.3 =\nC0   1 0.1 0.2 0.3\n");
  ASSERT_EQ(par.natom, kMaxAtoms);
  EXPECT_EQ(name(kMaxAtoms), padded("LAST", kNameLength));
}

// The stop comes before anything is stored: natom stays at the limit and the last slot still holds
// the last atom that fitted.
TEST_F(AtomInputTest, AtomLineBeyondTheTableStopsTheRun) {
  const RunStop stop = readfileuntilstop(atomlines(kMaxAtoms + 1));
  EXPECT_EQ(stop.condition, "Too many atoms: more than 10000 atom lines");
  EXPECT_EQ(stop.unit, 1);
  EXPECT_EQ(par.natom, kMaxAtoms);
  EXPECT_EQ(name(kMaxAtoms), padded("C10000", kNameLength));
  // The slot behind the table belongs to the record move and is left alone.
  EXPECT_EQ(name(kMaxAtoms + 1), std::string(kNameLength, '\0'));
  EXPECT_EQ(par.isfac[kMaxAtoms + 1], 0);
  EXPECT_EQ(par.sof[kMaxAtoms + 1], 0.0f);
}

// The command line reads without a limit: the table grows with the input.
TEST_F(AtomInputTest, TableWithoutALimitGrowsWithTheInput) {
  readfile(atomlines(2 * kMaxAtoms + 3) + "END\n", kNoAtomLimit);
  ASSERT_EQ(par.natom, 2 * kMaxAtoms + 3);
  EXPECT_EQ(name(2 * kMaxAtoms + 3), padded("C20003", kNameLength));
  EXPECT_EQ(par.x[2 * kMaxAtoms + 3], 0.1f);
  // With no limit, the slot just past the usual table is an ordinary atom, with its occupancy of
  // 11 turned into 1.0.
  EXPECT_EQ(par.sof[kMaxAtoms + 1], 1.0f);
}

// The message names the limit that was passed in, not the table's usual size.
TEST_F(AtomInputTest, AnyLimitStopsAtTheAtomBeyondIt) {
  const RunStop stop = readfileuntilstop(atomlines(6), 5);
  EXPECT_EQ(stop.condition, "Too many atoms: more than 5 atom lines");
  EXPECT_EQ(par.natom, 5);
}

}  // namespace
