// Whole runs on hostile input and in hostile surroundings: lines of a megabyte, a full atom
// table and one atom line too many, output names that lead back to the input or into a
// directory, and the console input ending at every prompt while an older output file waits.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/runprogram.hpp"

namespace fs = std::filesystem;

namespace {

// The answers of a whole run: no lists, the farthest atom as every start atom.
std::string wholerun(const std::string& output = "out.res") {
  return "in.res\n" + output + "\n\n\n\n\n";
}

std::vector<std::string> lines(const std::string& text, const std::string& lineend) {
  std::vector<std::string> found;
  size_t start = 0;
  for (size_t end = text.find(lineend); end != std::string::npos; end = text.find(lineend, start)) {
    found.push_back(text.substr(start, end - start));
    start = end + lineend.size();
  }
  if (start < text.size()) found.push_back(text.substr(start));
  return found;
}

std::string secondline(const std::string& errors) {
  const std::vector<std::string> report = lines(errors, "\n");
  return report.size() == 2 ? report[1] : "(not a two-line report) " + errors;
}

// ---- Lines of a megabyte: only columns 1 to 84 of a line may count ----

constexpr size_t kMegabyte = size_t{1} << 20;

// Numbers and continuation marks, so that a reader looking past column 84 would change
// what it reads.
std::string junk(size_t length) {
  const std::string pattern = " = 7 -7.5 C9 = ";
  std::string text;
  while (text.size() < length) text += pattern;
  text.resize(length);
  return text;
}

const std::vector<std::string> kLongLineFile = {
    "TITL long lines",
    "CELL 0.71 10 10 10 90 90 90",
    "REM  a saved line",
    "C1   1 0.1 0.1 0.1 11 0.05",
    "C2   1 0.2 0.1 0.1 11 0.05 =",
    "    0.01 0.02 0.03",
    "C3   1 0.3 0.1 0.1 11 0.05",
    "C4   1 0.4 0.1 0.1 11 0.05",  // the last line, without a line end
};

// The file with line `longline` filled with blanks to column 84 and `tail` behind it.
std::string longlinefile(size_t longline, const std::string& tail) {
  std::string file;
  for (size_t i = 0; i < kLongLineFile.size(); ++i) {
    std::string line = kLongLineFile[i];
    if (i == longline) {
      line.resize(84, ' ');
      line += tail;
    }
    file += line;
    if (i + 1 < kLongLineFile.size()) file += "\n";
  }
  return file;
}

struct RunOutcome {
  RunResult result;
  std::string output;
};

RunOutcome runon(const std::string& input, const std::string& answers = wholerun()) {
  const Scratch scratch;
  scratch.put("in.res", input);
  RunOutcome outcome{runprogram(scratch, answers), ""};
  if (scratch.has("out.res")) outcome.output = scratch.get("out.res");
  return outcome;
}

TEST(HostileLongLines, MegabyteLineReadsLikeItsFirst84Columns) {
  const struct {
    const char* what;
    size_t line;
  } cases[] = {{"title", 0}, {"saved header line", 2}, {"atom line", 3},
               {"skipped continuation line", 5}, {"last line without line end", 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RunOutcome cut = runon(longlinefile(c.line, ""));
    const RunOutcome full = runon(longlinefile(c.line, junk(kMegabyte)));
    ASSERT_EQ(cut.result.status, 0);
    EXPECT_EQ(full.result.status, 0);
    EXPECT_EQ(full.result.errors, "");
    EXPECT_EQ(full.result.console, cut.result.console);
    EXPECT_EQ(full.output, cut.output);
    EXPECT_NE(full.output.find("C4       1   0.40000"), std::string::npos);
  }
}

TEST(HostileLongLines, FileThatIsOneMegabyteLineWithoutLineEnd) {
  std::string line = "C1   1 0.1 0.2 0.3 11 0.05";
  line.resize(84, ' ');
  const RunOutcome outcome = runon(line + junk(kMegabyte));
  EXPECT_EQ(outcome.result.status, 0);
  EXPECT_EQ(outcome.output,
            "RESI   0     \r\n"
            "C1       1   0.10000   0.20000   0.30000   11.00   0.05000   1\r\n"
            "HKLF 4\r\nEND\r\n");
}

// ---- CR LF line ends wherever a read may stop ----

// Short atom lines whose CR is the last byte of every 4096-byte stretch of the file and
// whose LF the first of the next, so that a pair falls apart at the end of any read block
// that is a multiple of 4096 bytes. Lines of blanks fill the gaps; a CR kept by mistake
// would show in the atoms' names.
std::string splitlineends() {
  constexpr size_t kStretch = 4096;
  std::string file = "TITL line ends\r\n";
  for (size_t k = 1; k <= 256; ++k) {
    const std::string name = "C" + std::to_string(k % 100);  // short enough to take a CR in
    const size_t atomline = k * kStretch - 1 - name.size();
    file += std::string(atomline - file.size() - 2, ' ') + "\r\n";
    file += name + "\r\n";
  }
  return file;
}

std::string withlinefeeds(std::string text) {
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
  return text;
}

TEST(HostileLineEnds, CrLfSplitAtEveryBlockEndReadsLikeLf) {
  const std::string crlf = splitlineends();
  ASSERT_EQ(crlf.substr(4 * 4096 - 1, 2), "\r\n");
  const RunOutcome fromcrlf = runon(crlf);
  const RunOutcome fromlf = runon(withlinefeeds(crlf));
  EXPECT_EQ(fromcrlf.result.status, 0);
  EXPECT_EQ(fromcrlf.result.console, fromlf.result.console);
  EXPECT_EQ(fromcrlf.output, fromlf.output);
  EXPECT_NE(fromcrlf.output.find("\r\nC56      0   0.00000"), std::string::npos);
  EXPECT_EQ(fromcrlf.output.find("\r\r"), std::string::npos);
}

// ---- A full table and one atom line too many ----

constexpr int32_t kChainLength = 40;
constexpr int32_t kFullTable = 10000;

// Straight chains of atoms 1.5 Å apart, 5 Å between chains, each chain's atoms listed in a
// scrambled order, so that only the re-sort from an end atom puts them in line. isfac is
// 100 × chain + place along the chain, so that every atom can be found again in the output
// and its neighbours told from the place numbers.
std::string chains(int32_t atoms) {
  std::string file = "TITL capacity\nCELL 0.71 100 100 100 90 90 90\n";
  for (int32_t n = 0; n < atoms; ++n) {
    const int32_t chain = n / kChainLength;
    // 7 and 40 share no factor; the first atom listed sits in the middle of its chain.
    const int32_t place = ((n % kChainLength) * 7 + kChainLength / 2) % kChainLength;
    char line[80];
    std::snprintf(line, sizeof line, "C    %d %.4f %.4f %.4f 11 0.05\n", 100 * chain + place,
                  0.015 * place, 0.05 * (chain % 16), 0.05 * (chain / 16));
    file += line;
  }
  return file + "END\n";
}

struct AtomRecordIds {
  int32_t isfac;
  int32_t ifrag;
};

// isfac (columns 5-10) and ifrag (59-62) of every atom record: the lines of 62 characters.
std::vector<AtomRecordIds> atomrecords(const std::string& output) {
  std::vector<AtomRecordIds> records;
  for (const std::string& line : lines(output, "\r\n")) {
    if (line.size() == 62) records.push_back({std::stoi(line.substr(4, 6)), std::stoi(line.substr(58, 4))});
  }
  return records;
}

TEST(HostileCapacity, FullTableIsSortedAndWrittenWhole) {
  const RunOutcome outcome = runon(chains(kFullTable));
  ASSERT_EQ(outcome.result.status, 0) << outcome.result.errors;
  EXPECT_NE(outcome.result.console.find("  >> Read10000 atoms\r\n"), std::string::npos);
  const std::vector<AtomRecordIds> records = atomrecords(outcome.output);
  ASSERT_EQ(records.size(), static_cast<size_t>(kFullTable));

  std::set<int32_t> ids;
  std::map<int32_t, std::vector<int32_t>> idsbyfragment;  // in output order
  int32_t previousfragment = 0;
  for (const AtomRecordIds& record : records) {
    ids.insert(record.isfac);
    ASSERT_GE(record.ifrag, 1);
    // Each fragment stands in one unbroken run.
    if (record.ifrag != previousfragment) {
      ASSERT_EQ(idsbyfragment.count(record.ifrag), 0u);
    }
    previousfragment = record.ifrag;
    idsbyfragment[record.ifrag].push_back(record.isfac);
  }
  EXPECT_EQ(ids.size(), static_cast<size_t>(kFullTable));
  EXPECT_EQ(*ids.begin(), 0);
  EXPECT_EQ(*ids.rbegin(), 100 * (kFullTable / kChainLength - 1) + kChainLength - 1);
  EXPECT_EQ(idsbyfragment.size(), static_cast<size_t>(kFullTable / kChainLength));
  // Re-sorted from an end atom, every chain is one fragment, in order from one end to the other.
  for (const auto& [fragment, fragmentids] : idsbyfragment) {
    ASSERT_EQ(fragmentids.size(), static_cast<size_t>(kChainLength)) << "fragment " << fragment;
    const int32_t chain = fragmentids.front() / 100;
    const bool upward = fragmentids.front() % 100 == 0;
    for (int32_t k = 0; k < kChainLength; ++k) {
      const int32_t place = upward ? k : kChainLength - 1 - k;
      ASSERT_EQ(fragmentids[static_cast<size_t>(k)], 100 * chain + place) << "fragment " << fragment;
    }
  }
}

TEST(HostileCapacity, AtomLineBeyondTheTableStopsBeforeAnythingIsWritten) {
  const std::string input = chains(kFullTable + 1);
  const struct {
    const char* what;
    bool existing;
  } cases[] = {{"new output file", false}, {"existing output file", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Scratch scratch;
    scratch.put("in.res", input);
    const std::string old = "an older output file\r\n";
    if (c.existing) scratch.put("out.res", old);
    const RunResult result = runprogram(scratch, wholerun());
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(secondline(result.errors), "Runtime error: Too many atoms: more than 10000 atom lines");
    EXPECT_NE(result.errors.find("(unit = 1, file = 'in.res')"), std::string::npos);
    EXPECT_TRUE(result.console.ends_with(" Output file: "));
    EXPECT_EQ(scratch.get("out.res"), c.existing ? old : "");
  }
}

TEST(HostileCapacity, AtomLinesBehindEndDoNotCount) {
  std::string input = chains(kFullTable);
  input += "C    1 0.5 0.5 0.5 11 0.05\n";
  const RunOutcome outcome = runon(input);
  EXPECT_EQ(outcome.result.status, 0) << outcome.result.errors;
  EXPECT_EQ(atomrecords(outcome.output).size(), static_cast<size_t>(kFullTable));
}

// ---- Output names that lead back to the input or into a directory ----

TEST(HostileOutputName, NeitherTheInputNorADirectoryIsTouched) {
  const std::string input = "TITL keep\nC1   1 0.1 0.1 0.1 11 0.05\nEND\n";
  const struct {
    const char* what;
    const char* name;
    const char* condition;
  } cases[] = {
      {"symbolic link to the input", "link.res", "File already opened in another unit"},
      {"directory holding a file", "folder", "Cannot open directory 'folder'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Scratch scratch;
    scratch.put("in.res", input);
    fs::create_symlink("in.res", scratch.dir() / "link.res");
    fs::create_directory(scratch.dir() / "folder");
    scratch.put("folder/kept.res", "kept\n");
    const RunResult result = runprogram(scratch, wholerun(c.name));
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(secondline(result.errors), std::string("Runtime error: ") + c.condition);
    EXPECT_TRUE(result.console.ends_with(" Output file: "));
    EXPECT_EQ(scratch.get("in.res"), input);
    EXPECT_EQ(scratch.get("folder/kept.res"), "kept\n");
    EXPECT_TRUE(fs::is_symlink(scratch.dir() / "link.res"));
  }
}

// ---- The console input ending at every prompt ----

// One chain of 30 atoms: big enough to be re-sorted, so input-atom mode asks for a start atom.
std::string thirtyatoms() {
  std::string file = "TITL thirty\nCELL 0.71 100 100 100 90 90 90\n";
  for (int32_t k = 1; k <= 30; ++k) {
    char line[80];
    std::snprintf(line, sizeof line, "C%-4d 1 %.3f 0.5 0.5 11 0.05\n", k, 0.015 * k);
    file += line;
  }
  return file + "END\n";
}

TEST(HostileConsole, EndOfInputAtEveryPromptKeepsAnOlderOutputFile) {
  // Input file, output file, atom lists, start mode (input atom), pause, start atom, closing.
  const std::vector<std::string> answers = {"in.res", "out.res", "", "2", "", "C30", ""};
  const std::vector<std::string> prompts = {"input file", "output file", "atom list", "start mode",
                                            "pause",      "start atom",  "closing"};
  std::string dialogue;
  for (const std::string& answer : answers) dialogue += answer + "\n";
  const std::string input = thirtyatoms();
  const std::string newcontent = runon(input, dialogue).output;
  ASSERT_NE(newcontent.find("C30      1   0.45000"), std::string::npos);

  const std::string old = [] {
    std::string text(200000, 'X');
    return text.append("\r\n");
  }();
  for (size_t given = 0; given <= answers.size(); ++given) {
    const bool complete = given == answers.size();
    SCOPED_TRACE(complete ? "whole dialogue" : "end at the " + prompts[given] + " prompt");
    const Scratch scratch;
    scratch.put("in.res", input);
    scratch.put("out.res", old);
    std::string typed;
    for (size_t k = 0; k < given; ++k) typed += answers[k] + "\n";
    const RunResult result = runprogram(scratch, typed);
    if (complete) {
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(result.errors, "");
    } else {
      EXPECT_EQ(result.status, 2);
      EXPECT_EQ(secondline(result.errors), "Runtime error: End of file");
      EXPECT_NE(result.errors.find("(unit = 5, file = 'stdin')"), std::string::npos);
    }
    // Only the writer replaces the older file, and then whole.
    const bool written = given >= answers.size() - 1;
    EXPECT_EQ(scratch.get("out.res"), written ? newcontent : old);
    EXPECT_EQ(scratch.get("in.res"), input);
  }
}

}  // namespace
