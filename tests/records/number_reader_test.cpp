/*
 * Tests readInt32, readUint32 and readWord by reading from an in-memory stream built from a
 * literal, then checking the returned Scan, the stored value and the bytes left unread. In-range
 * numbers are compared with sscanf using %n, which gives both the expected value and the count of
 * bytes the C library consumes. Out-of-range numbers must saturate and still consume every digit.
 * Failures must leave the destination untouched, and the Scan must say whether anything beyond
 * white space was consumed.
 */
#include "records/number_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// A stream over a copy of `text`, closed with the object.
class TextStream {
public:
  // The stream reads from text_'s buffer, which lives as long as the object; copying is deleted
  // because a copy would share file_ and close it twice.
  explicit TextStream(const std::string& text) : text_(text) { file_ = fmemopen(text_.data(), text_.size(), "r"); }
  ~TextStream() { std::fclose(file_); }
  TextStream(const TextStream&) = delete;
  TextStream& operator=(const TextStream&) = delete;
  std::FILE* get() const { return file_; }
  // Everything the reads left in the stream.
  std::string rest() const {
    std::string left;
    // Reads to end of file, so a second call on the same stream returns an empty string.
    for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) left += static_cast<char>(c);
    return left;
  }

private:
  std::string text_;
  std::FILE* file_;
};

}  // namespace

// In range, the value and the bytes taken are those of the C library's formatted reads.
TEST(NumberReader, InRangeMatchesTheCLibrary) {
  const char* inputs[] = {"0",   "7 ",       "-0",         "+12x",        "  \t\n\v\f\r42\r\n",
                          "007", "-15000 1", "2147483647", "-2147483648", "123abc",
                          "-1",  "99\xff",   "4294967295", "-4294967295", "3000000000"};
  for (const char* input : inputs) {
    SCOPED_TRACE(input);
    // Inputs containing these digits overflow int, where sscanf %d has undefined behaviour, so
    // only the unsigned read is compared for them; "-4294967295" is excluded too because it
    // contains the first pattern.
    const bool fitsSigned = std::string(input).find("4294967295") == std::string::npos &&
                            std::string(input).find("3000000000") == std::string::npos;
    if (fitsSigned) {
      int expected = -99;
      int taken = 0;
      ASSERT_EQ(std::sscanf(input, "%d%n", &expected, &taken), 1);
      TextStream s(input);
      int32_t value = -99;
      EXPECT_EQ(readInt32(s.get(), value), Scan::matched);
      EXPECT_EQ(value, expected);
      EXPECT_EQ(s.rest(), std::string(input).substr(taken));
    }
    // %u accepts a sign and negates modulo 2^32, so "-1" is expected as 4294967295 and readUint32
    // must agree.
    unsigned expected = 99;
    int taken = 0;
    ASSERT_EQ(std::sscanf(input, "%u%n", &expected, &taken), 1);
    TextStream s(input);
    uint32_t value = 99;
    EXPECT_EQ(readUint32(s.get(), value), Scan::matched);
    EXPECT_EQ(value, expected);
    EXPECT_EQ(s.rest(), std::string(input).substr(taken));
  }
}

TEST(NumberReader, OutOfRangeSaturates) {
  struct Case {
    const char* input;
    int32_t asSigned;
    uint32_t asUnsigned;
  };
  // An unsigned read of a negative number negates its magnitude when that magnitude fits: 2^32 -
  // 2147483649 = 2147483647; a magnitude above UINT32_MAX, such as 4294967296, gives UINT32_MAX
  // with either sign.
  const Case cases[] = {
      {"2147483648", INT32_MAX, 2147483648u},
      {"-2147483649", INT32_MIN, 2147483647u},
      {"4294967296", INT32_MAX, UINT32_MAX},
      {"-4294967296", INT32_MIN, UINT32_MAX},
      {"99999999999999999999999999999999999999999999", INT32_MAX, UINT32_MAX},
      {"-99999999999999999999999999999999999999999999", INT32_MIN, UINT32_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    // The trailing " 5" shows that the read stops right after the last digit and leaves the
    // separator.
    TextStream a(std::string(c.input) + " 5");
    int32_t s = 0;
    EXPECT_EQ(readInt32(a.get(), s), Scan::matched);
    EXPECT_EQ(s, c.asSigned);
    EXPECT_EQ(a.rest(), " 5");  // every digit is taken, however many
    TextStream b(c.input);
    uint32_t u = 0;
    EXPECT_EQ(readUint32(b.get(), u), Scan::matched);
    EXPECT_EQ(u, c.asUnsigned);
  }
}

// A failed read stores nothing; it is stuck when it took nothing but white space, so that the
// next read fails at the same byte.
TEST(NumberReader, FailuresLeaveTheValueAndSayWhetherTheyMoved) {
  struct Case {
    const char* input;
    Scan scan;
    const char* rest;
  };
  // A lone sign, or a sign followed by a non-digit, counts as movement and gives failed; an empty
  // input, only white space, or white space then a non-digit (even \xff) gives stuck.
  const Case cases[] = {
      {"", Scan::stuck, ""},
      {"   \r\n", Scan::stuck, ""},
      {"x1", Scan::stuck, "x1"},
      {" \xff"
       "7",
       Scan::stuck,
       "\xff"
       "7"},
      {"-x", Scan::failed, "x"},
      {"+ 3", Scan::failed, " 3"},
      {"--3", Scan::failed, "-3"},
      {"-", Scan::failed, ""},
      {"\r\n plant", Scan::stuck, "plant"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    TextStream a(c.input);
    int32_t s = 77;
    EXPECT_EQ(readInt32(a.get(), s), c.scan);
    EXPECT_EQ(s, 77);
    EXPECT_EQ(a.rest(), c.rest);
    TextStream b(c.input);
    uint32_t u = 77;
    EXPECT_EQ(readUint32(b.get(), u), c.scan);
    EXPECT_EQ(u, 77u);
  }
}

TEST(NumberReader, WordsStopAtWhiteSpaceOrTheirBound) {
  struct Case {
    const char* input;
    const char* word;
    const char* rest;
  };
  // The 16-byte buffer holds 15 characters plus the terminator; every byte other than white space,
  // including \xff, '-' and digits, belongs to the word.
  const Case cases[] = {
      {"lant 1", "lant", " 1"},
      {"  erbivore\r\n", "erbivore", "\r\n"},
      {"abcdefghijklmno", "abcdefghijklmno", ""},  // 15: fills the buffer exactly
      {"abcdefghijklmnopqrstuvwxyz 1", "abcdefghijklmno", "pqrstuvwxyz 1"},
      {"\xff\x01-9 ", "\xff\x01-9", " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    TextStream s(c.input);
    char word[16] = "unchanged";
    EXPECT_EQ(readWord(s.get(), word, sizeof word), Scan::matched);
    EXPECT_STREQ(word, c.word);
    EXPECT_EQ(s.rest(), c.rest);
  }
  // Only white space before the end: the read is stuck and the buffer is left unchanged.
  TextStream end(" \n");
  char word[16] = "unchanged";
  EXPECT_EQ(readWord(end.get(), word, sizeof word), Scan::stuck);
  EXPECT_STREQ(word, "unchanged");
}
