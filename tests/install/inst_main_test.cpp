// The program from its paths to its exit status, on scratch files and a scripted keyboard.
#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>

#include "../dos/plain_user.h"
#include "dos/dosfault.h"
#include "inst_fixture.h"
#include "install/cfg_file.h"
#include "install/inst_main.h"
#include "scratch_dir.h"
#include "tests/phonedir/fon_samples.h"

namespace {

class Program : public InstallTest {
 protected:
  void SetUp() override {
    InstallTest::SetUp();
    unsetenv("QVCFG");
  }
  void TearDown() override {
    unsetenv("QVCFG");
    InstallTest::TearDown();
  }
  int run(std::vector<const char*> args, const std::vector<int>& k) {
    keys(k);
    args.insert(args.begin(), "qvinstall");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int status = inst_main(static_cast<int>(args.size()), const_cast<char**>(args.data()));
    told = testing::internal::GetCapturedStderr();
    printed = testing::internal::GetCapturedStdout();
    return status;
  }
  // run() as a user without root's rights over files: 0 when the status and the
  // messages are as expected, another number for the first that is not.
  int run_as_plain_user(std::vector<const char*> args, const std::vector<int>& k, int status,
                        const std::string& message) {
    chmod(dir.path().c_str(), 0777);
    return as_plain_user([&] {
      if (run(args, k) != status) return 1;
      return told == message && printed.empty() ? 0 : 2;
    });
  }
  // A new start of the program within one test: machine, toolkit, menus and settings.
  void fresh() {
    InstallTest::TearDown();
    InstallTest::SetUp();
  }
  std::string printed;  // standard output: nothing but the screens
  std::string told;     // standard error, where the failures and the notes go
  ScratchDir dir;
};

// The 100 records of a phone directory: columns 75-84 and 89-91 of each are as given.
void expect_stamped(const std::string& fon, const std::string& line, const std::string& codes) {
  ASSERT_EQ(fon.size(), 11200u);
  int unlike = 0;
  for (int i = 0; i < 100; ++i) {
    std::string record = fon.substr(i * 112, 112);
    bool same = record.substr(75, 10) == line && record.substr(89, 3) == codes &&
                record.substr(110) == "\r\n";
    if (!same && unlike++ == 0) ADD_FAILURE() << "record " << i + 1 << ": " << record;
  }
  EXPECT_EQ(unlike, 0);
}

const char* const CONFIG =
    "% modem\r\n"
    "  Baud = 2400   % speed\r\n"
    "Port=1\r\n"
    "Hangup=\"+++\"\r\n";

TEST_F(Program, OneChangeFromMenuToFiles) {
  write_bytes("qv.cfg", CONFIG);
  // COM Parameter, Baud Rate, two down from 2400 to 9600, Enter, Esc, Save Setup.
  int status = run({}, main_item(0) + std::vector<int>{K_DOWN, K_ENTER, K_DOWN, K_DOWN,
                                                       K_ENTER, K_ESC} + finish(true));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(printed, "");
  EXPECT_EQ(read_bytes("qv.cfg"), "% modem\r\n  Baud = 9600   % speed\r\nPort=1\r\nHangup=\"+++\"\r\n");
  expect_stamped(read_bytes("qv.fon"), "  9600N81 ", "1S1");
  EXPECT_EQ(folder_listing(dir.path()), "qv.cfg qv.fon");
}

TEST_F(Program, AbortTouchesNoFile) {
  write_bytes("qv.cfg", CONFIG);
  write_bytes("qv.fon", "not a directory");
  int status = run({}, main_item(0) + std::vector<int>{K_DOWN, K_ENTER, K_DOWN, K_ENTER, K_ESC} +
                           finish(false));
  EXPECT_EQ(status, 1);
  EXPECT_EQ(read_bytes("qv.cfg"), CONFIG);
  EXPECT_EQ(read_bytes("qv.fon"), "not a directory");
  EXPECT_EQ(folder_listing(dir.path()), "qv.cfg qv.fon");
  Picture p = picture_now();
  EXPECT_EQ(p.row(3).substr(31), "Quorvane Installation Program");
  EXPECT_EQ(p.text(3, 3, 18), " COM Parameter    ");
  EXPECT_EQ(p.cursor_row, 19);
  EXPECT_EQ(p.cursor_col, 0);
}

TEST_F(Program, EndOfKeyboardInputEndsAsAbort) {
  write_bytes("qv.cfg", CONFIG);
  int status = run({}, main_item(0) + std::vector<int>{K_DOWN, K_ENTER, K_DOWN});
  EXPECT_EQ(status, 1);
  EXPECT_EQ(read_bytes("qv.cfg"), CONFIG);
  EXPECT_EQ(folder_listing(dir.path()), "qv.cfg");
}

TEST_F(Program, SaveWithoutChangeRewritesOwnedLinesOnly) {
  write_bytes("qv.cfg", "% c\r\nBAUD = 19200 % fast\r\nparity=x\r\nmenubar=112\r\nx=1\r\n");
  EXPECT_EQ(run({}, finish(true)), 0);
  EXPECT_EQ(read_bytes("qv.cfg"), "% c\r\nBAUD = 19200 % fast\r\nparity=N\r\nmenubar=112,26\r\nx=1\r\n");
  expect_stamped(read_bytes("qv.fon"), " 19200N81 ", "1S1");
}

TEST_F(Program, TogglesAreWrittenBackAsOnAndOff) {
  write_bytes("qv.cfg", "ScrollBar=on\r\nedit=1,2,72,/2,10,2,32,23,79,Off\r\n");
  // Display: Scroll Bar; Edit Window: Zoom.
  int status = run({}, main_item(1) + std::vector<int>{K_END, K_ENTER, K_ESC} + main_item(9) +
                           std::vector<int>{K_END, K_ENTER, K_ESC} + finish(true));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read_bytes("qv.cfg"), "ScrollBar=Off\r\nedit=1,2,72,/2,10,2,32,23,79,On\r\n");
}

TEST_F(Program, PathsFromEnvironmentArgumentsAndConfiguration) {
  write_bytes("a.cfg", "port=2\r\n");
  write_bytes("b.cfg", "port=3\r\n");
  setenv("QVCFG", "a.cfg", 1);
  EXPECT_EQ(run({"b.cfg", "x.fon"}, finish(true)), 0);
  EXPECT_EQ(read_bytes("b.cfg"), "port=3\r\n");
  expect_stamped(read_bytes("x.fon"), "  1200N81 ", "1S2");

  // A dirquorvane line wins over the second argument.
  std::filesystem::create_directory("tel");
  write_bytes("a.cfg", "dirquorvane=tel\\\r\nport=4\r\n");
  cfg_defaults(&settings);
  EXPECT_EQ(run({"b.cfg", "y.fon"}, finish(true)), 0);
  expect_stamped(read_bytes("tel/qv.fon"), "  1200N81 ", "1S4");
  EXPECT_EQ(folder_listing(dir.path()), "a.cfg b.cfg tel x.fon");
}

TEST_F(Program, ArgumentsNameBothFiles) {
  std::filesystem::create_directory("etc");
  write_bytes("etc/term.cfg", "parity=e\r\n");
  EXPECT_EQ(run({"etc/term.cfg", "etc/term.fon"}, finish(true)), 0);
  expect_stamped(read_bytes("etc/term.fon"), "  1200E81 ", "1S1");
  EXPECT_EQ(folder_listing("etc"), "term.cfg term.fon");
}

TEST_F(Program, MissingConfigurationShowsNoScreen) {
  pc_vram_color[0] = 0x1E41;
  EXPECT_EQ(run({"none.cfg"}, finish(true)), 1);
  EXPECT_EQ(told, "Cannot open configuration file: none.cfg: No such file or directory\n");
  EXPECT_EQ(printed, "");
  EXPECT_EQ(pc_vram_color[0], 0x1E41);
  EXPECT_EQ(pc_keys_pending(), 3);  // not one key was read
  EXPECT_EQ(folder_listing(dir.path()), "");
}

TEST_F(Program, FailedSaveLeavesThePhoneDirectoryAlone) {
  write_bytes("qv.cfg", CONFIG);
  dos_fault_set(DOS_FAULT_OPEN, 3);  // read, the directory's check, open for the copy, then the temporary file
  EXPECT_EQ(run({}, finish(true)), 1);
  dos_fault_clear();
  EXPECT_EQ(told, "qvinstall: cannot save qv.cfg: cannot create qvcfg.$$$ in " + dir.path() +
                      ": Permission denied\n");
  EXPECT_EQ(read_bytes("qv.cfg"), CONFIG);
  EXPECT_EQ(folder_listing(dir.path()), "qv.cfg");
}

// The phone directory cannot be written after the configuration was: the message says
// which of the two was saved.
TEST_F(Program, SecondWriteFailsAfterTheFirst) {
  write_bytes("qv.cfg", "port=3\r\n");
  dos_fault_set(DOS_FAULT_OPEN, 5);  // the configuration's three, the directory's check and read, its new file
  EXPECT_EQ(run({}, finish(true)), 1);
  dos_fault_clear();
  EXPECT_EQ(told,
            "Cannot create phone directory: qv.fon: cannot create a file in " + dir.path() +
                ": Permission denied\n"
                "qvinstall: qv.cfg was saved; the phone directory qv.fon was not\n");
  EXPECT_EQ(printed, "");
  EXPECT_EQ(read_bytes("qv.cfg"), "port=3\r\n");
  EXPECT_EQ(folder_listing(dir.path()), "qv.cfg");
}

// Before either file is written both are checked; a file that stands in the way is
// named with its place and the reason, and neither file changes.
TEST_F(Program, SaveIsCheckedFirstAndAllOrNothing) {
  struct Case {
    const char* what;
    std::string config;  // qv.cfg's text
    const char* message;
    const char* fon;  // the phone directory's path, a folder made first (or null)
  };
  unsetenv("QV_DRIVE_Q");
  const Case cases[] = {
      {"missing folder", "port=3\r\ndirquorvane=nope\r\n",
       "qvinstall: cannot save nope\\qv.fon: cannot create a file in nope: No such file or directory\n",
       nullptr},
      {"unmapped drive", "port=3\r\nDirQuorvane = Q:\\QV\r\n",
       "qvinstall: cannot save q:\\qv\\qv.fon: drive Q: is not mapped (set QV_DRIVE_Q)\n", nullptr},
      {"a folder in the directory's place", "port=3\r\n",
       "qvinstall: cannot save qv.fon: Is a directory\n", "qv.fon"},
      {"a file in the folder's place", "port=3\r\ndirquorvane=qv.cfg\\\r\n",
       "qvinstall: cannot save qv.cfg\\qv.fon: cannot create a file in {dir}/qv.cfg: Not a directory\n",
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    write_bytes("qv.cfg", c.config);
    if (c.fon) std::filesystem::create_directory(c.fon);
    EXPECT_EQ(run({}, finish(true)), 1);
    std::string message = c.message;
    if (message.find("{dir}") != std::string::npos) message.replace(message.find("{dir}"), 5, dir.path());
    EXPECT_EQ(told, message);
    EXPECT_EQ(read_bytes("qv.cfg"), c.config);
    EXPECT_EQ(folder_listing(dir.path()), c.fon ? "qv.cfg qv.fon" : "qv.cfg");
    if (c.fon) std::filesystem::remove(c.fon);
  }
}

// Files and folders the user may not write: refused before anything is written.
TEST_F(Program, ReadOnlyFilesAndFoldersAreNotReplaced) {
  const std::string fon(11200, ' ');
  struct Case {
    const char* what;
    const char* locked;  // made read-only
    const char* message;
  };
  const Case cases[] = {
      {"configuration", "qv.cfg", "qvinstall: cannot save qv.cfg: Permission denied (the file is read-only)\n"},
      {"directory", "qv.fon", "qvinstall: cannot save qv.fon: Permission denied (the file is read-only)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    write_bytes("qv.cfg", CONFIG);
    write_bytes("qv.fon", fon);
    chmod("qv.cfg", 0666);
    chmod("qv.fon", 0666);
    chmod(c.locked, 0444);
    int result = run_as_plain_user({}, finish(true), 1, c.message);
    ASSERT_NE(result, PLAIN_USER_UNAVAILABLE);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(read_bytes("qv.cfg"), CONFIG);
    EXPECT_EQ(read_bytes("qv.fon"), fon);
    EXPECT_EQ(folder_listing(dir.path()), "qv.cfg qv.fon");
  }
  // The directory's folder cannot be written.
  std::filesystem::create_directory("tel");
  chmod("tel", 0555);
  write_bytes("qv.cfg", "dirquorvane=tel\r\n");
  chmod("qv.cfg", 0666);
  fresh();
  int result = run_as_plain_user({}, finish(true), 1,
                                 "qvinstall: cannot save tel\\qv.fon: cannot create a file in " +
                                     dir.path("tel") + ": Permission denied\n");
  ASSERT_NE(result, PLAIN_USER_UNAVAILABLE);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(read_bytes("qv.cfg"), "dirquorvane=tel\r\n");
  EXPECT_EQ(folder_listing("tel"), "");
}

// After the screens: what was written, under the names the user finds on Linux, and
// what the save kept or passed over.
TEST_F(Program, SaveSaysWhatItWrote) {
  std::filesystem::create_directories("dos/QV");
  setenv("QV_DRIVE_C", dir.path("dos").c_str(), 1);
  std::string blank_fon;
  for (int i = 0; i < 100; ++i) blank_fon += std::string(110, ' ') + "\r\n";
  write_bytes("dos/QV/QV.FON", blank_fon);
  write_bytes("qv.cfg", "DirQuorvane = C:\\QV\r\nport=2\r\n\x1a" "old notes\r\n");
  EXPECT_EQ(run({"qv.cfg", "mine.fon"}, finish(true)), 0);
  unsetenv("QV_DRIVE_C");
  EXPECT_EQ(printed, "");
  EXPECT_EQ(told,
            "qvinstall: qv.cfg: text after a Ctrl-Z at line 3 kept as it was, not read\n"
            "qvinstall: qv.cfg names the phone directory (dirquorvane): mine.fon was not used\n"
            "qvinstall: saved qv.cfg and c:\\qv\\qv.fon (" + dir.path("dos/QV/QV.FON") + ")\n");
  EXPECT_EQ(read_bytes("qv.cfg"), "DirQuorvane = C:\\QV\r\nport=2\r\n\x1a" "old notes\r\n");
  expect_stamped(read_bytes("dos/QV/QV.FON"), "  1200N81 ", "1S2");
  EXPECT_EQ(folder_listing(dir.path()), "dos qv.cfg");

  // Plain names: nothing in parentheses, no notes.
  fresh();
  write_bytes("qv.cfg", "port=2\r\n");
  EXPECT_EQ(run({}, finish(true)), 0);
  EXPECT_EQ(told, "qvinstall: saved qv.cfg and qv.fon\n");
  // An abort says nothing.
  fresh();
  EXPECT_EQ(run({}, finish(false)), 1);
  EXPECT_EQ(told, "");
}

// The directory is checked before the configuration is written: one that is not a
// phone directory stops the save and both files keep their bytes.
TEST_F(Program, DirectoryThatIsNotOneStopsTheWholeSave) {
  for (const FonSample& sample : fon_samples()) {
    write_bytes("qv.cfg", CONFIG);
    write_bytes("qv.fon", sample.bytes);
    fresh();
    int status = run({}, finish(true));
    EXPECT_EQ(folder_listing(dir.path()), "qv.cfg qv.fon") << sample.what;
    if (!sample.refusal.empty()) {
      EXPECT_EQ(status, 1) << sample.what;
      EXPECT_EQ(told, "qvinstall: cannot save qv.fon: " + sample.refusal + "\n") << sample.what;
      EXPECT_EQ(read_bytes("qv.cfg"), CONFIG) << sample.what;
      EXPECT_TRUE(read_bytes("qv.fon") == sample.bytes) << sample.what << ": changed";
      continue;
    }
    EXPECT_EQ(status, 0) << sample.what;
    EXPECT_EQ(told, std::string(sample.lf ? "qvinstall: qv.fon: LF line ends read as CR LF\n" : "") +
                          "qvinstall: saved qv.cfg and qv.fon\n")
        << sample.what;
    EXPECT_EQ(read_bytes("qv.cfg"), CONFIG) << sample.what;  // the save keeps every line
    if (sample.lf) expect_stamped(read_bytes("qv.fon"), "  2400N81 ", "1S1");
  }
}

}  // namespace

namespace {

TEST_F(Program, TheToolkitFindsTheStatusLineInVideoMemory) {
  write_bytes("qv.cfg", "port=2\r\n");
  ASSERT_EQ(cfg_read("qv.cfg"), CFG_OK);
  ASSERT_EQ(win_init(), 0);
  const uint16_t* screen = win_get_buffer(0);
  ASSERT_NE(screen, nullptr);
  std::string row;
  for (int c = 0; c < 31; ++c) row += static_cast<char>(screen[c] & 0xFF);
  EXPECT_EQ(row, "Reading configuration file ... ");
  EXPECT_EQ(screen[0] >> 8, 7);
}

}  // namespace
