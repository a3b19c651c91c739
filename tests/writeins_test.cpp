// The output file writer: header lines, names read as label/class/residue number, RESI
// records, occupancies and the closing lines, compared byte for byte.
#include "output/writeins.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "model/blocks.hpp"
#include "model/recordmove.hpp"
#include "records/units.hpp"

namespace {

// Checks the text that writeins produces, byte for byte, by sending its output to memory instead
// of to a file. The fixture resets the shared blocks par and cha and attaches an in-memory stream
// to unit 2. A test then fills in a header and atoms, calls writeins and compares the result of
// written() with the full expected text. Lines end in CR LF, and the closing lines below follow
// even when there are no atoms. The parameterized suites run one such check for each table row.
constexpr std::string_view kTrailer = "HKLF 4\r\nEND\r\n";

// Input for one atom, filled by position. The order here differs from that of the record passed to
// putrecord, where sof comes first and the name last, so addatom maps the fields one by one.
struct Atom {
  std::string_view name;
  int32_t isfac;
  float x, y, z, sof, uiso;
  int32_t ifrag;
};

class WriteinsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initialblocks();
    cha.header.clear();
    // open_memstream stores the buffer address and length through these two pointers, but they are
    // only current after a flush or a close.
    stream_ = open_memstream(&buffer_, &length_);
    ASSERT_NE(stream_, nullptr);
    io::attach(2, stream_, "out.res");
  }

  void TearDown() override {
    // The unit is detached before its stream is closed, so that it never refers to a closed
    // stream. The buffer belongs to the caller and is freed last, because fclose may still write
    // to it. If opening failed, both pointers are null and the rest does nothing.
    io::detachall();
    if (stream_ != nullptr) std::fclose(stream_);
    std::free(buffer_);
  }

  static void setheader(std::string_view text) { cha.header = text; }

  static void addatom(const Atom& atom) {
    Name name;
    // Names are padded with blanks to the full width of Name, which must have room for the text;
    // the longest used here have 12 characters.
    name.fill(' ');
    std::copy(atom.name.begin(), atom.name.end(), name.begin());
    // The count goes up first because atom records are numbered from 1, and the new count is the
    // index of the new atom.
    par.natom += 1;
    putrecord(par.natom,
              {atom.sof, atom.x, atom.y, atom.z, atom.uiso, atom.isfac, atom.ifrag, name});
  }

  // An atom at the origin whose record differs from the others only in its label.
  static void addplainatom(std::string_view name) {
    addatom({name, 1, 0.0f, 0.0f, 0.0f, 1.0f, 0.05f, 1});
  }
  // The record expected for addplainatom. The label must already be padded to four characters, and
  // the occupancy of 1.0 appears as 11.00.
  static std::string plainrecord(std::string_view label) {
    return std::string(label) + "     1   0.00000   0.00000   0.00000   11.00   0.05000   1\r\n";
  }

  std::string written() {
    // Without the flush, buffer_ and length_ could lag behind what has been written.
    std::fflush(stream_);
    return {buffer_, length_};
  }

 private:
  std::FILE* stream_ = nullptr;
  char* buffer_ = nullptr;
  size_t length_ = 0;
};

TEST_F(WriteinsTest, ThreeAtomsGiveResidueAndAtomRecords) {
  setheader("TITL demo|CELL 0.71 10 10 10 90 90 90");
  addatom({"C1_TOL1", 1, 0.1f, 0.2f, 0.3f, 1.0f, 0.05f, 1});
  addatom({"C2_TOL1", 1, 0.15f, 0.25f, 0.35f, 1.0f, 0.06f, 1});
  addatom({"O1", 2, -0.1234f, 0.5f, 0.75f, 0.5f, 0.04f, 2});
  writeins();

  EXPECT_EQ(written(),
            "TITL demo\r\n"
            "CELL 0.71 10 10 10 90 90 90\r\n"
            "RESI   1 TOL \r\n"
            "C1       1   0.10000   0.20000   0.30000   11.00   0.05000   1\r\n"
            "C2       1   0.15000   0.25000   0.35000   11.00   0.06000   1\r\n"
            "RESI   0     \r\n"
            "O1       2  -0.12340   0.50000   0.75000   10.50   0.04000   2\r\n"
            "HKLF 4\r\n"
            "END\r\n");
}

// A test name out of a case's text: its index, then its letters and digits.
std::string casename(size_t index, std::string_view text) {
  // The index keeps names unique where the filtered text is the same: "C1" and "C1_" give case0_C1
  // and case14_C1. An empty text still gives a valid name.
  std::string name = "case" + std::to_string(index) + "_";
  std::copy_if(text.begin(), text.end(), std::back_inserter(name),
               [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
  return name;
}

// A full atom name and what it must turn into: the label padded to four columns, and the RESI
// record without its line end.
struct NameCase {
  std::string_view name;
  std::string_view label;
  std::string_view residuerecord;
};

class WriteinsNameTest : public WriteinsTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(WriteinsNameTest, NameGivesLabelClassAndResidueNumber) {
  const NameCase& c = GetParam();
  addplainatom(c.name);
  writeins();
  EXPECT_EQ(written(), std::string(c.residuerecord) + "\r\n" + plainrecord(c.label) +
                           std::string(kTrailer))
      << "name '" << c.name << "'";
}

// Labels are cut to four characters, and a missing number counts as 0. Fractions are rounded, so
// 12.7 gives 13 and 2.49 gives 2. The number has four columns: 1234 just fits, while 12345 becomes
// asterisks.
INSTANTIATE_TEST_SUITE_P(
    Names, WriteinsNameTest,
    ::testing::Values(NameCase{"C1", "C1  ", "RESI   0     "},
                      NameCase{"N1_2", "N1  ", "RESI   2     "},
                      NameCase{"C1_1", "C1  ", "RESI   1     "},
                      NameCase{"C1_TOL12", "C1  ", "RESI  12 TOL "},
                      NameCase{"C1_AB5", "C1  ", "RESI   5 AB  "},
                      NameCase{"C12A_TOLU3", "C12A", "RESI   3 TOLU"},
                      NameCase{"C1_PHENYL1", "C1  ", "RESI   1 PHE "},
                      NameCase{"C1_TOLU", "C1  ", "RESI   0 TOL "},
                      NameCase{"O1_HOH", "O1  ", "RESI   0 HOH "},
                      NameCase{"C12A_TOL1234", "C12A", "RESI1234 TOL "},
                      NameCase{"C12AB", "C12A", "RESI   0     "},
                      NameCase{"CL1_A12.7", "CL1 ", "RESI  13 A   "},
                      // Beyond the usual shapes.
                      NameCase{"", "    ", "RESI   0     "},
                      NameCase{"_TOL3", "    ", "RESI   3 TOL "},
                      NameCase{"C1_", "C1  ", "RESI   0     "},
                      NameCase{"LONGLABELXY_", "LONG", "RESI   0     "},
                      NameCase{"C1_T2.49", "C1  ", "RESI   2 T   "},
                      NameCase{"C1_A12345", "C1  ", "RESI**** A   "},
                      NameCase{"C_9999999999", "C   ", "RESI****     "}),
    [](const auto& testinfo) { return casename(testinfo.index, testinfo.param.name); });

// Only the number counts: C2_HOH1 follows C1_TOL1 without a new record although its class differs.
// Going back to residue 1 at C3_TOL1 writes its record again.
TEST_F(WriteinsTest, OnlyAChangedResidueNumberGetsAResidueRecord) {
  for (const std::string_view name : {"C1_TOL1", "C2_HOH1", "O1_HOH2", "O2_2", "C3_TOL1"}) {
    addplainatom(name);
  }
  writeins();
  EXPECT_EQ(written(), "RESI   1 TOL \r\n" + plainrecord("C1  ") + plainrecord("C2  ") +
                           "RESI   2 HOH \r\n" + plainrecord("O1  ") + plainrecord("O2  ") +
                           "RESI   1 TOL \r\n" + plainrecord("C3  ") + std::string(kTrailer));
}

// A name that starts with '_' never takes over the label of the atom before it.
TEST_F(WriteinsTest, NameStartingWithUnderscoreGetsBlankLabel) {
  addplainatom("C1_TOL1");
  addplainatom("_TOL1");
  addplainatom("_");
  writeins();
  EXPECT_EQ(written(), "RESI   1 TOL \r\n" + plainrecord("C1  ") + plainrecord("    ") +
                           "RESI   0     \r\n" + plainrecord("    ") + std::string(kTrailer));
}

struct OccupancyCase {
  float sof;
  float stored;
  std::string_view field;  // columns 41-48 of the atom record
};

// Free-variable codes used to be moved onto another variable: -21.0 came out as 9.00 + 10.
TEST_F(WriteinsTest, PlainOccupancyIsWrittenAndKeptAsTenPlusItsValueFreeVariablesAsTheyAre) {
  // Values above 0 and below 10 gain 10; zero, negative values and those from 10 up stay as they
  // are. 10.125 and 10.375 are exact in binary, so they show ties going to the even digit: 10.12
  // and 10.38.
  const std::vector<OccupancyCase> cases{{0.125f, 10.125f, "   10.12"},
                                         {0.375f, 10.375f, "   10.38"},
                                         {11.0f, 11.0f, "   11.00"},
                                         {10.0f, 10.0f, "   10.00"},
                                         {9.99f, 9.99f + 10.0f, "   19.99"},
                                         {21.0f, 21.0f, "   21.00"},
                                         {31.0f, 31.0f, "   31.00"},
                                         {-21.0f, -21.0f, "  -21.00"},
                                         {-0.5f, -0.5f, "   -0.50"},
                                         {0.0f, 0.0f, "    0.00"}};
  for (const OccupancyCase& c : cases) addatom({"C1", 1, 0.0f, 0.0f, 0.0f, c.sof, 0.05f, 1});
  writeins();

  const std::string output = written();
  // Label 4, isfac 6, three coordinates of 10, occupancy 8, uiso 10 and ifrag 4 make 62 columns,
  // plus CR LF.
  constexpr size_t kRecordLength = 62 + 2;
  const size_t first = output.find("\r\n") + 2;  // behind the one RESI record
  for (size_t k = 0; k < cases.size(); ++k) {
    const OccupancyCase& c = cases[k];
    const int32_t i = static_cast<int32_t>(k + 1);
    EXPECT_EQ(par.sof[i], c.stored) << "sof " << c.sof;
    // Offset 40 from the start of a record is column 41, where the occupancy begins.
    EXPECT_EQ(output.substr(first + k * kRecordLength + 40, 8), c.field) << "sof " << c.sof;
  }
}

struct HeaderCase {
  std::string_view header;
  std::string_view lines;
};

class WriteinsHeaderTest : public WriteinsTest,
                           public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(WriteinsHeaderTest, HeaderSplitsAtBarsUpToItsLastNonBlank) {
  setheader(GetParam().header);
  writeins();
  EXPECT_EQ(written(), std::string(GetParam().lines) + std::string(kTrailer));
}

// A bar ends a line, so "||" gives two empty lines and a final bar adds no further one. Blanks
// before a bar are kept, but those at the end of the header are dropped.
INSTANTIATE_TEST_SUITE_P(
    Headers, WriteinsHeaderTest,
    ::testing::Values(HeaderCase{"TITL demo|SFAC C O|UNIT 8 4", "TITL demo\r\nSFAC C O\r\nUNIT 8 4\r\n"},
                      HeaderCase{"|SFAC C O", "\r\nSFAC C O\r\n"},
                      HeaderCase{"", ""},
                      HeaderCase{"TITL a||UNIT 1", "TITL a\r\n\r\nUNIT 1\r\n"},
                      HeaderCase{"||", "\r\n\r\n"},
                      HeaderCase{"TITL a|", "TITL a\r\n"},
                      HeaderCase{"TITL a   |SFAC C   ", "TITL a   \r\nSFAC C\r\n"},
                      HeaderCase{"  TITL\ta", "  TITL\ta\r\n"}),
    [](const auto& testinfo) { return casename(testinfo.index, testinfo.param.header); });

TEST_F(WriteinsTest, LongHeaderSegmentIsWrittenWhole) {
  const std::string full(5000, 'A');
  setheader(full);
  writeins();
  EXPECT_EQ(written(), full + "\r\n" + std::string(kTrailer));
}

TEST_F(WriteinsTest, NoAtomsGivesHeaderAndClosingLinesOnly) {
  setheader("TITL empty|SFAC C");
  writeins();
  EXPECT_EQ(written(), "TITL empty\r\nSFAC C\r\nHKLF 4\r\nEND\r\n");
}

// With five decimals, 12345.6 and -1000 each need 11 characters in a field of 10, and 10000 needs
// five in a field of 4. The value 123456 exactly fills its six columns and is still printed.
TEST_F(WriteinsTest, FieldsTooNarrowAreFilledWithAsterisks) {
  addatom({"C1", 123456, 12345.6f, -1000.0f, 0.5f, 1.0f, 0.05f, 10000});
  writeins();
  const std::string twotoowide(20, '*');
  EXPECT_EQ(written(), "RESI   0     \r\nC1  123456" + twotoowide +
                           "   0.50000   11.00   0.05000****\r\n" + std::string(kTrailer));
}

}  // namespace
