// Reading qv.cfg into the settings record: a table of lines and the fields they set.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "install/cfg_file.h"
#include "install/cfg_settings.h"
#include "pc/pc.h"
#include "scratch_dir.h"
#include "screen_text.h"

namespace {

using Field = int16_t Settings::*;

// One row of the table: the text becomes the whole of qv.cfg, and the listed fields are compared
// after the read. Fields a row does not list are not checked.
struct ReadCase {
  // Also the source of the test's name, so two rows must still differ once every character that is
  // not a letter or digit has become an underscore.
  const char* what;
  std::string text;
  // The expected value is an int beside a 16-bit field, so a wrapped result has to be given as the
  // field holds it: 70000 as 70000 - 65536 = 4464.
  std::vector<std::pair<Field, int>> fields;
};

// Rows for refused input expect the default, or the last value accepted before it. In the window
// lists the first four elements set nothing, and each later one is worked out from the screen
// height in force at that line: 26 by default, 25 after videoheight=25. In the terminal row the
// fifth element, -3, thus gives 22, /2 gives 12, +1/2-2 gives 11 and *2 gives 50. Slots that a
// short list does not reach take the height itself.
const ReadCase CASES[] = {
    {"spaces and a comment", "  Port = 3   % modem line\n", {{&Settings::port, 3}}},
    {"port out of range", "port=9\nport=-1\n", {{&Settings::port, 1}}},
    {"ports of the menu", "port=5\n", {{&Settings::port, 5}}},
    {"port eight", "port=8\n", {{&Settings::port, 8}}},
    {"port zero", "port=0\n", {{&Settings::port, 0}}},
    {"last accepted port wins", "port=2\nport=3\nport=9\n", {{&Settings::port, 3}}},
    {"a byte-order mark before the first line", "\xEF\xBB\xBFport=3\r\nbaud=2400\r\n",
     {{&Settings::port, 3}, {&Settings::baud_hundreds, 24}}},
    {"keys in any case", "PARITY=even\nBaUd=9600\n",
     {{&Settings::parity, 'E'}, {&Settings::baud_hundreds, 96}}},
    {"unknown parity", "parity=x\n", {{&Settings::parity, 'N'}}},
    {"baud 300", "baud=300\n", {{&Settings::baud_hundreds, 3}}},
    {"baud 119200 of the old menu is 115200", "baud=119200\n", {{&Settings::baud_hundreds, 1152}}},
    {"baud not a speed", "baud=1800\nbaud=110\n", {{&Settings::baud_hundreds, 12}}},
    {"baud 115200", "baud=115200\n", {{&Settings::baud_hundreds, 1152}}},
    {"data and stop bits", "data=7\nstop=2\n", {{&Settings::data_bits, 7}, {&Settings::stop_bits, 2}}},
    {"data and stop refused", "data=9\nstop=0\n",
     {{&Settings::data_bits, 8}, {&Settings::stop_bits, 1}}},
    {"prefix keeps 16 bits", "prefix=70000\n", {{&Settings::prefix, 70000 - 65536}}},
    {"protocol first letter", "protocol=zmodem\n", {{&Settings::protocol, 'Z'}}},
    {"protocol empty", "protocol=\n", {{&Settings::protocol, 0}}},
    {"video type colour", "videotype=Color\n", {{&Settings::display_type, 1}}},
    {"video type b&w", "videotype=B&W\n", {{&Settings::display_type, 2}}},
    {"video type unknown", "videotype=color\nvideotype=mono\n", {{&Settings::display_type, 0}}},
    {"scroll bar empty means on", "scrollbar=off\nscrollbar=\n", {{&Settings::scroll_bar, 1}}},
    {"scroll bar no means on", "scrollbar=no\n", {{&Settings::scroll_bar, 1}}},
    {"scroll bar off", "scrollbar=OFF\n", {{&Settings::scroll_bar, 0}}},
    {"mouse", "mousetype=MSMouse\nmouseport=1\nmouseacc=on\n",
     {{&Settings::pointer_type, 2}, {&Settings::pointer_port, 1}, {&Settings::pointer_accel, 1}}},
    {"mouse systems", "mousetype=mousesys\n", {{&Settings::pointer_type, 1}}},
    {"a quoted key keeps its case", "\"Port\"=3\n", {{&Settings::port, 1}}},
    {"no equals sign", "port 3\nport\n= 3\n", {{&Settings::port, 1}}},
    {"comment line", "% port=3\n", {{&Settings::port, 1}}},
    {"unknown key", "portx=3\n", {{&Settings::port, 1}}},
    {"a short list takes the height", "menubar=112\n",
     {{&Settings::menubar_text, 112}, {&Settings::menubar_bar, 26}}},
    {"window list drops four elements", "videoheight=25\ndial=0,1,53,-3,27,19,31,On\n",
     {{&Settings::dial_text, 27}, {&Settings::dial_border, 19}, {&Settings::dial_highlight, 31},
      {&Settings::dial_zoom, 1}}},
    {"operators on the height", "videoheight=25\nterminal=0,/2-1,78,+1/2-2,-3,/2,+1/2-2,*2,off\n",
     {{&Settings::terminal_text, 22}, {&Settings::terminal_border, 12},
      {&Settings::transfer_text, 11}, {&Settings::transfer_border, 50},
      {&Settings::terminal_zoom, 0}}},
    {"division by zero", "edit=1,2,72,/2,/0,+4/0\n",
     {{&Settings::edit_text, 26}, {&Settings::edit_border, 30}, {&Settings::edit_marked, 26}}},
    {"height read later does not count", "menubar=-1\nvideoheight=30\n",
     {{&Settings::menubar_text, 25}, {&Settings::display_rows, 30}}},
    {"a space ends the list", "menu=1 2,3\n",
     {{&Settings::menu_text, 1}, {&Settings::menu_border, 26}, {&Settings::menu_bar, 26}}},
    {"on and off elements", "menu = On , Off ,7 % comment\n",
     {{&Settings::menu_text, 1}, {&Settings::menu_border, 0}, {&Settings::menu_bar, 7}}},
    {"ten elements at most", "edit=1,2,3,4,5,6,7,8,9,10,11\noption=1,2,3\n",
     {{&Settings::edit_text, 5}, {&Settings::edit_zoom, 10}, {&Settings::option_item_text, 3}}},
    {"macro list", "macro=61,1,17,21,48,49,on\n",
     {{&Settings::macro_text, 48}, {&Settings::macro_border, 49}, {&Settings::macro_zoom, 1}}},
    {"back and view lists", "back=5,5,72,/2,1,2,3,4,5,ON\nview=3,5,72,/2,9\n",
     {{&Settings::back_text, 1}, {&Settings::back_error, 5}, {&Settings::back_zoom, 1},
      {&Settings::view_text, 9}, {&Settings::view_border, 26}}},
    {"CR LF and a final Ctrl-Z", "port=2\r\nstop=2\r\n\x1a" "data=7\r\n",
     {{&Settings::port, 2}, {&Settings::stop_bits, 2}, {&Settings::data_bits, 8}}},
};

// Failures name the case, not its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

class Reading : public testing::TestWithParam<ReadCase> {
 protected:
  // The settings record is one global that a read changes only where a line says so. Without fresh
  // defaults a value from an earlier row would pass for this row's result.
  void SetUp() override {
    cfg_defaults(&settings);
    // A successful read clears the screen and writes a status line, so the screen is put into a
    // known state too.
    pc_reset(PC_VGA, -1);
  }
  ScratchDir dir;
};

// Refused values and unknown keys still have to give CFG_OK: a bad line is passed over and does
// not fail the read.
TEST_P(Reading, SetsTheFields) {
  const ReadCase& c = GetParam();
  write_bytes(dir.path("qv.cfg"), c.text);
  // The bare name finds the file because the scratch folder is also the current directory.
  ASSERT_EQ(cfg_read("qv.cfg"), CFG_OK);
  for (const auto& [field, value] : c.fields) EXPECT_EQ(settings.*field, value);
}

// Test names may hold only letters, digits and underscores, so "video type b&w" runs as
// video_type_b_w.
INSTANTIATE_TEST_SUITE_P(Lines, Reading, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                           std::string name;
                           for (const char* p = info.param.what; *p; ++p) {
                             // The cast matters: isalnum is undefined for a negative char.
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           }
                           return name;
                         });

// For tests that check strings or read several texts in turn. Defaults are set once per test, not
// per read, so settings carry over from one read() to the next.
class ReadingText : public testing::Test {
 protected:
  void SetUp() override { cfg_defaults(&settings); }
  void read(const std::string& text) {
    write_bytes(dir.path("qv.cfg"), text);
    // A failed ASSERT here leaves only this helper; the calling test goes on with its own checks.
    ASSERT_EQ(cfg_read("qv.cfg"), CFG_OK);
  }
  ScratchDir dir;
};

// Key number n fills dial_prefix[n - 1]. Quotes keep case and blanks; without them the value is
// folded to lower case and ends at its first blank, so ATDT 9, becomes just atdt. The 27
// characters of the first prefix are cut to 20, and the prefix no line names keeps its padded
// default.
TEST_F(ReadingText, DialPrefixesArePaddedToTwentyAndCut) {
  read("dialprefix4=\"ATDT 9,\"\n"
       "dialprefix3=ATDT 9,\n"
       "dialprefix1=\"ATDT 0123456789012345678901\"\n");
  EXPECT_STREQ(settings.dial_prefix[3], "ATDT 9,             ");
  EXPECT_STREQ(settings.dial_prefix[2], "atdt                ");
  EXPECT_STREQ(settings.dial_prefix[0], "ATDT 012345678901234");
  EXPECT_STREQ(settings.dial_prefix[1], "ATDT                ");
}

// A folder without a final separator gets one; the file is always qv.fon in it.
TEST_F(ReadingText, PhoneFolderGetsItsSeparator) {
  EXPECT_STREQ(settings.phone_path, "qv.fon");
  // Unquoted folders are folded to lower case, quoted ones are not. A final slash, backslash or
  // drive colon counts as a separator; anything else gets a backslash, even a path written with
  // slashes.
  const std::pair<const char*, const char*> cases[] = {
      {"dirquorvane=C:\\Comm\\\n", "c:\\comm\\qv.fon"},
      {"dirquorvane=\"D:\\Tel\" % no final backslash\n", "D:\\Tel\\qv.fon"},
      {"dirquorvane=/home/u/tel/\n", "/home/u/tel/qv.fon"},
      {"dirquorvane=/home/u/tel\n", "/home/u/tel\\qv.fon"},
      {"dirquorvane=c:\n", "c:qv.fon"},
      {"dirquorvane=.\\\n", ".\\qv.fon"},
      {"dirquorvane=\n", "qv.fon"},
  };
  // The settings are not reset between cases, so the last one also shows that an empty value drops
  // the folder set before it.
  for (const auto& [line, path] : cases) {
    read(line);
    EXPECT_STREQ(settings.phone_path, path) << line;
  }
}

TEST_F(ReadingText, CommentsOnlyLoadNothing) {
  Settings before;
  // A byte copy rather than an assignment, so that padding bytes agree as well and memcmp can
  // compare the whole record.
  std::memcpy(&before, &settings, sizeof settings);
  read("% a comment\n\n   % another\nno key here\n");
  EXPECT_EQ(std::memcmp(&before, &settings, sizeof settings), 0);
}

TEST(ReadingScreen, StatusLineOnAClearedScreen) {
  cfg_defaults(&settings);
  pc_reset(PC_VGA, -1);
  // Row 5, column 7 of the 80-column screen; the high byte of the cell is the attribute, the low
  // byte the character.
  pc_vram_color[5 * 80 + 7] = 0x1E41;  // something on the screen before
  ScratchDir dir;
  write_bytes("qv.cfg", "port=3\n");
  // The status line belongs on the screen alone; nothing may reach the error stream.
  testing::internal::CaptureStderr();
  ASSERT_EQ(cfg_read("qv.cfg"), CFG_OK);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(screen_row(0), "Reading configuration file ...");
  EXPECT_EQ(screen_attr(0, 0), 7);
  EXPECT_EQ(screen_row(5), "");
  // Column first, then row: this is the cell filled above, now back to the plain attribute 7.
  EXPECT_EQ(screen_attr(7, 5), 7);
  PcView v = pc_view();
  EXPECT_EQ(v.cursor_row, 0);
  // The text takes columns 0 to 29 and the blank column 30.
  EXPECT_EQ(v.cursor_col, 31);  // right after the trailing blank
}

TEST(ReadingScreen, MissingFileIsReportedAndNothingIsShown) {
  cfg_defaults(&settings);
  pc_reset(PC_VGA, -1);
  // A marker in the first cell, which the status line would overwrite; finding it unchanged proves
  // that the open failed before the screen was touched.
  pc_vram_color[0] = 0x1E41;
  ScratchDir dir;
  testing::internal::CaptureStderr();
  EXPECT_EQ(cfg_read("nothere.cfg"), CFG_FAILED);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Cannot open configuration file: nothere.cfg: No such file or directory\n");
  EXPECT_EQ(pc_vram_color[0], 0x1E41);
  // A mapping in the tester's own environment would remove the second line of the message.
  unsetenv("QV_DRIVE_K");
  testing::internal::CaptureStderr();
  EXPECT_EQ(cfg_read("k:\\QV\\qv.cfg"), CFG_FAILED);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Cannot open configuration file: k:\\QV\\qv.cfg: No such file or directory\n"
            "drive K: is not mapped (set QV_DRIVE_K)\n");
}

// UTF-16 is refused before anything is shown; what it holds would read as nothing.
TEST(ReadingScreen, Utf16IsRefused) {
  ScratchDir dir;
  // Little-endian with a byte-order mark, then little-endian and big-endian without one. The
  // lengths are explicit because the text holds NUL bytes, and the literals are split before the 3
  // because \03 would be read as a single octal escape.
  const std::string files[] = {
      std::string("\xFF\xFEp\0o\0r\0t\0=\0" "3\0\r\0\n\0", 18),
      std::string("p\0o\0r\0t\0=\0" "3\0\r\0\n\0", 16),
      std::string("\0p\0o\0r\0t\0=\0" "3\0\r\0\n", 16),
  };
  for (const std::string& bytes : files) {
    cfg_defaults(&settings);
    pc_reset(PC_VGA, -1);
    pc_vram_color[0] = 0x1E41;
    write_bytes("qv.cfg", bytes);
    testing::internal::CaptureStderr();
    EXPECT_EQ(cfg_read("qv.cfg"), CFG_FAILED);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "qvinstall: qv.cfg: UTF-16 text: save it as plain text\n");
    EXPECT_EQ(pc_vram_color[0], 0x1E41);
    // The text says port=3, so the default 1 shows that none of it was taken.
    EXPECT_EQ(settings.port, 1);
  }
}

struct ElementCase {
  const char* text;
  // The value the operators start from, and the result when the element gives nothing usable.
  int16_t slot;
  int16_t value;
};

TEST(ListElement, EvaluatesFromTheSlot) {
  // Operators act strictly from left to right: +1/2-2 on 25 goes 26, 13, 11. Division truncates
  // toward zero (-7/2 on 0 is -3), and division by zero is skipped, so +5/0 leaves 30. Results
  // wrap to 16 bits: 25*2000 = 50000 is stored as -15536. In *-3 the product is -75, and then the
  // minus takes off 3 more.
  const ElementCase cases[] = {
      {"-3", 25, 22},      {"/2-1", 25, 11},  {"+1/2-2", 25, 11}, {"/2", 25, 12},
      {"53", 25, 53},      {"on", 25, 1},     {"off", 25, 0},     {"", 25, 25},
      {"3abc", 25, 3},     {"x", 25, 25},     {"/0", 25, 25},     {"+5/0", 25, 30},
      {"-7/2", 0, -3},     {"*2000", 25, -15536}, {"70000", 25, 4464},
      // the sign after an operator is read as the operand's, then acts once more
      {"*-3", 25, -78},
  };
  for (const ElementCase& c : cases) {
    EXPECT_EQ(cfg_eval_element(c.text, c.slot), c.value) << '"' << c.text << '"';
  }
}

}  // namespace

namespace {

// Reads the example in the source tree, so a changed value there has to be changed here as well.
TEST(ReadingSample, TheExampleFileSetsEveryGroup) {
  cfg_defaults(&settings);
  ASSERT_EQ(cfg_read(QV_SOURCE_DIR "/examples/qv.cfg"), CFG_OK);
  EXPECT_EQ(settings.port, 2);
  // Speeds are kept in hundreds: 192 stands for 19200.
  EXPECT_EQ(settings.baud_hundreds, 192);
  EXPECT_EQ(settings.prefix, 2);
  EXPECT_STREQ(settings.dial_prefix[3], "ATDT 9,W            ");
  EXPECT_EQ(settings.protocol, 'Z');
  EXPECT_EQ(settings.display_type, 1);
  EXPECT_EQ(settings.display_rows, 25);
  EXPECT_EQ(settings.pointer_type, 2);
  EXPECT_EQ(settings.pointer_port, 1);
  EXPECT_EQ(settings.menubar_text, 112);
  EXPECT_EQ(settings.transfer_border, 48);
  EXPECT_EQ(settings.edit_zoom, 1);
  EXPECT_EQ(settings.option_item_text, 19);
  EXPECT_STREQ(settings.phone_path, "qv.fon");  // its DirQuorvane line is a comment
}

}  // namespace
