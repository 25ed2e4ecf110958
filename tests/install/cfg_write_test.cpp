// Rewriting qv.cfg: whole files in and out, and saves that fail without harm.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "../dos/plain_user.h"
#include "dos/dosfault.h"
#include "install/cfg_change.h"
#include "install/cfg_file.h"
#include "install/cfg_settings.h"
#include "scratch_dir.h"

namespace {

// Reads the file, applies the user's changes, saves; returns what the save printed.
std::string read_change_save(const std::string& path, const std::function<void()>& change) {
  EXPECT_EQ(cfg_read(path.c_str()), CFG_OK);
  change();
  testing::internal::CaptureStderr();
  EXPECT_EQ(cfg_write(path.c_str()), CFG_OK);
  return testing::internal::GetCapturedStderr();
}

struct FileCase {
  const char* what;
  std::string in;
  std::function<void()> change;
  std::string out;
};

void no_change() {}

const FileCase FILES[] = {
    {"mixed file",
     "% Terminal settings\r\n"
     "\r\n"
     "  Port = 3   % modem line\r\n"
     "BAUD=2400\r\n"
     "Parity = even\r\n"
     "DialPrefix4=\"ATDT 9,\"   % outside line\r\n"
     "dirquorvane=c:\\comm\\\r\n"
     "colour=blue\r\n"
     "port=2\r\n"
     "VideoType=color\r\n"
     "scrollbar=no\r\n"
     "Edit = 1,2,72,/2,10,2,32,23,79,off\r\n"
     "menubar=112\r\n"
     "protocol=zmodem\r\n"
     "mousetype=msmouse\r\n",
     [] {
       settings.baud_hundreds = 96;
       settings.edit_marked = 0x31;
       settings.data_bits = 7;  // no data line: stays absent
       settings.pointer_accel = 1;
     },
     // Only the lines of the settings that changed; the others keep their spelling.
     "% Terminal settings\r\n"
     "\r\n"
     "  Port = 3   % modem line\r\n"
     "BAUD=9600\r\n"
     "Parity = even\r\n"
     "DialPrefix4=\"ATDT 9,\"   % outside line\r\n"
     "dirquorvane=c:\\comm\\\r\n"
     "colour=blue\r\n"
     "port=2\r\n"
     "VideoType=color\r\n"
     "scrollbar=no\r\n"
     "Edit = 1,2,72,/2,10,2,49,23,79,Off\r\n"
     "menubar=112\r\n"
     "protocol=zmodem\r\n"
     "mousetype=msmouse\r\n"},
    // Each line keeps the line end it had: a file converted to LF stays so.
    {"line ends stay as they were", "% unix file\nport=3\nnot a setting\r\nbaud=2400\r\n",
     [] {
       settings.port = 4;
       settings.baud_hundreds = 96;
     },
     "% unix file\nport=4\nnot a setting\r\nbaud=9600\r\n"},
    {"text after a Ctrl-Z is kept unread", "port=3\r\n% end\r\n\x1a" "baud=9600\nx\r\n\x1a", no_change,
     "port=3\r\n% end\r\n\x1a" "baud=9600\nx\r\n\x1a"},
    {"a Ctrl-Z in a line", "baud=2400\x1a" "9600\r\n", [] { settings.baud_hundreds = 96; },
     "baud=9600\x1a" "9600\r\n"},
    {"a final Ctrl-Z stays", "port=3\r\n\x1a", [] { settings.port = 2; }, "port=2\r\n\x1a"},
    {"a byte-order mark stays", "\xEF\xBB\xBFport=3\r\n", [] { settings.port = 2; },
     "\xEF\xBB\xBFport=2\r\n"},
    {"a byte-order mark and nothing", "\xEF\xBB\xBF", no_change, "\xEF\xBB\xBF"},
    {"a last line without line end", "% c\r\nport=3", [] { settings.port = 4; }, "% c\r\nport=4"},
    {"a last comment without line end", "port=3\r\n% c", no_change, "port=3\r\n% c"},
    {"comments only", "% one\r\n\r\n% two\r\n   \r\n", [] { settings.port = 4; },
     "% one\r\n\r\n% two\r\n   \r\n"},
    {"a long line is read in pieces of 79",
     "%" + std::string(78, '-') + "port=9   % tail\r\n" + "%" + std::string(150, '=') + "\r\n",
     [] { settings.port = 4; },
     "%" + std::string(78, '-') + "port=4   % tail\r\n" + "%" + std::string(150, '=') + "\r\n"},
    // A long owned line stays one line: its value changes in the piece it stands in.
    {"a long owned line stays one line",
     "Baud = 19200  % " + std::string(100, 'c') + "\r\nport=3\r\n", [] { settings.baud_hundreds = 96; },
     "Baud = 9600   % " + std::string(100, 'c') + "\r\nport=3\r\n"},
    {"a value that runs on past the piece", std::string(70, ' ') + "baud=19200 % c\r\n",
     [] { settings.baud_hundreds = 96; }, std::string(70, ' ') + "baud=9600 % c\r\n"},
    {"nothing changed: every byte stays",
     "Port = COM2\r\nBaud = 14400\r\nData = 6\r\nProtocol = Kermit\r\nScrollBar = no\r\n"
     "Parity = None\r\nport=9\r\nmenubar=112\r\n",
     no_change,
     "Port = COM2\r\nBaud = 14400\r\nData = 6\r\nProtocol = Kermit\r\nScrollBar = no\r\n"
     "Parity = None\r\nport=9\r\nmenubar=112\r\n"},
    // A line asked for again is rewritten where it does not read as the value in force;
    // a list after it whose slots follow the screen height then keeps what it meant.
    {"a list keeps its meaning under a rewritten height",
     "VideoHeight=25\r\nMenu=31,23\r\nVideoHeight=43\r\n", [] { cfg_change_ask(CFG_VIDEOHEIGHT); },
     "VideoHeight=43\r\nMenu=31,23,25\r\nVideoHeight=43\r\n"},
    {"text keys are copied", "dialprefix1=  \"ATDP\"  % pulse\r\nDIRQUORVANE = c:\\\r\n",
     [] { settings.dial_prefix[0][0] = 'X'; },
     "dialprefix1=  \"ATDP\"  % pulse\r\nDIRQUORVANE = c:\\\r\n"},
};

// Failures name the case, not its bytes.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.what; }

class Saving : public testing::TestWithParam<FileCase> {
 protected:
  void SetUp() override {
    cfg_defaults(&settings);
    cfg_change_reset();
  }
  void TearDown() override { cfg_change_reset(); }
  ScratchDir dir;
};

TEST_P(Saving, RewritesOwnedLinesOnly) {
  const FileCase& c = GetParam();
  write_bytes(dir.path("qv.cfg"), c.in);
  EXPECT_EQ(read_change_save("qv.cfg", c.change), "");
  EXPECT_EQ(read_bytes(dir.path("qv.cfg")), c.out);
  EXPECT_EQ(folder_listing(dir.path()), "qv.cfg");
}

// The line of the Ctrl-Z is told only when text follows it.
TEST(SavingTail, LineOfTheCtrlZBeforeKeptText) {
  const std::pair<std::string, int> cases[] = {
      {"port=3\r\n% end\r\n\x1a" "baud=9600\r\n", 3},
      {"\x1a" "port=3\r\n", 1},
      {"% c\x1a" "x", 1},
      {"%" + std::string(100, '-') + "\r\nport=3\r\n\x1a" "x", 3},  // a long line is one line
      {"\xEF\xBB\xBFport=3\r\n\x1a" "x", 2},
      {"port=3\r\n\x1a", 0},
      {"port=3\r\n\x1a\r\n\x1a", 0},
      {"port=3\r\n", 0},
  };
  ScratchDir dir;
  for (const auto& [bytes, line] : cases) {
    cfg_defaults(&settings);
    write_bytes("qv.cfg", bytes);
    ASSERT_EQ(cfg_read("qv.cfg"), CFG_OK);
    ASSERT_EQ(cfg_write("qv.cfg"), CFG_OK);
    EXPECT_EQ(cfg_write_kept_tail_line(), line) << bytes;
    EXPECT_EQ(read_bytes("qv.cfg"), bytes) << "nothing changed, every byte stays";
  }
}

// UTF-16 is refused at the save too, before anything is written.
TEST(SavingTail, Utf16IsNotRewritten) {
  ScratchDir dir;
  const std::string utf16("\xFF\xFEp\0o\0r\0t\0=\0" "3\0", 14);
  write_bytes("qv.cfg", utf16);
  cfg_defaults(&settings);
  testing::internal::CaptureStderr();
  EXPECT_EQ(cfg_write("qv.cfg"), CFG_FAILED);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "qvinstall: qv.cfg: UTF-16 text: save it as plain text\n");
  EXPECT_EQ(read_bytes("qv.cfg"), utf16);
  EXPECT_EQ(folder_listing(dir.path()), "qv.cfg");
}

INSTANTIATE_TEST_SUITE_P(Files, Saving, testing::ValuesIn(FILES),
                         [](const testing::TestParamInfo<FileCase>& info) {
                           std::string name;
                           for (const char* p = info.param.what; *p; ++p) {
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           }
                           return name;
                         });

TEST(SavingForms, EveryKeyInItsWrittenForm) {
  ScratchDir dir;
  cfg_defaults(&settings);
  const char* keys[] = {"scrollbar", "prefix",   "protocol",  "port",     "baud",
                        "parity",    "data",     "stop",      "videotype", "videoheight",
                        "mousetype", "mouseport", "mouseacc", "menubar",  "menu",
                        "help",      "dial",     "terminal",  "edit",     "view",
                        "back",      "macro",    "option"};
  std::string in;
  for (const char* k : keys) in += std::string(k) + "=?\n";
  write_bytes("qv.cfg", in);
  // Every setting given as --set would give it, with the defaults: a line that reads
  // as its default already stays, the others are written in their form.
  ASSERT_EQ(cfg_read("qv.cfg"), CFG_OK);
  cfg_defaults(&settings);
  for (int16_t code = 1; code < CFG_CODES; ++code) cfg_change_ask(code);
  ASSERT_EQ(cfg_write(nullptr), CFG_OK);
  cfg_change_reset();
  EXPECT_EQ(read_bytes("qv.cfg"),
            "scrollbar=?\nprefix=1\nprotocol=S\nport=1\nbaud=1200\nparity=N\n"
            "data=8\nstop=1\nvideotype=?\nvideoheight=26\nmousetype=?\n"
            "mouseport=2\nmouseacc=Off\nmenubar=112,31\nmenu=31,23,95\n"
            "help=32,32,32,79\ndial=0,1,53,-3,27,19,31,Off\n"
            "terminal=0,/2-1,78,+1/2-2,15,2,11,48,Off\n"
            "edit=1,2,72,/2,10,2,32,23,79,Off\nview=3,5,72,/2,10,2,32,23,79,Off\n"
            "back=5,5,72,/2,10,2,32,23,79,Off\nmacro=61,1,17,21,48,48,Off\n"
            "option=49,49,19\n");
}

TEST(SavingForms, ValuesBeyondTheMenus) {
  struct Form {
    std::function<void()> change;
    const char* line;
  };
  const Form forms[] = {
      {[] { settings.display_type = 2; }, "videotype=B&W\r\n"},
      {[] { settings.display_type = 7; }, "videotype=B&W\r\n"},
      {[] { settings.display_type = 1; }, "videotype=Color\r\n"},
      {[] { settings.pointer_type = 1; }, "mousetype=Mousesys\r\n"},
      {[] { settings.pointer_type = 5; }, "mousetype=MSMouse\r\n"},
      {[] { settings.protocol = 'z'; }, "protocol=Z\r\n"},
      {[] { settings.protocol = 'X'; }, "protocol=x\r\n"},  // reads as X already: kept
      {[] { settings.protocol = '1'; }, "protocol=1\r\n"},
      {[] { settings.protocol = 0; }, "protocol=\r\n"},
      // Characters the value scan would take for something else go behind the escape;
      // a line feed is escaped by the line end itself.
      {[] { settings.protocol = ' '; }, "protocol=` \r\n"},
      {[] { settings.protocol = '%'; }, "protocol=`%\r\n"},
      {[] { settings.protocol = '"'; }, "protocol=`\"\r\n"},
      {[] { settings.protocol = '`'; }, "protocol=``\r\n"},
      {[] { settings.protocol = '\n'; }, "protocol=`\r\n"},
      {[] { settings.baud_hundreds = 1152; }, "baud=115200\r\n"},
      {[] { settings.baud_hundreds = 3; }, "baud=300\r\n"},
      {[] { settings.scroll_bar = 0; }, "scrollbar=Off\r\n"},
      {[] { settings.dial_zoom = 2; }, "dial=0,1,53,-3,27,19,31,On\r\n"},
      {[] { settings.menubar_text = -1; }, "menubar=-1,31\r\n"},
  };
  ScratchDir dir;
  for (const Form& f : forms) {
    cfg_defaults(&settings);
    std::string line = f.line;
    write_bytes("qv.cfg", line.substr(0, line.find('=')) + "=x\r\n");
    read_change_save("qv.cfg", [&f] {
      cfg_defaults(&settings);
      f.change();
    });
    EXPECT_EQ(read_bytes("qv.cfg"), line);
  }
}

// An owned line keeps its text up to the value and its comment; only the value changes.
TEST(SavingLines, KeepTheTextAroundTheValueAndTheComment) {
  struct Line {
    const char* in;
    std::function<void()> change;  // after reading
    const char* out;
  };
  const Line lines[] = {
      {"Baud        = 19200    % fast modem", [] { settings.baud_hundreds = 96; },
       "Baud        = 9600     % fast modem"},
      {"  Port = 3   % modem line", no_change, "  Port = 3   % modem line"},
      {"Menu=31,23,95", [] { settings.menu_text = 68; }, "Menu=68,23,95"},
      // No blank before the comment: none after the new value.
      {"port=3% c", [] { settings.port = 4; }, "port=4% c"},
      {"port=%c", [] { settings.port = 4; }, "port=4%c"},
      // A longer value that reaches the comment's column: one blank; a shorter one pads.
      {"baud=2400 % c", [] { settings.baud_hundreds = 192; }, "baud=19200 % c"},
      {"baud=300 % c", [] { settings.baud_hundreds = 1152; }, "baud=115200 % c"},
      {"baud = 115200 % c", [] { settings.baud_hundreds = 12; }, "baud = 1200   % c"},
      {"port =   % c", [] { settings.port = 4; }, "port =   4 % c"},
      {"Edit = 1,2,72,/2,10,2,32,23,79,On  % e", [] { settings.edit_zoom = 0; },
       "Edit = 1,2,72,/2,10,2,32,23,79,Off % e"},
      // A % inside quotes or behind the escape is not a comment; an unclosed quote
      // runs to the line's end.
      {"protocol=\"Z%x\" % c", [] { settings.protocol = 'S'; }, "protocol=S     % c"},
      {"protocol=\"Z % c", [] { settings.protocol = 'S'; }, "protocol=S"},
      {"parity=`%e % c", [] { settings.parity = 'O'; }, "parity=O   % c"},
      {"parity=e `% c", [] { settings.parity = 'O'; }, "parity=O"},
      // The key as spelled, quoted, with blanks around it and before "=".
      {"\"Port\" = 2 % c", [] { settings.port = 4; }, "\"Port\" = 4 % c"},
      {"   PoRt   =2 %c", [] { settings.port = 4; }, "   PoRt   =4 %c"},
      // Tab is text: part of the value it touches, and not a blank before a comment.
      {"port=2\t% c", [] { settings.port = 4; }, "port=4% c"},
      {"port=\t2 % c", [] { settings.port = 4; }, "port=4  % c"},
      {"port=2 %\tc\t ", [] { settings.port = 4; }, "port=4 %\tc\t "},
      // Without a comment the line ends right after the value.
      {"port = 3   ", [] { settings.port = 4; }, "port = 4"},
      {"port=3 x y", [] { settings.port = 4; }, "port=4"},
      // A protocol of a line feed is written as the escape that the line end follows.
      {"protocol=Z % c", [] { settings.protocol = '\n'; }, "protocol=`"},
  };
  ScratchDir dir;
  for (const Line& l : lines) {
    SCOPED_TRACE(l.in);
    cfg_defaults(&settings);
    write_bytes("qv.cfg", std::string(l.in) + "\r\n% next\r\n");
    read_change_save("qv.cfg", l.change);
    EXPECT_EQ(read_bytes("qv.cfg"), std::string(l.out) + "\r\n% next\r\n");
  }
}

// The last line of a file, without a line end, keeps its comment and stays without one.
TEST(SavingLines, ALastOwnedLineWithoutLineEnd) {
  ScratchDir dir;
  cfg_defaults(&settings);
  write_bytes("qv.cfg", "% c\r\nport=3 % com3");
  read_change_save("qv.cfg", [] { settings.port = 1; });
  EXPECT_EQ(read_bytes("qv.cfg"), "% c\r\nport=1 % com3");
}

// Whatever protocol character a file gave, the saved file gives it back, and the line
// after it keeps its place.
TEST(SavingForms, AnyProtocolCharacterReadsBack) {
  ScratchDir dir;
  for (char protocol : {'Z', ' ', '%', '"', '`', '\n', '\r', '\t', '='}) {
    SCOPED_TRACE(static_cast<int>(protocol));
    cfg_defaults(&settings);
    write_bytes("qv.cfg", "protocol=x\r\nport=3\r\n");
    read_change_save("qv.cfg", [protocol] {
      settings.protocol = protocol;
      settings.port = 1;
    });
    cfg_defaults(&settings);
    ASSERT_EQ(cfg_read("qv.cfg"), CFG_OK);
    EXPECT_EQ(settings.protocol, protocol);
    EXPECT_EQ(settings.port, 1);
    EXPECT_NE(read_bytes("qv.cfg").find("\r\nport=1\r\n"), std::string::npos);
  }
}

// The old configuration lives in a folder of its own, where the temporary file goes too;
// the current directory is another. A failing save must leave both exactly as they were.
class FailingSave : public testing::Test {
 protected:
  void SetUp() override {
    cfg_defaults(&settings);
    std::filesystem::create_directory(dir.path("etc"));
    write_bytes(config, OLD);
    testing::internal::CaptureStdout();
    EXPECT_EQ(cfg_read(config.c_str()), CFG_OK);
    testing::internal::GetCapturedStdout();
    settings.port = 4;
    settings.baud_hundreds = 12;
  }
  void TearDown() override { dos_fault_clear(); }

  void expect_failure(const std::string& message, const char* etc_listing = "qv.cfg") {
    testing::internal::CaptureStderr();
    EXPECT_EQ(cfg_write(config.c_str()), CFG_FAILED);
    dos_fault_clear();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), message + "\n");
    EXPECT_EQ(read_bytes(config), OLD);
    EXPECT_EQ(folder_listing(dir.path()), "etc");
    EXPECT_EQ(folder_listing(dir.path("etc")), etc_listing);
  }
  // The message of a failure with the temporary file.
  std::string temp_failure(const char* verb, const char* reason) const {
    return "qvinstall: cannot save " + config + ": cannot " + verb + " qvcfg.$$$ in " +
           dir.path("etc") + ": " + reason;
  }

  static constexpr const char* OLD = "% old\r\nport=2\r\nbaud=2400\r\n% the end\r\n";
  // What a save makes of it with port changed to 4 and the baud to 1200.
  static constexpr const char* NEW = "% old\r\nport=4\r\nbaud=1200\r\n% the end\r\n";
  ScratchDir dir;
  std::string config = dir.path("etc") + "/qv.cfg";
};

TEST_F(FailingSave, UnreadableConfiguration) {
  dos_fault_set(DOS_FAULT_OPEN, 0);
  expect_failure("Cannot open configuration file: " + config + ": No such file or directory");
}

TEST_F(FailingSave, ReadErrorPartWay) {
  dos_fault_set(DOS_FAULT_READ, 12);
  expect_failure("Cannot open configuration file: " + config + ": Input/output error");
}

TEST_F(FailingSave, ConfigurationGone) {
  std::filesystem::remove(config);
  testing::internal::CaptureStderr();
  EXPECT_EQ(cfg_write(config.c_str()), CFG_FAILED);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Cannot open configuration file: " + config + ": No such file or directory\n");
  EXPECT_EQ(folder_listing(dir.path()), "etc");
}

TEST_F(FailingSave, TemporaryFileCannotBeCreated) {
  dos_fault_set(DOS_FAULT_OPEN, 1);  // the configuration opens, the temporary file not
  expect_failure(temp_failure("create", "Permission denied"));
}

TEST_F(FailingSave, DiskFullPartWay) {
  dos_fault_set(DOS_FAULT_WRITE, 10);
  expect_failure(temp_failure("write", "No space left on device"));
}

TEST_F(FailingSave, SyncFails) {
  dos_fault_set(DOS_FAULT_SYNC, 0);
  expect_failure(temp_failure("write", "Input/output error"));
}

TEST_F(FailingSave, RenameFails) {
  dos_fault_set(DOS_FAULT_RENAME, 0);
  expect_failure(temp_failure("write", "Invalid cross-device link"));
}

// The folder of the configuration cannot be written: nothing is, and the message names
// the configuration, the folder and the reason.
TEST_F(FailingSave, UnwritableFolder) {
  chmod(dir.path().c_str(), 0777);
  chmod(dir.path("etc").c_str(), 0555);
  int result = as_plain_user([&] {
    testing::internal::CaptureStderr();
    int r = cfg_write(config.c_str());
    std::string out = testing::internal::GetCapturedStderr();
    if (r != CFG_FAILED) return 1;
    return out == temp_failure("create", "Permission denied") + "\n" ? 0 : 2;
  });
  chmod(dir.path("etc").c_str(), 0755);
  ASSERT_NE(result, PLAIN_USER_UNAVAILABLE);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(read_bytes(config), OLD);
  EXPECT_EQ(folder_listing(dir.path("etc")), "qv.cfg");
}

// A configuration the user made read-only is not replaced, though its folder allows it.
TEST_F(FailingSave, ReadOnlyConfiguration) {
  chmod(dir.path().c_str(), 0777);
  chmod(dir.path("etc").c_str(), 0777);
  chmod(config.c_str(), 0444);
  int result = as_plain_user([&] {
    testing::internal::CaptureStderr();
    int r = cfg_write(config.c_str());
    std::string out = testing::internal::GetCapturedStderr();
    if (r != CFG_FAILED) return 1;
    return out == "qvinstall: cannot save " + config + ": Permission denied (the file is read-only)\n" ? 0 : 2;
  });
  ASSERT_NE(result, PLAIN_USER_UNAVAILABLE);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(read_bytes(config), OLD);
  EXPECT_EQ(folder_listing(dir.path("etc")), "qv.cfg");
}

// A file of the user's with the temporary file's name, or a link planted under it, is
// left alone: the save takes another name beside it.
TEST_F(FailingSave, FileOfTheTemporaryNameIsLeftAlone) {
  write_bytes(dir.path("etc/qvcfg.$$$"), "the user's own");
  write_bytes(dir.path("qvcfg.$$$"), "in the current folder");
  ASSERT_EQ(cfg_write(config.c_str()), CFG_OK);
  EXPECT_EQ(read_bytes(config), NEW);
  EXPECT_EQ(read_bytes(dir.path("etc/qvcfg.$$$")), "the user's own");
  EXPECT_EQ(read_bytes(dir.path("qvcfg.$$$")), "in the current folder");
  EXPECT_EQ(folder_listing(dir.path("etc")), "qv.cfg qvcfg.$$$");
}

// A failure with the other name names that one, not the user's file.
TEST_F(FailingSave, FailureWithAnotherNameNamesIt) {
  write_bytes(dir.path("etc/qvcfg.$$$"), "the user's own");
  dos_fault_set(DOS_FAULT_WRITE, 10);
  testing::internal::CaptureStderr();
  EXPECT_EQ(cfg_write(config.c_str()), CFG_FAILED);
  dos_fault_clear();
  std::string printed = testing::internal::GetCapturedStderr();
  std::string head = "qvinstall: cannot save " + config + ": cannot write qvcfg.$$$.";
  EXPECT_EQ(printed.rfind(head, 0), 0u) << printed;
  EXPECT_NE(printed.find(" in " + dir.path("etc") + ": No space left on device\n"), std::string::npos) << printed;
  EXPECT_EQ(read_bytes(config), OLD);
  EXPECT_EQ(read_bytes(dir.path("etc/qvcfg.$$$")), "the user's own");
  EXPECT_EQ(folder_listing(dir.path("etc")), "qv.cfg qvcfg.$$$");
}

TEST_F(FailingSave, PlantedLinkIsNotFollowed) {
  write_bytes(dir.path("victim"), "keep me");
  std::filesystem::create_symlink(dir.path("victim"), dir.path("etc/qvcfg.$$$"));
  ASSERT_EQ(cfg_write(config.c_str()), CFG_OK);
  EXPECT_EQ(read_bytes(dir.path("victim")), "keep me");
  EXPECT_EQ(read_bytes(config), NEW);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path("etc/qvcfg.$$$")));
  EXPECT_EQ(folder_listing(dir.path()), "etc victim");
}

// The current folder cannot be written: the save, beside the configuration, does not care.
TEST_F(FailingSave, UnwritableCurrentFolderDoesNotMatter) {
  chmod(dir.path().c_str(), 0555);
  chmod(dir.path("etc").c_str(), 0777);
  chmod(config.c_str(), 0666);
  int result = as_plain_user([&] { return cfg_write(config.c_str()) == CFG_OK ? 0 : 1; });
  chmod(dir.path().c_str(), 0755);
  ASSERT_NE(result, PLAIN_USER_UNAVAILABLE);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(read_bytes(config), NEW);
  EXPECT_EQ(folder_listing(dir.path("etc")), "qv.cfg");
}

TEST(SavingPlaces, RealOtherFilesystem) {
  struct stat shm {}, tmp {};
  if (stat("/dev/shm", &shm) != 0 || stat("/tmp", &tmp) != 0 || shm.st_dev == tmp.st_dev) {
    GTEST_SKIP() << "/dev/shm and /tmp are on one filesystem here";
  }
  cfg_defaults(&settings);
  ScratchDir cwd;
  char pattern[] = "/dev/shm/qvtest.XXXXXX";
  std::string other = mkdtemp(pattern);
  std::string config = other + "/qv.cfg";
  write_bytes(config, "port=2\r\n");
  read_change_save(config, [] { settings.port = 3; });
  EXPECT_EQ(read_bytes(config), "port=3\r\n");
  EXPECT_EQ(folder_listing(other), "qv.cfg");
  EXPECT_EQ(folder_listing(cwd.path()), "");
  std::filesystem::remove_all(other);
}

TEST(SavingPlaces, UpperCaseFileIsReplacedInPlace) {
  cfg_defaults(&settings);
  ScratchDir dir;
  write_bytes("QV.CFG", "port=2\r\n");
  read_change_save("qv.cfg", [] { settings.port = 3; });
  EXPECT_EQ(read_bytes("QV.CFG"), "port=3\r\n");
  EXPECT_EQ(folder_listing(dir.path()), "QV.CFG");
}

}  // namespace

namespace {

TEST(SavingPlaces, PermissionsAndLinksOfTheOldFileStay) {
  cfg_defaults(&settings);
  ScratchDir dir;
  std::filesystem::create_directory("real");
  write_bytes("real/qv.cfg", "port=2\r\n");
  std::filesystem::permissions("real/qv.cfg", std::filesystem::perms::owner_read |
                                                  std::filesystem::perms::owner_write);
  std::filesystem::create_symlink("real/qv.cfg", "qv.cfg");
  read_change_save("qv.cfg", [] { settings.port = 3; });
  EXPECT_TRUE(std::filesystem::is_symlink("qv.cfg"));
  EXPECT_EQ(read_bytes("real/qv.cfg"), "port=3\r\n");
  EXPECT_EQ(std::filesystem::status("real/qv.cfg").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(folder_listing(dir.path()), "qv.cfg real");
  EXPECT_EQ(folder_listing(dir.path("real")), "qv.cfg");
}

}  // namespace
