// The program from its paths to its exit status, on scratch files and a scripted keyboard.
#include <cstdlib>
#include <filesystem>

#include "inst_fixture.h"
#include "install/cfg_file.h"
#include "install/inst_main.h"
#include "scratch_dir.h"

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
    int status = inst_main(static_cast<int>(args.size()), const_cast<char**>(args.data()));
    printed = testing::internal::GetCapturedStdout();
    return status;
  }
  std::string printed;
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
  EXPECT_EQ(printed, "Cannot open configuration file: none.cfg\n");
  EXPECT_EQ(pc_vram_color[0], 0x1E41);
  EXPECT_EQ(pc_keys_pending(), 3);  // not one key was read
  EXPECT_EQ(folder_listing(dir.path()), "");
}

TEST_F(Program, FailedSaveLeavesThePhoneDirectoryAlone) {
  write_bytes("qv.cfg", CONFIG);
  std::filesystem::create_directory("qvcfg.$$$");
  EXPECT_EQ(run({}, finish(true)), 1);
  EXPECT_EQ(printed, "Cannot create new configuration file: qvcfg.$$$\n");
  EXPECT_EQ(read_bytes("qv.cfg"), CONFIG);
  EXPECT_EQ(folder_listing(dir.path()), "qv.cfg qvcfg.$$$");
}

TEST_F(Program, PhoneDirectoryThatCannotBeWritten) {
  write_bytes("qv.cfg", "port=3\r\n");
  std::filesystem::create_directory("qv.fon");
  EXPECT_EQ(run({}, finish(true)), 1);
  EXPECT_EQ(printed, "Cannot create phone directory: qv.fon\n");
  EXPECT_EQ(read_bytes("qv.cfg"), "port=3\r\n");  // already saved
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
