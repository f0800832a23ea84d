/*
 * Checks that the platform layer's wsprintfA formats as the Windows function does. The panel-line
 * patterns keep one width for any int, each conversion and flag gives the expected text and count,
 * and output stops at 1023 characters. Every case goes through format, which writes into a stack
 * buffer and pairs the returned count with the text.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/win32.h"

namespace {

struct Formatted {
  int count;
  std::string text;
};

template <typename... Args>
Formatted format(const char* pattern, Args... args) {
  // Sized above the 1023 characters the limit test expects, plus the terminator, so a correct
  // cut-off fits.
  char buffer[1100];
  int count = wsprintfA(buffer, pattern, args...);
  return {count, buffer};
}

TEST(Wsprintf, PanelLinesKeepTheirLengthForEveryValue) {
  struct Case {
    const char* pattern;
    size_t length;
  };
  // Each length is the fixed characters plus the 15-wide field. For example, " Generation  : " is
  // 15 characters, then 15 for the number and 2 trailing spaces, giving 32. INT_MIN's 11
  // characters fit inside the field, so no value widens a line.
  const Case lines[] = {{" Generation  : %15d  ", 32},
                        {" Carnivore    : %15d  ", 33},
                        {" Herbivore   : %15d  ", 32},
                        {" Plant           : %15d  ", 36}};
  for (const Case& line : lines)
    for (int value : {0, 1, -1, 6000, INT_MAX, INT_MIN}) {
      Formatted out = format(line.pattern, value);
      EXPECT_EQ(out.text.size(), line.length) << line.pattern << " " << value;
      EXPECT_EQ(out.count, static_cast<int>(line.length));
    }
  // 57 is right-aligned in 15 columns: 13 spaces, then the two digits.
  EXPECT_EQ(format(" Generation  : %15d  ", 57).text, " Generation  :              57  ");
  EXPECT_EQ(format(" Carnivore    : %15d  ", INT_MIN).text, " Carnivore    :     -2147483648  ");
}

TEST(Wsprintf, ConversionsAndFlags) {
  struct Case {
    Formatted out;
    const char* expected;
  };
  const Case cases[] = {
      {format("%d", 0), "0"},
      {format("%i|%d", -7, 2147483647), "-7|2147483647"},
      {format("%-5d|", 42), "42   |"},
      {format("%05d", -42), "-0042"},
      {format("%3d", 12345), "12345"},
      {format("%.3d", 7), "007"},
      {format("%u", 4294967295u), "4294967295"},
      {format("%x %X %lx", 255u, 0xABCu, 16u), "ff ABC 10"},
      {format("%ld", 7), "7"},
      {format("[%s] [%6s] [%-4s] [%.2s]", "text", "ab", "c", "xyz"), "[text] [    ab] [c   ] [xy]"},
      {format("%c%c", 'o', 'k'), "ok"},
      {format("100%%"), "100%"},
      {format("no conversions"), "no conversions"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.out.text, c.expected);
    EXPECT_EQ(c.out.count, static_cast<int>(c.out.text.size()));
  }
}

TEST(Wsprintf, StopsAtTheWindowsBufferLimit) {
  std::string longText(2000, 'a');
  Formatted out = format("%s", longText.c_str());
  EXPECT_EQ(out.count, 1023);
  EXPECT_EQ(out.text.size(), 1023u);
}

}  // namespace
