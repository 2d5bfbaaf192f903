// Reading fixed-column records: numeric fields, implied decimals, texts, item lists, errors.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "io/editfmt.h"
#include "io/stop.h"

using zx::readFmtRec;

namespace {

template <class T>
struct ReadCase {
  const char* line;
  const char* layout;
  T want;
};

// Reads one value from each line and compares it exactly.
template <class T>
void checkReads(std::initializer_list<ReadCase<T>> cases) {
  for (const ReadCase<T>& c : cases) {
    T v = T(-999);
    readFmtRec(-1, c.line, c.layout, v);
    EXPECT_EQ(v, c.want) << '"' << c.line << "\" " << c.layout;
  }
}

}  // namespace

TEST(EditFmtRead, IntegerFields) {
  checkReads<int>({
      {"   42", "(I5)", 42},
      {"-17", "(I3)", -17},
      {"+5", "(I2)", 5},
      {"     ", "(I5)", 0},        // all blank reads 0
      {"", "(I5)", 0},             // beyond the end of the line is blank
      {" 1 2 ", "(I5)", 12},       // blanks inside are ignored
      {"12345", "(I3)", 123},      // only the field's columns
      {"ATOM     12", "(6x,I5)", 12},
      {"abc 7", "(3X,I2)", 7},
      {"xx 9", "(2x,i2)", 9},
  });
}

TEST(EditFmtRead, RealFields) {
  checkReads<float>({
      {"   1.500", "(F8.3)", 1.5f},
      {"      15", "(F9.3)", 0.015f},  // no point: scaled by 10^-d
      {"15", "(F9.3)", 0.015f},
      {"     300", "(F8.1)", 30.0f},
      {"    300.", "(F8.1)", 300.0f},  // a written point wins
      {"-1.25", "(F5.2)", -1.25f},
      {"  -125", "(F6.2)", -1.25f},
      {"        ", "(F8.3)", 0.0f},    // blank
      {" 1 . 5  ", "(F8.3)", 1.5f},    // inner blanks ignored
      {"1.5E2", "(F5.1)", 150.0f},     // exponents
      {"1.5e-1", "(F6.1)", 0.15f},
      {"2.5D+1", "(F6.1)", 25.0f},
      {"1.5+2", "(F5.1)", 150.0f},     // signed exponent without a letter
      {"15E1", "(F4.3)", 0.15f},       // implied decimals and an exponent
      {"  1000", "(F6.0)", 1000.0f},
      {"  -1.000 12.5", "(F8.3,F5.1)", -1.0f},
  });
  double d = 0;
  readFmtRec(-1, "0.1", "(F3.1)", d);
  EXPECT_EQ(d, 0.1);  // a double item reads at double precision
}

TEST(EditFmtRead, TextFields) {
  zx::Text<4> t4;
  zx::Text<6> t6;
  zx::Text<2> t2;
  std::string s;
  readFmtRec(-1, "ATOM  ", "(A4)", t4);
  EXPECT_EQ(t4, "ATOM");
  readFmtRec(-1, "CA", "(A2)", t6);  // shorter field: padded with blanks
  EXPECT_EQ(t6.view(), "CA    ");
  readFmtRec(-1, "ABCD", "(A4)", t2);  // longer field: its rightmost characters
  EXPECT_EQ(t2, "CD");
  readFmtRec(-1, "HETATM  1", "(A)", t6);  // A without width takes the item's width
  EXPECT_EQ(t6, "HETATM");
  readFmtRec(-1, "ab", "(A5)", t4);  // the field is "ab   " past the end of the line
  EXPECT_EQ(t4.view(), "b   ");
  readFmtRec(-1, "key: rest of it", "(5x,A)", s);  // a std::string takes the rest of the line
  EXPECT_EQ(s, "rest of it");
}

TEST(EditFmtRead, PdbAtomRecord) {
  const std::string line =
      "ATOM      2  CA  ALA A  12      11.104   6.134  -6.504  1.00  0.00           C";
  zx::Text<6> tag;
  zx::Text<4> atName, resName;
  zx::Text<1> alt, chain;
  int serial = 0, resNumb = 0;
  float xyz[3] = {0, 0, 0};
  readFmtRec(-1, line, "(A6,I5,1X,A4,A1,A4,A1,I4,4X,3F8.3)", tag, serial, atName, alt, resName,
             chain, resNumb, std::span<float>(xyz, 3));
  EXPECT_EQ(tag, "ATOM");
  EXPECT_EQ(serial, 2);
  EXPECT_EQ(atName, " CA");
  EXPECT_EQ(resName, "ALA");
  EXPECT_EQ(chain, "A");
  EXPECT_EQ(resNumb, 12);
  EXPECT_EQ(xyz[0], 11.104f);
  EXPECT_EQ(xyz[1], 6.134f);
  EXPECT_EQ(xyz[2], -6.504f);
}

TEST(EditFmtRead, ItemListsShortAndLong) {
  // fewer items than descriptors: the rest of the record is not looked at
  int a = 0;
  readFmtRec(-1, "  7 junk", "(I3,I5)", a);
  EXPECT_EQ(a, 7);
  // groups and repeat counts
  int iv[4] = {0, 0, 0, 0};
  zx::Text<2> t1, t2;
  readFmtRec(-1, "ab 1 2cd 3 4", "(2(A2,2I2))", t1, iv[0], iv[1], t2, iv[2], iv[3]);
  EXPECT_EQ(t1, "ab");
  EXPECT_EQ(t2, "cd");
  EXPECT_EQ(iv[3], 4);
  // the missing comma of "1xa3"
  int n = 0;
  zx::Text<3> t3;
  readFmtRec(-1, "     5 abc", "(i6,1xa3)", n, t3);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(t3, "abc");
  // more items than descriptors in an internal record: the following records are blank
  int more[3] = {9, 9, 9};
  readFmtRec(-1, " 1 2", "(2I2)", std::span<int>(more, 3));
  EXPECT_EQ(more[0], 1);
  EXPECT_EQ(more[1], 2);
  EXPECT_EQ(more[2], 0);
}

TEST(EditFmtRead, FreeFormRecord) {
  int n = 0;
  float x = 0;
  double d = 0;
  zx::Text<4> w;
  std::string s;
  EXPECT_EQ(zx::readFreeRec(-1, "  12, 2.5e1 0.125 CA 'a b'", n, x, d, w, s), 5);
  EXPECT_EQ(n, 12);
  EXPECT_EQ(x, 25.0f);
  EXPECT_EQ(d, 0.125);
  EXPECT_EQ(w, "CA");
  EXPECT_EQ(s, "a b");
  int arr[3] = {0, 0, 0};
  EXPECT_EQ(zx::readFreeRec(-1, "4 5", std::span<int>(arr, 3)), 2);  // fewer values
  EXPECT_EQ(arr[1], 5);
  EXPECT_EQ(arr[2], 0);
  float r = 0;
  EXPECT_EQ(zx::readFreeRec(-1, "300", r), 1);  // no implied decimals in free form
  EXPECT_EQ(r, 300.0f);
}

TEST(EditFmtRead, NotANumberIsAnIoError) {
  struct Case {
    const char* line;
    const char* layout;
    bool real;
  } cases[] = {
      {"  x1", "(I4)", false},  {"1.5", "(I3)", false},   {"--1", "(I3)", false},
      {"99999999999", "(I11)", false}, {"abc", "(F3.1)", true}, {"1.2.3", "(F5.1)", true},
      {"1.5E", "(F4.1)", true}, {"-", "(F1.0)", true}, {"1e40", "(I4)", false},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    int iv = 0;
    float fv = 0;
    try {
      if (c.real) readFmtRec(-1, c.line, c.layout, fv);
      else readFmtRec(-1, c.line, c.layout, iv);
      ADD_FAILURE() << c.line << " with " << c.layout << " was read";
    } catch (const zx::RunStop& s) {
      EXPECT_EQ(s.status, zx::exitIoError);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("field 1"), std::string::npos) << err;
  }
  zx::Text<4> t;
  int iv = 0;
  testing::internal::CaptureStderr();
  EXPECT_THROW(readFmtRec(-1, "1234", "(I4)", t), zx::RunStop);    // number into a text
  EXPECT_THROW(readFmtRec(-1, "abcd", "(A4)", iv), zx::RunStop);   // text into a number
  EXPECT_THROW(zx::readFreeRec(-1, "1 x", iv, iv), zx::RunStop);   // free form too
  testing::internal::GetCapturedStderr();
}

// A free-format line in a fixed-column record: the error names the columns of the field.
TEST(EditFmtRead, FixedColumnErrorNamesTheColumns) {
  float v[6] = {};
  testing::internal::CaptureStderr();
  EXPECT_THROW(readFmtRec(-1, " 100 300.0 .5 1.0 1", "(f10.0,1x,f8.1,1x,3(f6.1,1x))", v[1], v[2],
                          v[3], v[4], v[5]),
               zx::RunStop);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("field 2 (columns 12-19) \".5 1.0 1\": not a number; each value of this "
                     "record must stand within the columns of its field"),
            std::string::npos)
      << err;
  int n = 0;
  testing::internal::CaptureStderr();
  EXPECT_THROW(readFmtRec(-1, "RESTA2  12x4", "(6x,i6)", n), zx::RunStop);
  err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("field 1 (columns 7-12) \"  12x4\": not a number"), std::string::npos) << err;
  testing::internal::CaptureStderr();
  EXPECT_THROW(zx::readFreeRec(-1, "1 x", n, n), zx::RunStop);  // free form: no columns
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("columns"), std::string::npos) << err;
}
