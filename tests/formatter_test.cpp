// The record formatter: field editing, write statements with their control elements and
// reversion, read statements, list-directed and internal writes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "records/editing.hpp"
#include "records/statements.hpp"
#include "records/stop.hpp"
#include "records/units.hpp"
#include "support/console.hpp"

namespace {

using Chars4 = std::array<char, 4>;
using Chars80 = std::array<char, 80>;

// A variable of fixed length as the formatter takes it: text beyond N characters is cut and the
// rest is blank, so chars<4>("TOL") holds "TOL ". The fill has to come before the copy, since an
// array made with {} holds zero bytes, and those would not compare equal to blanks.
template <size_t N>
std::array<char, N> chars(std::string_view text) {
  std::array<char, N> value{};
  value.fill(' ');
  std::copy_n(text.begin(), std::min(N, text.size()), value.begin());
  return value;
}

std::string blanks(size_t n) { return std::string(n, ' '); }

// Starts from an empty string, so that the comparison sees this one field and nothing ahead of it.
std::string realfield(float value, int32_t width, int32_t decimals) {
  std::string field;
  io::putreal(field, value, width, decimals);
  return field;
}
std::string integerfield(int32_t value, int32_t width) {
  std::string field;
  io::putinteger(field, value, width);
  return field;
}
std::string textfield(std::string_view value, int32_t width) {
  std::string field;
  io::puttext(field, value, width);
  return field;
}

// The value is a float, so a case tests the number as stored in single precision: 9999.99f is
// expected back as 9999.99023.
struct RealCase {
  float value;
  int32_t width, decimals;
  const char* expected;
};

// 10.125 and 10.375 are exact in binary, so with two decimals they are true ties and go to the
// even digit: 10.12 and 10.38. A field too narrow first gives up the zero before the point, and
// only then turns to asterisks: 0.5 with five decimals fits width 6 as ".50000", but -0.5 needs
// seven characters there. Infinity is spelled out where it fits and shortened otherwise: -inf
// needs nine columns, so width 8 gives "-Inf".
TEST(RealField, RoundsTheStoredValueToNearestTiesToEven) {
  const float inf = std::numeric_limits<float>::infinity();
  const RealCase cases[] = {
      {0.5f, 10, 5, "   0.50000"},      {-0.25f, 10, 5, "  -0.25000"},
      {-0.000001f, 10, 5, "  -0.00000"}, {-0.0f, 10, 5, "  -0.00000"},
      {0.0f, 10, 5, "   0.00000"},      {10.125f, 8, 2, "   10.12"},
      {10.375f, 8, 2, "   10.38"},       {11.0f, 8, 2, "   11.00"},
      {0.1f, 10, 5, "   0.10000"},      {-0.1234f, 10, 5, "  -0.12340"},
      {0.000005f, 10, 5, "   0.00000"},  // stored slightly below the halfway point
      {0.000035f, 10, 5, "   0.00004"},  // stored slightly above it
      {12345.6f, 10, 5, "**********"},   {10000.0f, 10, 5, "**********"},
      {-1000.0f, 10, 5, "**********"},   {9999.99f, 10, 5, "9999.99023"},
      {-999.5f, 10, 5, "-999.50000"},    {0.5f, 6, 5, ".50000"},
      {-0.5f, 7, 5, "-.50000"},          {-0.5f, 6, 5, "******"},
      {1.0e30f, 10, 5, "**********"},    {std::nanf(""), 10, 5, "       NaN"},
      {inf, 8, 2, "Infinity"},           {-inf, 8, 2, "    -Inf"},
      {-inf, 10, 5, " -Infinity"},       {inf, 3, 1, "Inf"},
      {1.0e-40f, 10, 5, "   0.00000"},   {-1.0e-40f, 10, 5, "  -0.00000"},
      {0.25f, 2, 0, "0."},               {0.25f, 1, 0, "."},  // no decimals: the zero may go too
      {-0.0f, 2, 0, "-."},               {7.5f, 2, 0, "8."},
      {99.999f, 8, 2, "  100.00"},       {1.0e9f, 14, 2, " 1000000000.00"},  // one digit more
      {0x1.8p63f, 22, 0, " 13835058055282163712."},                     // 20 digits
  };
  for (const RealCase& c : cases) {
    EXPECT_EQ(realfield(c.value, c.width, c.decimals), c.expected) << c.value;
  }
}

// The sign takes a column of its own, so -10 overflows a width of 2 just as 100 does. The smallest
// int32_t is included because its magnitude, 2147483648, does not fit in that type, so its digits
// cannot be had by simply negating it.
TEST(IntegerField, RightJustifiesOrFillsWithAsterisks) {
  EXPECT_EQ(integerfield(12, 4), "  12");
  EXPECT_EQ(integerfield(-5, 3), " -5");
  EXPECT_EQ(integerfield(0, 2), " 0");
  EXPECT_EQ(integerfield(12345, 4), "****");
  EXPECT_EQ(integerfield(100, 2), "**");
  EXPECT_EQ(integerfield(-10, 2), "**");
  EXPECT_EQ(integerfield(std::numeric_limits<int32_t>::min(), 11), "-2147483648");
  // Digit counts at the powers of ten.
  EXPECT_EQ(integerfield(9, 1), "9");
  EXPECT_EQ(integerfield(10, 1), "*");
  EXPECT_EQ(integerfield(99, 3), " 99");
  EXPECT_EQ(integerfield(1000000000, 10), "1000000000");
  EXPECT_EQ(integerfield(std::numeric_limits<int32_t>::max(), 10), "2147483647");
}

// A value too long keeps its first characters, and a short one moves to the right end of the
// field. Width 0 stands for the value's own length, so "TOL " comes back with its blank.
TEST(TextField, CutsOrPadsOnTheLeft) {
  EXPECT_EQ(textfield("C1_TOL12    ", 6), "C1_TOL");
  EXPECT_EQ(textfield("TOL ", 0), "TOL ");
  EXPECT_EQ(textfield("ab", 5), "   ab");
}

class Console : public testing::Test {
 protected:
  // Built anew for each test, as the framework makes one fixture object per test.
  ScriptedConsole console;
};

// The a without a width writes all four characters of the variable, which is why a blank stands
// behind TOL. In the second format the text ' ATOMS' follows the last item and must still be
// written.
TEST_F(Console, WritesFieldsAndTextBehindTheLastItem) {
  io::write(6, "('RESI',i4,1x,a)", int32_t{12}, chars<4>("TOL"));
  io::write(6, "('   > REMAINING:',i4,' ATOMS')", int32_t{7});
  EXPECT_EQ(console.written(), "RESI  12 TOL \r\n   > REMAINING:   7 ATOMS\r\n");
}

// Ten names fill a record. An eleventh starts the format again on a new record, with the five
// blanks repeated, while exactly ten must not leave an empty record behind. With no items at all
// one record is still written, and its blanks are dropped.
TEST_F(Console, RevertsToTheStartOfTheFormatForItemsLeftOver) {
  const auto name = [](int i) { return chars<12>("N" + std::to_string(i)); };
  for (const int count : {10, 11, 23, 3, 0}) {
    std::vector<io::Item> items;
    std::vector<std::array<char, 12>> names;
    for (int i = 1; i <= count; ++i) names.push_back(name(i));
    // All names stand in the vector before the first item is made from one, because a later
    // push_back could move the arrays.
    for (const auto& n : names) items.push_back(io::item(n));
    io::writeitems(6, "(5x,10a6)", items);
  }
  std::string expected;
  // Built from the rule rather than from the formatter's loop: item 1, 11 or 21 opens a record
  // with five blanks, and each tenth or last item closes it. The names are 12 characters long, and
  // a6 keeps the first six.
  for (const int count : {10, 11, 23, 3, 0}) {
    for (int i = 1; i <= count; ++i) {
      if (i % 10 == 1) expected += blanks(5);
      expected += (textfield(io::text(name(i)), 6));
      if (i % 10 == 0 || i == count) expected += "\r\n";
    }
    if (count == 0) expected += "\r\n";
  }
  EXPECT_EQ(console.written(), expected);
}

// Each slash ends one record, so two in front give two line ends before the text. After a prompt
// left open by $, the first slash ends the prompt's own line and the second makes the empty one.
// The number 100 does not fit i2 and becomes two asterisks.
TEST_F(Console, SlashesEndRecordsAndDollarLeavesThePromptOpen) {
  io::write(6, "(//'  :: ATOMS of FRAGMENT',i2)", int32_t{3});
  io::write(6, "(//'  :: ATOMS of FRAGMENT',i2)", int32_t{100});
  io::write(6, "(/' Input RES/INS file: ',$)");
  io::write(6, "(//' Output file: ',$)");
  EXPECT_EQ(console.written(),
            "\r\n\r\n  :: ATOMS of FRAGMENT 3\r\n\r\n\r\n  :: ATOMS of FRAGMENT**\r\n"
            "\r\n Input RES/INS file: \r\n\r\n Output file: ");
}

// 2h takes exactly the two characters behind it, a colon and a blank, so the $ that follows is
// again a control element and not text.
TEST_F(Console, CopiesHTextAndQuotedTextWithBlanksAndTabs) {
  io::write(6, "( /'    INPUT START ATOM ([Cr]=Atom having the ','LONGEST vector)',2h: $)");
  io::write(6, "(//' \tJob finshed. OK? ',$)");
  io::write(6, "(//9x,'SORT atoms array along structure'/9x,'================================')");
  EXPECT_EQ(console.written(),
            "\r\n    INPUT START ATOM ([Cr]=Atom having the LONGEST vector): "
            "\r\n\r\n \tJob finshed. OK? "
            "\r\n\r\n         SORT atoms array along structure\r\n         " +
                std::string(32, '=') + "\r\n");
}

// Parsed formats are found again by the address of their text; a text changed in place at
// the same address must not find the old one.
TEST_F(Console, AFormatTextChangedInPlaceIsReadAnew) {
  std::string format = "('A',i2)";
  const std::array<io::Item, 1> items{io::item(int32_t{1})};
  io::writeitems(6, io::Format(format.c_str()), items);
  // Index 2 is the letter between the quotes. The length stays the same, so the string keeps its
  // buffer and the format its address.
  format[2] = 'B';
  io::writeitems(6, io::Format(format.c_str()), items);
  EXPECT_EQ(console.written(), "A 1\r\nB 1\r\n");
}

// 5x only moves the position, and the blanks appear once something is written behind them. In
// 'a',5x/'b' the slash ends the record first, so they are lost.
TEST_F(Console, DropsBlanksOwedAtTheEndOfARecord) {
  io::write(6, "(5x)");
  io::write(6, "('a',5x/'b')");
  EXPECT_EQ(console.written(), "\r\na\r\nb\r\n");
}

// The opening blank joins the two in the text to make three. Nothing is put between the items, and
// the name keeps its full 12 characters.
TEST_F(Console, ListDirectedWriteStartsWithOneBlank) {
  io::listwrite(6, {"  >> Over connectivity for ", io::text(chars<12>("C1"))});
  EXPECT_EQ(console.written(), "   >> Over connectivity for C1          \r\n");
}

// The second write supplies just two characters, and the other ten must come out blank. The x
// filling beforehand shows that the first write reaches all twelve.
TEST(InternalWrite, BlanksTheWholeVariable) {
  std::array<char, 12> name{};
  name.fill('x');
  io::internalwrite(name, "(12(1h ))");
  EXPECT_EQ(io::text(name), blanks(12));
  io::internalwrite(name, "('ab')");
  EXPECT_EQ(io::text(name), "ab" + blanks(10));
}

struct ReadCase {
  const char* bytes;
  const char* key;   // expected first variable (4 characters)
  const char* card;  // expected second variable, without its blank padding
};

// a4 takes columns 1 to 4 and the plain a as many as its variable holds, with blanks where the
// line is too short. The CR of a CR LF pair belongs to the line end. The last case has no line end
// and still counts as a record.
TEST(FormattedRead, SplitsPadsAndSkipsTheRestOfTheRecord) {
  const ReadCase cases[] = {
      {"CELL 1.54 10.0\n", "CELL", " 1.54 10.0"},
      {"CELL 1.54 10.0\r\n", "CELL", " 1.54 10.0"},
      {"C1\n", "C1  ", ""},
      {"\n", "    ", ""},
      {"ab\rcd\n", "ab\rc", "d"},  // a CR that does not end the line is data
      {"TITL last line", "TITL", " last line"},
  };
  for (const ReadCase& c : cases) {
    std::string bytes = c.bytes;
    ScriptedConsole console(bytes);
    Chars4 key{};
    Chars80 card{};
    io::read(5, "(a4,a)", key, card);
    EXPECT_EQ(io::text(key), c.key) << c.bytes;
    EXPECT_EQ(io::text(card), c.card + blanks(80 - std::string(c.card).size())) << c.bytes;
  }
}

TEST(FormattedRead, TakesColumnsFiveTo84AndDropsTheRest) {
  const std::string card(90, '7');
  ScriptedConsole console("ATOM" + card + "\nnext\n");
  Chars4 key{};
  Chars80 rest{};
  io::read(5, "(a4,a)", key, rest);
  EXPECT_EQ(io::text(rest), std::string(80, '7'));
  io::read(5, "(4x,a)", rest);
  EXPECT_EQ(io::text(rest), blanks(80));  // "next" has nothing behind column 4
}

// A field wider than the variable gives its rightmost characters, so a6 into four keeps "cdef". A
// narrower one fills from the left, with blanks behind it.
TEST(FormattedRead, FitsFieldWidthsToTheVariable) {
  ScriptedConsole console("abcdef\nabcdef\n");
  std::array<char, 4> value{};
  io::read(5, "(a6)", value);
  EXPECT_EQ(io::text(value), "cdef");
  io::read(5, "(a2)", value);
  EXPECT_EQ(io::text(value), "ab  ");
}

TEST(FormattedRead, ReadWithoutVariablesConsumesOneRecord) {
  ScriptedConsole console("skipped\nkept\n");
  std::array<char, 4> value{};
  io::read(5, "(a)");
  io::read(5, "(a)", value);
  EXPECT_EQ(io::text(value), "kept");
}

// A last line without a line end still reads as a record, so the first call succeeds and only the
// second meets the end. readuntilend reports that by its result, while read throws a RunStop.
TEST(FormattedRead, EndOfUnitIsReportedOrStopsTheRun) {
  ScriptedConsole console("last line without end");
  Chars80 line{};
  EXPECT_TRUE(io::readuntilend(5, "(a)", line));
  EXPECT_FALSE(io::readuntilend(5, "(a)", line));
  EXPECT_EQ(io::text(line).substr(0, 21), "last line without end");  // unchanged at the end
  try {
    io::read(5, "(a)", line);
    // Without this a read that simply returned would skip the catch block and the test would pass.
    FAIL() << "no stop";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.unit, 5);
    EXPECT_EQ(stop.file, "stdin");
    EXPECT_EQ(stop.condition, "End of file");
    EXPECT_EQ(stopreport(stop), "At " + stop.place + " (unit = 5, file = 'stdin')\nRuntime error: End of file\n");
    // The place names the source file of the read statement, here this test, and not a file of the
    // formatter.
    EXPECT_NE(stop.place.find("formatter_test.cpp"), std::string::npos);
  }
}

// No line end follows the prompt, so its text must get out without one.
TEST(FormattedRead, PromptIsSentOutBeforeTheAnswerIsRead) {
  ScriptedConsole console("answer\n");
  io::write(6, "(/' Output file: ',$)");
  Chars80 answer{};
  io::read(5, "(a)", answer);
  EXPECT_EQ(console.written(), "\r\n Output file: ");
}

}  // namespace
