// Numbered units: open statuses, reconnection, rewind, line input, errors, closing at STOP.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "io/editfmt.h"
#include "io/stop.h"
#include "../testutil/testState.h"
#include "io/informLines.h"
#include "io/units.h"

using zxtest::put;
using zxtest::slurp;

namespace {

// Each test runs in a fresh temporary folder and leaves every unit closed.
class Units : public testing::Test {
 protected:
  void TearDown() override { zx::closeAllUnits(); }
  // Runs f, expects the I/O-layer stop and returns the message on standard error.
  template <class F>
  std::string ioFailure(F f) {
    testing::internal::CaptureStderr();
    int status = -1;
    try {
      f();
    } catch (const zx::RunStop& s) {
      status = s.status;
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, zx::exitIoError) << err;
    return err;
  }
  zxtest::TempFolder folder_;
};

}  // namespace

TEST_F(Units, OpenStatuses) {
  // "old" must exist; the message names the unit and the file
  std::string err = ioFailure([] { zx::openUnit(11, "missing.dat", "old"); });
  EXPECT_NE(err.find("unit 11"), std::string::npos) << err;
  EXPECT_NE(err.find("missing.dat"), std::string::npos) << err;
  EXPECT_FALSE(zx::unitIsOpen(11));
  EXPECT_NE(err.find("file does not exist"), std::string::npos) << err;
  // a folder given as a file is named as such
  std::filesystem::create_directory("folder.pdb");
  err = ioFailure([] { zx::openUnit(14, "folder.pdb", "old"); });
  EXPECT_NE(err.find("unit 14, file \"folder.pdb\": is a folder, not a file"), std::string::npos) << err;
  // a name the system refuses is named whole with the system's reason (a folder name longer
  // than a folder entry holds)
  const std::string refused = std::string(300, 'n') + "/x.dat";
  err = ioFailure([&] { zx::openUnit(14, refused, "old"); });
  EXPECT_NE(err.find("unit 14, file \"" + refused + "\": cannot open: File name too long"),
            std::string::npos)
      << err;

  // "new" creates, and must not find the file
  zx::openUnit(20, "a.txt", "new");
  zx::writeLine(20, "first");
  zx::closeUnit(20);
  EXPECT_EQ(slurp("a.txt"), "first\n");
  err = ioFailure([] { zx::openUnit(20, "a.txt", "new"); });
  EXPECT_NE(err.find("a.txt"), std::string::npos);

  // a write on an existing file makes its record the last, also under "old"
  zx::openUnit(20, "a.txt", "old");
  zx::writeLine(20, "X");
  zx::closeUnit(20);
  EXPECT_EQ(slurp("a.txt"), "X\n");
  zx::openUnit(20, "a.txt", "old", true);  // append
  zx::writeLine(20, "Y");
  zx::closeUnit(20);
  EXPECT_EQ(slurp("a.txt"), "X\nY\n");

  // "unknown" on an existing file reads it from the start; a write cuts it there
  put("b.txt", "one\ntwo\nthree\n");
  zx::openUnit(21, "b.txt", "unknown");
  std::string line;
  ASSERT_TRUE(zx::readLine(21, line, 0));
  EXPECT_EQ(line, "one");
  zx::writeLine(21, "TWO");
  zx::closeUnit(21);
  EXPECT_EQ(slurp("b.txt"), "one\nTWO\n");
  zx::openUnit(21, "b.txt", "unknown");
  zx::writeLine(21, "x");
  zx::closeUnit(21);
  EXPECT_EQ(slurp("b.txt"), "x\n");
  zx::openUnit(21, "c.txt", "unknown");  // creates a missing file
  zx::closeUnit(21);
  EXPECT_TRUE(zx::fileExists("c.txt"));

  // "replace" truncates at once; statuses are compared without regard to case
  zx::openUnit(22, "b.txt", "REPLACE");
  zx::closeUnit(22);
  EXPECT_EQ(slurp("b.txt"), "");
  err = ioFailure([] { zx::openUnit(22, "b.txt", "scratch"); });
  EXPECT_NE(err.find("status"), std::string::npos);

  // trailing blanks of a name are not part of it
  zx::openUnit(23, zx::Text<20>("a.txt").view(), "old");
  EXPECT_EQ(zx::unitFileName(23), "a.txt");
}

TEST_F(Units, ReconnectingAUnitClosesTheFirstFile) {
  zx::openUnit(30, "first.txt", "replace");
  zx::writeLine(30, "kept");
  zx::openUnit(30, "second.txt", "replace");
  EXPECT_EQ(slurp("first.txt"), "kept\n");  // closed, so flushed
  zx::writeLine(30, "other");
  zx::closeUnit(30);
  EXPECT_EQ(slurp("first.txt"), "kept\n");
  EXPECT_EQ(slurp("second.txt"), "other\n");
}

TEST_F(Units, WritingOrReadingAUnitNotOpenIsAnIoError) {
  std::string err = ioFailure([] { zx::writeLine(40, "x"); });
  EXPECT_NE(err.find("unit 40"), std::string::npos) << err;
  EXPECT_FALSE(zx::fileExists("fort.40"));  // never an implicit default file
  ioFailure([] { zx::writeFmt(41, "(I3)", 1); });
  ioFailure([] { std::string l; zx::readLine(42, l); });
  ioFailure([] { zx::openUnit(100, "x.txt"); });  // outside the unit table
  zx::openUnit(43, "x.txt", "replace");
  zx::closeUnit(43);
  ioFailure([] { zx::writeLine(43, "after close"); });
}

TEST_F(Units, RewindRereadsAndAWriteAfterItCuts) {
  zx::openUnit(50, "r.txt", "replace");
  zx::writeFmt(50, "(I3)", 1);
  zx::writeFmt(50, "(I3)", 2);
  zx::rewindUnit(50);
  int a = 0, b = 0;
  ASSERT_TRUE(zx::readFmt(50, "(I3)", a));
  ASSERT_TRUE(zx::readFmt(50, "(I3)", b));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(zx::unitLineNumber(50), 2);
  EXPECT_FALSE(zx::readFmt(50, "(I3)", a));  // end of file
  zx::rewindUnit(50);
  EXPECT_EQ(zx::unitLineNumber(50), 0);
  zx::writeLine(50, "new");
  zx::closeUnit(50);
  EXPECT_EQ(slurp("r.txt"), "new\n");
}

TEST_F(Units, ExistenceInquiry) {
  put("here.txt", "");
  EXPECT_TRUE(zx::fileExists("here.txt"));
  EXPECT_TRUE(zx::fileExists("here.txt   "));
  EXPECT_FALSE(zx::fileExists("nothere.txt"));
  EXPECT_FALSE(zx::fileExists("."));  // a folder is not a file
  EXPECT_FALSE(zx::fileExists(""));
}

TEST_F(Units, LinesAreBlankPaddedAndLoseTheirCarriageReturn) {
  put("crlf.pdb", "ATOM      1  N   GLY A   1\r\nshort\n" + std::string(90, 'x') + "\nlast");
  zx::openUnit(11, "crlf.pdb", "old");
  std::string line;
  ASSERT_TRUE(zx::readLine(11, line));
  EXPECT_EQ(line.size(), 80u);
  EXPECT_EQ(line.substr(0, 27), "ATOM      1  N   GLY A   1 ");
  EXPECT_EQ(line.find('\r'), std::string::npos);
  EXPECT_EQ(line.find_last_not_of(' '), 25u);
  ASSERT_TRUE(zx::readLine(11, line, 10));  // the width a caller gives
  EXPECT_EQ(line, "short     ");
  ASSERT_TRUE(zx::readLine(11, line));  // cut at the width
  EXPECT_EQ(line, std::string(80, 'x'));
  ASSERT_TRUE(zx::readLine(11, line, 0));  // a last line without a newline
  EXPECT_EQ(line, "last");
  EXPECT_FALSE(zx::readLine(11, line));
}

TEST_F(Units, ReadErrorsNameUnitFileLineAndField) {
  put("nums.txt", "  1  2\n  3  x\n");
  zx::openUnit(12, "nums.txt", "old");
  int a = 0, b = 0;
  ASSERT_TRUE(zx::readFmt(12, "(2I3)", a, b));
  const std::string err = ioFailure([&] { zx::readFmt(12, "(2I3)", a, b); });
  for (const char* part : {"unit 12", "nums.txt", "line 2", "field 2", "\"  x\""})
    EXPECT_NE(err.find(part), std::string::npos) << part << " in " << err;

  // a record that runs past the end of the file
  put("short.txt", "  1\n");
  zx::openUnit(13, "short.txt", "old");
  const std::string eof = ioFailure([&] { zx::readFmt(13, "(I3/I3)", a, b); });
  EXPECT_NE(eof.find("short.txt"), std::string::npos) << eof;
}

TEST_F(Units, MoreItemsReadFurtherLines) {
  put("multi.txt", "  1  2\n  3  4\n  5\n");
  zx::openUnit(14, "multi.txt", "old");
  int v[5] = {0, 0, 0, 0, 0};
  ASSERT_TRUE(zx::readFmt(14, "(2I3)", std::span<int>(v, 5)));
  EXPECT_EQ(v[4], 5);
  EXPECT_EQ(zx::unitLineNumber(14), 3);
  zx::rewindUnit(14);
  int a = 0, b = 0;
  ASSERT_TRUE(zx::readFmt(14, "(I3/I3)", a, b));  // '/' takes the next line
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
  ASSERT_TRUE(zx::readFmt(14, "()"));  // skips one line
  EXPECT_FALSE(zx::readFmt(14, "(I3)", a));
}

TEST_F(Units, CloseAllUnitsFlushesAndClosesEveryUnit) {
  zx::openUnit(31, "t1.txt", "replace");
  zx::openUnit(32, "t2.txt", "replace");
  zx::writeFree(31, "a", 1);
  zx::writeFree(32, "b", 2.5f);
  zx::closeAllUnits();
  EXPECT_FALSE(zx::unitIsOpen(31));
  EXPECT_FALSE(zx::unitIsOpen(32));
  EXPECT_TRUE(zx::unitIsOpen(zx::stdOutUnit));  // standard output stays connected
  EXPECT_EQ(slurp("t1.txt"), "a 1\n");
  EXPECT_EQ(slurp("t2.txt"), "b 2.5\n");
}

TEST_F(Units, UnitSixCanBeRedirectedAndComesBack) {
  zx::openUnit(zx::stdOutUnit, "out6.txt", "replace");
  zx::writeLine(zx::stdOutUnit, "to the file");
  zx::closeUnit(zx::stdOutUnit);
  EXPECT_EQ(slurp("out6.txt"), "to the file\n");
  testing::internal::CaptureStdout();
  zx::writeLine(zx::stdOutUnit, "to stdout");
  zx::flushUnit(zx::stdOutUnit);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "to stdout\n");
}

// A final file is whole or absent: its records go to name.tmp, the close renames it over the
// name; a unit left open when the run stops leaves the old file and no temporary one.
TEST_F(Units, FinalFileIsWholeOrAbsent) {
  put("fin.pdb", "old\n");
  put("cut.pdb", "old\n");
  zx::forgetFilesWritten();
  zx::openFinalUnit(34, "fin.pdb");
  zx::writeLine(34, "new");
  EXPECT_EQ(slurp("fin.pdb"), "old\n");  // the name keeps its file until the close
  EXPECT_TRUE(std::filesystem::exists("fin.pdb.tmp"));
  EXPECT_EQ(zx::unitFileName(34), "fin.pdb");  // messages name the file the user knows
  zx::closeUnit(34);
  EXPECT_EQ(slurp("fin.pdb"), "new\n");
  EXPECT_FALSE(std::filesystem::exists("fin.pdb.tmp"));
  zx::openFinalUnit(34, "cut.pdb");
  zx::writeLine(34, "half");
  zx::closeAllUnits();  // the run stopped before the writer closed it
  EXPECT_EQ(slurp("cut.pdb"), "old\n");
  EXPECT_FALSE(std::filesystem::exists("cut.pdb.tmp"));
  EXPECT_EQ(zx::filesWritten(), std::vector<std::string>{"fin.pdb"});
  // a failed write (a full disk) leaves the old file too, and is an I/O error
  std::filesystem::create_symlink("/dev/full", "full.pdb.tmp");
  put("full.pdb", "old\n");
  zx::openFinalUnit(34, "full.pdb");
  zx::writeLine(34, "new");
  ioFailure([] { zx::closeUnit(34); });
  EXPECT_EQ(slurp("full.pdb"), "old\n");
}

TEST_F(Units, LineEndsOfEveryKind) {
  put("ends.txt", "a\rb\r\nc\nd\r\re");  // CR alone, CR LF, LF, an empty CR line, no end
  zx::openUnit(11, "ends.txt", "old");
  std::string line;
  std::vector<std::string> got;
  while (zx::readLine(11, line, 0)) got.push_back(line);
  EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
}

// Records on standard output reach it at once, also when it is a pipe or a file (block
// buffered); an "Error:" record shows a CR or newline of a value it echoes, on its one line;
// the run log counts its WARNING! lines.
TEST_F(Units, StandardOutputRecordsAreFlushedAndOneLine) {
  std::fflush(stdout);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::fcntl(fds[0], F_SETFL, O_NONBLOCK);  // an empty pipe reads nothing, not waits
  const int saved = ::dup(1);
  ::dup2(fds[1], 1);
  zx::writeLine(zx::stdOutUnit, "Status: 2");
  zx::writeLine(zx::stdOutUnit, "Error: value a\rb\nc");
  char buf[256];
  const ssize_t n = ::read(fds[0], buf, sizeof buf);  // no flush here: the records are there
  ::dup2(saved, 1);
  ::close(saved);
  ::close(fds[0]);
  ::close(fds[1]);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(buf, size_t(n)), "Status: 2\nError: value a\\rb\\nc\n");

  zx::openUnit(10, "log.txt", "replace");
  zx::writeLine(10, "WARNING! one");
  zx::writeLine(10, "a line");
  zx::writeLine(10, "x WARNING! two\nWARNING! three\nfour");
  EXPECT_EQ(zx::unitWarningLines(10), 3);
  EXPECT_EQ(zx::unitInformingWarningLines(10), 0);
  // Of them, the lines of the table of those that only inform are counted apart too.
  zx::writeLine(10, "WARNING!: resListSeq : are taken from INpdbFile:./molec.pdb");
  zx::writeLine(10, "a\nWARNING!: resListSeq : are taken from INpdbFile:x.pdb");
  EXPECT_EQ(zx::unitWarningLines(10), 5);
  EXPECT_EQ(zx::unitInformingWarningLines(10), 2);
}

// Every entry of the table of informing lines is a WARNING! line's text, and only its own
// lines match it.
TEST(InformLines, TableEntriesMatchTheirLinesAlone) {
  for (const std::string_view t : zx::informingWarnings) {
    EXPECT_EQ(t.rfind("WARNING!", 0), 0u) << t;
    EXPECT_TRUE(zx::onlyInforms("  " + std::string(t) + " and more"));
  }
  for (const char* other : {"WARNING! readPDB05: line 3 repeats atom", "resListSeq", ""})
    EXPECT_FALSE(zx::onlyInforms(other)) << other;
}
