// The program from its paths to its exit status, on scratch files and a scripted keyboard.
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <gmock/gmock.h>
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

// COM Parameter, Baud Rate, from 2400 down to 9600.
std::vector<int> baud_to_9600() {
  return main_item(0) + std::vector<int>{K_DOWN, K_ENTER, K_DOWN, K_DOWN, K_ENTER, K_ESC};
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

// Saving without a change writes no line of the configuration; a missing directory is
// still created, and once it is there, neither file is written at all.
TEST_F(Program, SaveWithoutChangeWritesNothing) {
  const char* config = "% c\r\nBAUD = 19200 % fast\r\nparity=x\r\nmenubar=112\r\nx=1\r\n";
  write_bytes("qv.cfg", config);
  EXPECT_EQ(run({}, finish(true)), 0);
  EXPECT_EQ(read_bytes("qv.cfg"), config);
  expect_stamped(read_bytes("qv.fon"), " 19200N81 ", "1S1");
  EXPECT_EQ(told, "qvinstall: created qv.fon: 100 empty entries\n");

  const timespec old_times[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, "qv.cfg", old_times, 0), 0);
  ASSERT_EQ(utimensat(AT_FDCWD, "qv.fon", old_times, 0), 0);
  struct stat before_cfg {}, before_fon {}, after_cfg {}, after_fon {};
  stat("qv.cfg", &before_cfg);
  stat("qv.fon", &before_fon);
  std::string fon = read_bytes("qv.fon");
  fresh();
  EXPECT_EQ(run({}, finish(true)), 0);
  EXPECT_EQ(told, "qvinstall: nothing changed\n");
  stat("qv.cfg", &after_cfg);
  stat("qv.fon", &after_fon);
  EXPECT_EQ(after_cfg.st_mtim.tv_sec, before_cfg.st_mtim.tv_sec);
  EXPECT_EQ(after_fon.st_mtim.tv_sec, before_fon.st_mtim.tv_sec);
  EXPECT_EQ(after_cfg.st_ino, before_cfg.st_ino);
  EXPECT_EQ(after_fon.st_ino, before_fon.st_ino);
  EXPECT_EQ(read_bytes("qv.cfg"), config);
  EXPECT_EQ(read_bytes("qv.fon"), fon);
}

// The stamp carries only the line settings a save changes: each is written into every
// entry, and every other byte of every entry stays as it was.
TEST_F(Program, TheStampCarriesOnlyTheLineSettingsThatChanged) {
  const std::string sample_fon = read_bytes(std::string(QV_SOURCE_DIR) + "/examples/qv.fon");
  const char* config = "Port=1\r\nBaud=2400\r\nParity=N\r\nMouseType=Mousesys\r\nMousePort=2\r\n"
                       "VideoType=Default\r\n";
  struct Column {
    int at;
    const char* text;
  };
  const struct {
    const char* what;
    std::vector<int> keys;
    std::vector<Column> stamped;  // the columns written into every entry
    const char* saved;            // the configuration after the save
  } cases[] = {
      {"no line setting: the video type",
       main_item(1) + std::vector<int>{K_ENTER, K_DOWN, K_ENTER, K_ESC},
       {},
       "Port=1\r\nBaud=2400\r\nParity=N\r\nMouseType=Mousesys\r\nMousePort=2\r\nVideoType=Color\r\n"},
      {"the speed", baud_to_9600(), {{75, "  9600"}},
       "Port=1\r\nBaud=9600\r\nParity=N\r\nMouseType=Mousesys\r\nMousePort=2\r\nVideoType=Default\r\n"},
      {"the speed and the parity",
       main_item(0) + std::vector<int>{K_DOWN, K_ENTER, K_DOWN, K_DOWN, K_ENTER, K_DOWN, K_ENTER,
                                       K_DOWN, K_ENTER, K_ESC},
       {{75, "  9600"}, {81, "O"}},
       "Port=1\r\nBaud=9600\r\nParity=O\r\nMouseType=Mousesys\r\nMousePort=2\r\nVideoType=Default\r\n"},
      // COM 2 for the line moves the mouse to COM 1: the port is stamped, the mouse
      // port is no line setting.
      {"the port, the mouse moved off it",
       main_item(0) + std::vector<int>{K_ENTER, K_DOWN, K_ENTER, K_ESC},
       {{91, "2"}},
       "Port=2\r\nBaud=2400\r\nParity=N\r\nMouseType=Mousesys\r\nMousePort=1\r\nVideoType=Default\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    write_bytes("qv.cfg", config);
    write_bytes("qv.fon", sample_fon);
    ASSERT_EQ(run({}, c.keys + finish(true)), 0) << printed;
    EXPECT_EQ(read_bytes("qv.cfg"), c.saved);
    std::string fon = read_bytes("qv.fon");
    ASSERT_EQ(fon.size(), sample_fon.size());
    int changed = 0;
    for (int i = 0; i < 100; ++i) {
      std::string expected = sample_fon.substr(i * 112, 112);
      for (const Column& col : c.stamped) expected.replace(col.at, std::strlen(col.text), col.text);
      changed += expected != sample_fon.substr(i * 112, 112);
      EXPECT_EQ(fon.substr(i * 112, 112), expected) << "entry " << i + 1;
    }
    std::string said = c.stamped.empty() ? "qvinstall: saved qv.cfg\n"
                                         : "qvinstall: saved qv.cfg and qv.fon: " + std::to_string(changed) +
                                               " entries changed\n";
    EXPECT_EQ(told, said);
  }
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
  // Read, the directory's check, the configuration's plan, open for the copy, then the
  // temporary file.
  dos_fault_set(DOS_FAULT_OPEN, 5);
  EXPECT_EQ(run({}, baud_to_9600() + finish(true)), 1);
  dos_fault_clear();
  EXPECT_EQ(told, "qvinstall: cannot save qv.cfg: cannot create qvcfg.$$$ in " + dir.path() +
                      ": Permission denied\n");
  EXPECT_EQ(read_bytes("qv.cfg"), CONFIG);
  EXPECT_EQ(folder_listing(dir.path()), "qv.cfg");
}

// The phone directory cannot be written after the configuration was: the two are
// saved together, so the configuration is not saved either, and the message says so.
TEST_F(Program, SecondWriteFailsAfterTheFirst) {
  write_bytes("qv.cfg", CONFIG);
  // The configuration's four opens and the directory's check before its new file.
  dos_fault_set(DOS_FAULT_OPEN, 6);
  EXPECT_EQ(run({}, baud_to_9600() + finish(true)), 1);
  dos_fault_clear();
  EXPECT_EQ(told,
            "Cannot create phone directory: qv.fon: cannot create a file in " + dir.path() +
                ": Permission denied\n"
                "qvinstall: qv.cfg was not saved either: the two are saved together\n");
  EXPECT_EQ(printed, "");
  EXPECT_EQ(read_bytes("qv.cfg"), CONFIG);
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
       "qvinstall: cannot save qv.fon: not a regular file\n", "qv.fon"},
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
  // COM Parameter, COM Port, from COM 2 to COM 3.
  std::vector<int> port_to_3 = main_item(0) + std::vector<int>{K_ENTER, K_DOWN, K_ENTER, K_ESC};
  EXPECT_EQ(run({"qv.cfg", "mine.fon"}, port_to_3 + finish(true)), 0);
  unsetenv("QV_DRIVE_C");
  EXPECT_EQ(printed, "");
  EXPECT_EQ(told,
            "qvinstall: qv.cfg: text after a Ctrl-Z at line 3 kept as it was, not read\n"
            "qvinstall: qv.cfg names the phone directory (dirquorvane): mine.fon was not used\n"
            "qvinstall: saved qv.cfg and c:\\qv\\qv.fon (" + dir.path("dos/QV/QV.FON") +
                "): 100 entries changed\n");
  EXPECT_EQ(read_bytes("qv.cfg"), "DirQuorvane = C:\\QV\r\nport=3\r\n\x1a" "old notes\r\n");
  std::string fon = read_bytes("dos/QV/QV.FON");
  for (int i = 0; i < 100; ++i) {
    std::string expected = blank_fon.substr(i * 112, 112);
    expected[91] = '3';  // the port alone: no other line setting changed
    EXPECT_EQ(fon.substr(i * 112, 112), expected) << "entry " << i + 1;
  }
  EXPECT_EQ(folder_listing(dir.path()), "dos qv.cfg");

  // Plain names: nothing in parentheses, no notes; a directory made new is told so.
  fresh();
  write_bytes("qv.cfg", "port=2\r\n");
  EXPECT_EQ(run({}, finish(true)), 0);
  EXPECT_EQ(told, "qvinstall: created qv.fon: 100 empty entries\n");
  fresh();
  EXPECT_EQ(run({}, port_to_3 + finish(true)), 0);
  EXPECT_EQ(told, "qvinstall: saved qv.cfg and qv.fon: 100 entries changed\n");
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
    int status = run({}, baud_to_9600() + finish(true));
    EXPECT_EQ(folder_listing(dir.path()), "qv.cfg qv.fon") << sample.what;
    if (!sample.refusal.empty()) {
      EXPECT_EQ(status, 1) << sample.what;
      EXPECT_EQ(told, "qvinstall: cannot save qv.fon: " + sample.refusal + "\n") << sample.what;
      EXPECT_EQ(read_bytes("qv.cfg"), CONFIG) << sample.what;
      EXPECT_TRUE(read_bytes("qv.fon") == sample.bytes) << sample.what << ": changed";
      continue;
    }
    EXPECT_EQ(status, 0) << sample.what;
    std::string notes = sample.lf ? "qvinstall: qv.fon: LF line ends read as CR LF\n" : "";
    if (sample.records < 100)
      notes += "qvinstall: qv.fon: " + std::to_string(sample.records) + " of 100 records: the missing ones read as empty entries\n";
    EXPECT_THAT(told, testing::MatchesRegex(notes + "qvinstall: saved qv.cfg and qv.fon: [0-9]+ entr(y|ies) changed\n"))
        << sample.what;
    std::string fon = read_bytes("qv.fon");
    ASSERT_EQ(fon.size(), 11200u) << sample.what;
    for (int i = 0; i < 100; ++i) {
      EXPECT_EQ(fon.substr(i * 112 + 75, 6), "  9600") << sample.what << ", entry " << i + 1;
      EXPECT_EQ(fon.substr(i * 112 + 110, 2), "\r\n") << sample.what << ", entry " << i + 1;
    }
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
