// Keep mode's writer: exact bytes for a given unit order, context re-created from the input's
// own lines, line ends as in the input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/reversedunits.hpp"

namespace {

std::string crlf(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

const std::string kHead = "TITL t\nCELL 0.71 10 10 10 90 90 90\nSFAC C H\nUNIT 1 1\n";

const std::string kParts = kHead +
                           "C1 1 0.1 0.1 0.1 11 0.05\n"
                           "PART 1 21\n"
                           "C2 1 0.2 0.2 0.2 21 0.05\n"
                           "PART -2 -21\n"
                           "C3 1 0.3 0.3 0.3 -21 0.05\n"
                           "PART 0\n"
                           "Q1 1 0.5 0.5 0.5 11 0.05 1.2\n"
                           "HKLF 4\nEND\n";

const std::string kPartsReversed = kHead +
                                   "PART -2 -21\n"
                                   "C3 1 0.3 0.3 0.3 -21 0.05\n"
                                   "PART 1 21\n"
                                   "C2 1 0.2 0.2 0.2 21 0.05\n"
                                   "PART 0\n"
                                   "C1 1 0.1 0.1 0.1 11 0.05\n"
                                   "Q1 1 0.5 0.5 0.5 11 0.05 1.2\n"
                                   "HKLF 4\nEND\n";

TEST(KeepWriter, PartsAreRestoredFromTheInputsOwnLines) {
  EXPECT_EQ(reversedunits(kParts), kPartsReversed);
}

TEST(KeepWriter, CrLfStaysCrLf) {
  EXPECT_EQ(reversedunits(crlf(kParts)), crlf(kPartsReversed));
}

TEST(KeepWriter, NoFinalLineEndStaysWithout) {
  std::string in = kParts;
  std::string out = kPartsReversed;
  in.pop_back();
  out.pop_back();
  EXPECT_EQ(reversedunits(in), out);
  EXPECT_EQ(reversedunits(crlf(kParts).substr(0, crlf(kParts).size() - 2)),
            crlf(kPartsReversed).substr(0, crlf(kPartsReversed).size() - 2));
}

TEST(KeepWriter, ALastLineWithoutEndThatMovesGetsOne) {
  EXPECT_EQ(reversedunits(kHead + "C1 1 0.1 0.1 0.1\nC2 1 0.2 0.2 0.2"), kHead + "C2 1 0.2 0.2 0.2\nC1 1 0.1 0.1 0.1");
  // The line that ends the output loses its own end, CR LF in a file of LF lines.
  EXPECT_EQ(reversedunits(kHead + "C1 1 0.1 0.1 0.1\r\nC2 1 0.2 0.2 0.2"), kHead + "C2 1 0.2 0.2 0.2\nC1 1 0.1 0.1 0.1");
}

// A last line cut after its CR (no LF follows) must not take the next line onto it when it
// moves: it ends like the file's lines there, and the output ends in the CR alone as the
// input did. Also where that line continues a record ("=" at the end of the line before).
TEST(KeepWriter, ALastLineEndingInACrAloneThatMovesGetsTheFilesLineEnd) {
  const std::string lf = kHead + "C1 1 0.1 0.1 0.1\nC2 1 0.2 0.2 0.2\r";
  EXPECT_EQ(reversedunits(lf), kHead + "C2 1 0.2 0.2 0.2\nC1 1 0.1 0.1 0.1\r");
  const std::string crlfcut = crlf(kHead + "C1 1 0.1 0.1 0.1\nC2 1 0.2 0.2 0.2 =\n  11 0.05\n");
  EXPECT_EQ(reversedunits(crlfcut.substr(0, crlfcut.size() - 1)),
            crlf(kHead + "C2 1 0.2 0.2 0.2 =\n  11 0.05\nC1 1 0.1 0.1 0.1\n").substr(0, crlfcut.size() - 1));
}

TEST(KeepWriter, ResiduesAndAfixGroupsReadAsBefore) {
  const std::string in = kHead +
                         "RESI 1 TOL\n"
                         "C1 1 0.1 0.1 0.1 11 0.05\n"
                         "AFIX 137\n"
                         "H1A 2 0.1 0.1 0.2 11 -1.5\n"
                         "AFIX 0\n"
                         "RESI 0\n"
                         "REM between\n"
                         "C2 1 0.2 0.2 0.2 11 0.05\n"
                         "AFIX 43\n"
                         "H2 2 0.2 0.2 0.3 11 -1.2\n"
                         "Q1 1 0.5 0.5 0.5 11 0.05 1.2\n"
                         "HKLF 4\nEND\n";
  // The RESI line in front of the first atom belongs to the head, which is copied as it is.
  // An AFIX group left open is closed before the next unit's residue begins.
  const std::string out = kHead +
                          "RESI 1 TOL\n"
                          "RESI 0\n"
                          "REM between\n"
                          "C2 1 0.2 0.2 0.2 11 0.05\n"
                          "AFIX 43\n"
                          "H2 2 0.2 0.2 0.3 11 -1.2\n"
                          "AFIX 0\n"
                          "RESI 1 TOL\n"
                          "C1 1 0.1 0.1 0.1 11 0.05\n"
                          "AFIX 137\n"
                          "H1A 2 0.1 0.1 0.2 11 -1.5\n"
                          "AFIX 0\n"
                          "RESI 0\n"
                          "Q1 1 0.5 0.5 0.5 11 0.05 1.2\n"
                          "HKLF 4\nEND\n";
  EXPECT_EQ(reversedunits(in), out);
}

}  // namespace
