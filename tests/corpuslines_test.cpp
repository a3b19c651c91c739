// Every sample instruction file run whole, its lines counted here on their own: the count
// reported is the number of atom lines (lines that are no instruction in any letter case, no
// comment and no include line),
// and every saved instruction line comes back in the output file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/corpus.hpp"
#include "support/runprogram.hpp"

namespace {

// Every instruction name of the format, the three-letter ones with their blank.
const std::set<std::string> kInstructions = [] {
  std::istringstream names(
      "ABIN ABSC ACTA ADDA AFIX AFLS ANIS ANSC ANSR AXIS BASF BEDE BIND BLOC BOND BUMP CELL "
      "CGLS CHAN CHIV CONF CONN DAMP DANG DEFS DELU DFIX DISP EADP EQIV ESEL EXTI EXYZ FACE "
      "FEND FFES FLAP FLAT FMAP FRAG FREE FVAR GRID HFIX HKLF HOPE HTAB ILSF ISOR L.S. LATT "
      "LAUE LIST LONE MERG MOLE MORE MOVE MPLA NCSY NEUT NOTR OMIT PART PATT PHAS PHIX PLAN "
      "PRIG PSEE RANG RESI REST RIGU RNUM RTAB SADI SAME SFAC SHEL SIMU SIZE SLIM SOCC SPEC "
      "SPIN STAG STIR SUBS SUMP SWAT SYMM TANG TEMP TEXP TIME TITL TREF TWIN TWST UNDO UNIT "
      "WGHT WIGL WPDB XNPD ZERR");
  std::set<std::string> all{"END ", "REM ", "ESD "};
  for (std::string name; names >> name;) all.insert(name);
  return all;
}();

const std::set<std::string> kSaved{"FVAR", "WGHT", "SYMM", "ZERR", "SFAC", "UNIT", "CELL", "LATT", "REM "};

// What the input should give, found line by line.
struct Reading {
  int32_t atoms = 0;
  std::vector<std::string> saved;  // as written back: keyword, then the text up to its last non-blank
  bool savedbeforetitle = false;   // a title starts the header over: only the lines behind it count
};

std::vector<std::string> filelines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t end = std::min(bytes.find('\n', start), bytes.size());
    std::string line = bytes.substr(start, end - start);
    if (end < bytes.size() && line.ends_with('\r')) line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::string upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Columns 5 to 84, as the reader takes them.
std::string cardof(const std::string& line) {
  std::string padded = line.substr(0, 84);
  padded.resize(84, ' ');
  return padded.substr(4);
}

Reading expectedreading(const std::string& bytes) {
  Reading reading;
  const std::vector<std::string> lines = filelines(bytes);
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    const std::string key = upper((line + "    ").substr(0, 4));
    const std::string card = cardof(line);
    // Empty and indented lines are comments, "+file" an include line.
    if (line.empty() || line[0] == ' ' || line[0] == '\t' || line[0] == '+' || key == "RESI") continue;
    if (key == "TITL") {
      reading.savedbeforetitle = reading.savedbeforetitle || !reading.saved.empty();
      reading.saved.clear();
      continue;
    }
    if (key == "END ") break;
    if (kInstructions.count(key) == 0) ++reading.atoms;
    if (kSaved.count(key) != 0) reading.saved.push_back(key + card.substr(0, card.find_last_not_of(' ') + 1));
    // A continued line takes the next one, and that one the next when it holds "=" too.
    bool continued = key != "REM " && card.find('=') != std::string::npos;
    while (continued && ++k < lines.size()) continued = cardof(lines[k]).find('=') != std::string::npos;
  }
  return reading;
}

// The output's lines in front of the first residue record, or of the closing lines.
std::vector<std::string> headerlines(const std::string& output) {
  std::vector<std::string> lines = filelines(output);
  const auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line == "HKLF 4" || (line.size() == 13 && line.starts_with("RESI"));
  });
  lines.erase(first, lines.end());
  return lines;
}

int32_t reportedcount(const std::string& console) {
  std::smatch read;
  static const std::regex kRead(R"(>> Read *([0-9]+) atoms)");
  return std::regex_search(console, read, kRead) ? std::stoi(read[1]) : -1;
}

class SampleLines : public testing::TestWithParam<std::string> {};

TEST_P(SampleLines, CountIsTheAtomLinesAndNoSavedLineIsLost) {
  if (GetParam() == kNoSamples) GTEST_SKIP() << missingsample(samplefolder());
  const std::string input = readfile(samplefolder() / GetParam());
  const Reading expected = expectedreading(input);

  const Scratch scratch;
  scratch.put("in.res", input);
  const RunResult result = runprogram(scratch, "in.res\nout.res\n\n\n\n\n");
  ASSERT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(reportedcount(result.console), expected.atoms);

  // Behind the title, the saved lines in their order; older text that a later title did not
  // cover may follow the last of them.
  const std::vector<std::string> header = headerlines(scratch.get("out.res"));
  if (header.empty() && expected.saved.empty()) return;  // neither a title nor a saved line
  ASSERT_GE(header.size(), expected.saved.size() + 1);
  for (size_t k = 0; k < expected.saved.size(); ++k) {
    const std::string& written = header[k + 1];
    const bool last = k + 1 == expected.saved.size();
    if (last && expected.savedbeforetitle) {
      EXPECT_TRUE(written.starts_with(expected.saved[k])) << written;
    } else {
      EXPECT_EQ(written, expected.saved[k]) << "saved line " << k + 1;
    }
  }
  if (!expected.savedbeforetitle) {
    EXPECT_EQ(header.size(), expected.saved.size() + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleLines, testing::ValuesIn(samplefiles()),
                         [](const testing::TestParamInfo<std::string>& param) { return sampletestname(param.param); });

}  // namespace
