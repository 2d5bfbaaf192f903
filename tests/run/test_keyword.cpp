/*
 * Tests read_keyw, which looks up one $keyword in a parameter file and returns whether it was
 * found, a flag and an integer, real or text value. Each case writes par.inp, clears log.txt,
 * reopens the log and calls read_keyw with its outputs preset to sentinels. It then compares the
 * outputs, checks that the parameter unit is closed again and compares the log records. Cases that
 * must stop the run go through stopStatusOf with standard output and error captured. Their exit
 * status and the Error, log or I/O record are checked.
 */
#include "run/keyword.h"

#include <cstring>

#include "runFixture.h"

namespace {

// One lookup: the text of par.inp, the arguments of read_keyw, the outputs it must return and what
// the log must hold afterwards. The last two fields have defaults, so a case with no warning ends
// at tv.
struct KeywCase {
  const char* name;
  std::string file;  // the parameter file
  const char* keyword;
  int type;
  int keyLen;  // 0: the length of the keyword
  // flag is 1 only in found keywFlag cases. iv is set only for keywInt, rv only for keywReal, and
  // the other outputs must come back as 0.
  int found, flag, iv;
  float rv;
  std::string tv;        // trimmed text value
  int cutWidth = 0;      // the value was cut to this width: a WARNING record on the log
  std::string warning = "";  // else this WARNING record
};

class ReadKeyw : public zxtest::RunControlTest {};

TEST_F(ReadKeyw, ValueTypesMatchingAndFields) {
  using zx::keywFlag, zx::keywInt, zx::keywReal, zx::keywText, zx::keywFile;
  // Value fields start in column keyLen+3 and their width falls with the keyword's length. With 14
  // characters, "1234.56" fills the 7 read characters and " kcal" is never seen. A real without a
  // point is read in thousandths, so 15 gives 0.015.
  const std::vector<KeywCase> cases = {
      {"flag found", "$Hread\n", "Hread", keywFlag, 0, 1, 1, 0, 0.0f, ""},
      {"flag absent", "$VOVO\n", "Hread", keywFlag, 0, 0, 0, 0, 0.0f, ""},
      {"flag: value not read", "$Hread  xyz\n", "Hread", keywFlag, 0, 1, 1, 0, 0.0f, ""},
      {"integer", "$nOptStep 250\n", "nOptStep", keywInt, 0, 1, 0, 250, 0.0f, ""},
      {"integer, blanks inside ignored", "$updateR1PL 1 5\n", "updateR1PL", keywInt, 0, 1, 0, 15,
       0.0f, ""},
      {"integer, negative", "$NTV -3\n", "NTV", keywInt, 0, 1, 0, -3, 0.0f, ""},
      {"integer, blank field", "$NTV\n", "NTV", keywInt, 0, 1, 0, 0, 0.0f, ""},
      {"integer of 9 characters, then a comment", "$nwtra 123456789 steps\n", "nwtra", keywInt,
       0, 1, 0, 123456789, 0.0f, ""},
      {"real with a point", "$initMDTemp 300.5\n", "initMDTemp", keywReal, 0, 1, 0, 0, 300.5f,
       ""},
      {"real, implied decimals", "$harmAt1PosRst 15\n", "harmAt1PosRst", keywReal, 0, 1, 0, 0,
       0.015f, "", 0,
       "WARNING! read_keyw: $harmAt1PosRst 15 has no decimal point and is read in thousandths: "
       "0.015"},
      {"real, blank field", "$SolvateExWat\n", "SolvateExWat", keywReal, 0, 1, 0, 0, 0.0f, ""},
      {"real, 14-character keyword reads 7 characters", "$harmMol1PosRst 1234.56 kcal\n",
       "harmMol1PosRst", keywReal, 0, 1, 0, 0, 1234.56f, ""},
      {"rcutV with two blanks", "$rcutV  9.0\n", "rcutV ", keywReal, 6, 1, 0, 0, 9.0f, ""},
      {"rcutV does not match rcutVx", "$rcutVx 9.0\n", "rcutV ", keywReal, 6, 0, 0, 0, 0.0f,
       ""},
      {"prefix match", "$distRestrA2File d.inp\n", "distRestrA2", keywFlag, 0, 1, 1, 0, 0.0f,
       ""},
      {"first line wins", "$NTV 2\n$NTV 5\n", "NTV", keywInt, 0, 1, 0, 2, 0.0f, ""},
      {"dollar not in column 1", " $NTV 2\n", "NTV", keywInt, 0, 0, 0, 0, 0.0f, ""},
      {"letter case counts", "$ntv 2\n", "NTV", keywInt, 0, 0, 0, 0, 0.0f, ""},
      {"comments and other keywords ignored", "! notes\n$VOVO\nNTV 4\n$NTV 7\n", "NTV", keywInt,
       0, 1, 0, 7, 0.0f, ""},
      {"CRLF line end", "$NTV 6\r\n", "NTV", keywInt, 0, 1, 0, 6, 0.0f, ""},
      {"text of 8 characters", "$molecFile ./m.pdb\n", "molecFile", keywText, 0, 1, 0, 0, 0.0f,
       "./m.pdb"},
      {"text with blanks inside", "$SSBonds C Y\n", "SSBonds", keywText, 0, 1, 0, 0, 0.0f,
       "C Y"},
      {"text cut to 8", "$molecFile ./molec1.pdb\n", "molecFile", keywText, 0, 1, 0, 0, 0.0f,
       "./molec1", 8},
      {"text of exactly 8, then a comment", "$molecFile ./mol.pd  note\n", "molecFile",
       keywText, 0, 1, 0, 0, 0.0f, "./mol.pd"},
      {"text cut to 7 (14-character keyword)", "$solvAtmDatFile abcdefghij\n", "solvAtmDatFile",
       keywText, 0, 1, 0, 0, 0.0f, "abcdefg", 7},
      {"text cut to 5 (15-character keyword)", "$solvAtmTypeFile abcdefghij\n",
       "solvAtmTypeFile", keywText, 0, 1, 0, 0, 0.0f, "abcde", 5},
      {"text starting after its field", "$molecFile         ./m.pdb\n", "molecFile", keywText, 0,
       1, 0, 0, 0.0f, "", 8},
      {"file name of 8 characters", "$molecFile ./molec1  note\n", "molecFile", keywFile, 0, 1,
       0, 0, 0.0f, "./molec1"},
      {"file name of 5 (15-character keyword)", "$solvAtmTypeFile s.dat\n", "solvAtmTypeFile",
       keywFile, 0, 1, 0, 0, 0.0f, "s.dat"},
  };
  for (const KeywCase& c : cases) {
    SCOPED_TRACE(c.name);
    zxtest::put("par.inp", c.file);
    std::filesystem::remove("log.txt");
    openLog();
    // Sentinels of -9 and "junk" prove that read_keyw writes every output, even when the keyword
    // is absent.
    int found = -9, flag = -9, iv = -9;
    float rv = -9.0f;
    zx::Text<60> tv("junk");
    // keyLen 0 stands for strlen(keyword). "rcutV " needs 6 so that its trailing blank takes part
    // in the match and "rcutVx" is rejected.
    zx::read_keyw("par.inp", c.keyword, c.type, c.keyLen > 0 ? c.keyLen : int(std::strlen(c.keyword)),
                  found, flag, iv, rv, tv);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(flag, c.flag);
    EXPECT_EQ(iv, c.iv);
    EXPECT_FLOAT_EQ(rv, c.rv);
    EXPECT_EQ(tv.str(), c.tv);
    // The parameter unit must be closed after each call, or the next case's rewrite of par.inp
    // would not be seen through a still-open unit.
    EXPECT_FALSE(zx::unitIsOpen(zx::kanal01.kanalParFile));  // closed after each lookup
    const std::vector<std::string> log = logLines();
    if (c.cutWidth > 0) {
      // rtrim drops the blank that ends the record when the cut value is empty. This happens in
      // "text starting after its field", where the 8-character field holds only blanks.
      EXPECT_EQ(log, std::vector<std::string>{zxtest::rtrim(
                         "WARNING! read_keyw: value of " + std::string(c.keyword) + " is cut to " +
                         std::to_string(c.cutWidth) + " characters: " + c.tv)});
    } else if (!c.warning.empty()) {
      EXPECT_EQ(log, std::vector<std::string>{c.warning});
    } else {
      EXPECT_TRUE(log.empty());
    }
  }
}

// Checks the literal wording once, without the helper that builds it above: width 5 and the first
// 5 characters "./sol" of "./solv.dat".
TEST_F(ReadKeyw, WarningNamesKeywordWidthAndValue) {
  zxtest::put("par.inp", "$solvAtmTypeFile ./solv.dat\n");
  openLog();
  int found, flag, iv;
  float rv;
  zx::Text<60> tv;
  zx::read_keyw("par.inp", "solvAtmTypeFile", zx::keywText, 15, found, flag, iv, rv, tv);
  EXPECT_EQ(logLines(), std::vector<std::string>{
                            "WARNING! read_keyw: value of solvAtmTypeFile is cut to 5 "
                            "characters: ./sol"});
}

// A number with a digit right after its field, or a file name longer than its field, is
// not cut: the run stops (exit 1) naming the keyword, the width of the field and the value.
// A number field that cannot be read, or a missing parameter file, is an I/O error naming
// unit 15 and the file.
TEST_F(ReadKeyw, ValuesThatCannotBeReadStopTheRun) {
  // A value that stops the run. status is exitFatal for a value that overruns its field or starts
  // in an unread column, and exitIoError for an unreadable number or a missing file.
  struct StopCase {
    const char* fileText;  // nullptr: no file
    const char* keyword;
    int type;
    int status;
    std::string message;  // the "Error:" record (exit 1) or on standard error (exit 2)
  };
  const int fatal = zx::exitFatal, io = zx::exitIoError;
  // Only the start of standard error is compared, so text after the unit and file name may vary.
  const std::string io15 = "zephalix: I/O error on unit 15, file \"par.inp\"";
  // The "Error:" record of a value longer than its field.
  const auto longerThan = [](const char* what, const char* keyword, int width, const char* value) {
    // Builds the fatal record. For example, ("number", "nwtra", 9, "1234567891") is a 10-digit
    // integer in a 9-character field.
    return "Error: read_keyw: the " + std::string(what) + " of $" + keyword +
           " is longer than its field of " + std::to_string(width) + " characters: " + value;
  };
  // A file name says how to go on: a shorter name of the file.
  const std::string fileWayOut = ": copy or link the file to a name that fits in the field and give that name";
  // With "rcutV " the value column is 9, so "$rcutV 9.0" with one blank starts at column 8.
  // "$nwtra10" starts at column 7, where 8 is read. Both stop the run rather than reading a
  // shortened value.
  const StopCase cases[] = {
      {"$nwtra 1234567891\n", "nwtra", zx::keywInt, fatal,
       longerThan("number", "nwtra", 9, "1234567891")},
      {"$initMDTemp 300.000001\n", "initMDTemp", zx::keywReal, fatal,
       longerThan("number", "initMDTemp", 9, "300.000001")},
      {"$harmMol1PosRst 12345678\n", "harmMol1PosRst", zx::keywReal, fatal,
       longerThan("number", "harmMol1PosRst", 7, "12345678")},
      {"$molecFile ./molec1.pdb\n", "molecFile", zx::keywFile, fatal,
       longerThan("file name", "molecFile", 8, "./molec1.pdb") + fileWayOut},
      {"$molecFile         ./m.pdb\n", "molecFile", zx::keywFile, fatal,
       longerThan("file name", "molecFile", 8, "./m.pdb") + fileWayOut},
      {"$solvAtmTypeFile ./solv.dat\n", "solvAtmTypeFile", zx::keywFile, fatal,
       longerThan("file name", "solvAtmTypeFile", 5, "./solv.dat") + fileWayOut},
      {"$rcutV 9.0\n", "rcutV ", zx::keywReal, fatal,
       "Error: read_keyw: the value 9.0 of $rcutV begins in column 8, which is not read: it "
       "must start in column 9"},
      {"$nwtra10\n", "nwtra", zx::keywInt, fatal,
       "Error: read_keyw: the value 10 of $nwtra begins in column 7, which is not read: it must "
       "start in column 8"},
      {"$doZOvu yes\n", "doZOvu", zx::keywInt, io, io15},
      {"$initMDTemp warm\n", "initMDTemp", zx::keywReal, io, io15},
      {nullptr, "NTV", zx::keywInt, io, io15},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.fileText ? c.fileText : "no file");
    // par.inp is removed first because the previous case left one, and the nullptr case must find
    // no file at all.
    std::filesystem::remove("par.inp");
    if (c.fileText) zxtest::put("par.inp", c.fileText);
    std::filesystem::remove("log.txt");
    openLog();
    int found, flag, iv;
    float rv;
    zx::Text<60> tv;
    // Both streams are captured so the fatal record on standard output and the I/O message on
    // standard error can be compared.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = stopStatusOf([&] {
      zx::read_keyw("par.inp", c.keyword, c.type, int(std::strlen(c.keyword)), found, flag, iv,
                    rv, tv);
    });
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status);
    const std::vector<std::string> log = logLines();
    // A fatal stop writes exactly one "Error:" line on standard output and exactly one log record
    // starting "read_keyw: ERROR! ". An I/O stop is checked on standard error only.
    if (c.status == fatal) {
      EXPECT_EQ(zxtest::linesOf(out), std::vector<std::string>{c.message});
      ASSERT_EQ(log.size(), 1u);
      EXPECT_EQ(log[0].rfind("read_keyw: ERROR! ", 0), 0u) << log[0];
    } else {
      EXPECT_EQ(err.rfind(c.message, 0), 0u) << err;
    }
  }
}

}  // namespace
