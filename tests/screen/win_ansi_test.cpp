// Escape-sequence output: byte strings in, cells, cursor and attribute out.
#include <cstring>
#include <string>
#include <vector>

#include "pc/pcport.h"
#include "win_fixture.h"

using namespace wintest;

namespace {

constexpr int COLS = 20;
constexpr int ROWS = 6;

// Row r of the test window before any output: twenty times the letter 'A' + r.
std::string original_row(int r) { return std::string(COLS, static_cast<char>('A' + r)); }

class AnsiTest : public WinTest {
 protected:
  int16_t w = 0;
  // This also serves as a restart: the table tests call it again for each case, so that one
  // sequence cannot affect the next.
  void SetUp() override {
    WinTest::SetUp();
    w = make_window();
  }
  // Static, so it needs no fixture state and a test can build a second, identical window. The text
  // goes in before escape mode is turned on, and the cursor ends in column 5 of row 3, the row of
  // D's, on which the expected values rest.
  static int16_t make_window() {
    int16_t win = win_create(0, 0, COLS, ROWS, 0x07, 0);
    for (int r = 0; r < ROWS; ++r) {
      win_put_text_at(win, 0, static_cast<int16_t>(r), original_row(r).c_str(), 0x07, COLS);
    }
    win_set_output_mode(win, 1);
    win_goto(win, 5, 3);
    return win;
  }
  std::string row_text(int r) const { return buffer_text(w, 0, r, COLS); }
};

struct AnsiCase {
  const char* input;
  // Zero-based, while the sequences count from 1: ESC[5;10H ends at column 9, row 4.
  int16_t end_col, end_row;
  int16_t end_attr;
  // Expected rows; nullptr = the row as it was.
  const char* rows[ROWS];
};

const char* const BLANK_ROW = "                    ";

TEST_F(AnsiTest, SequencesGiveTheirCellsCursorAndAttribute) {
  // Rows left out of an initialiser are null pointers, so {} means that no row changes. ESC is
  // split from a following 7, 8, D or E because a hex escape takes in further hex digits. Erasing
  // includes the cursor's cell: ESC[K keeps five D's, and ESC[1K blanks six cells. ESC[5;1;4m
  // turns 0x07 into 0x8F by adding 0x80 and 0x08.
  const AnsiCase cases[] = {
      {"\x1b[2J", 0, 0, 0x07, {BLANK_ROW, BLANK_ROW, BLANK_ROW, BLANK_ROW, BLANK_ROW, BLANK_ROW}},
      {"\x1b[J", 5, 3, 0x07, {nullptr, nullptr, nullptr, "DDDDD               ", BLANK_ROW, BLANK_ROW}},
      {"\x1b[0J", 5, 3, 0x07, {nullptr, nullptr, nullptr, "DDDDD               ", BLANK_ROW, BLANK_ROW}},
      {"\x1b[1J", 5, 3, 0x07, {BLANK_ROW, BLANK_ROW, BLANK_ROW, "      DDDDDDDDDDDDDD", nullptr, nullptr}},
      {"\x1b[3J", 5, 3, 0x07, {}},
      {"\x1b[K", 5, 3, 0x07, {nullptr, nullptr, nullptr, "DDDDD               "}},
      {"\x1b[1K", 5, 3, 0x07, {nullptr, nullptr, nullptr, "      DDDDDDDDDDDDDD"}},
      {"\x1b[2K", 5, 3, 0x07, {nullptr, nullptr, nullptr, BLANK_ROW}},
      {"\x1b[20K", 5, 3, 0x07, {}},
      {"\x1b[5;10H", 9, 4, 0x07, {}},
      {"\x1b[H", 0, 0, 0x07, {}},
      {"\x1b[2f", 0, 1, 0x07, {}},
      {"\x1b[0;0H", 5, 3, 0x07, {}},
      {"\x1b[9;9H", 5, 3, 0x07, {}},          // outside the buffer: refused
      {"\x1b[1;2;3H", 5, 3, 0x07, {}},        // more than two parameters
      {"\x1b[;5H", 5, 3, 0x07, {}},           // leading ';'
      {"\x1b[A", 5, 2, 0x07, {}},
      {"\x1b[9A", 5, 0, 0x07, {}},            // stops at the edge
      {"\x1b[2B\x1b[3C", 8, 5, 0x07, {}},
      {"\x1b[30C\x1b[0D", 19, 3, 0x07, {}},
      {"\x1b[1;1A", 5, 3, 0x07, {}},          // two parameters: ignored
      {"\x1b[31;44m", 5, 3, 0x14, {}},
      {"\x1b[1;3m", 5, 3, 0x07, {}},          // 3 is unsupported: all ignored
      {"\x1b[5;1;4m", 5, 3, 0x8F, {}},
      {"\x1b[8m", 5, 3, 0x00, {}},
      {"\x1b[L", 5, 3, 0x07, {nullptr, nullptr, nullptr, BLANK_ROW, "DDDDDDDDDDDDDDDDDDDD", "EEEEEEEEEEEEEEEEEEEE"}},
      {"\x1b[2M", 5, 3, 0x07, {nullptr, nullptr, nullptr, "FFFFFFFFFFFFFFFFFFFF", BLANK_ROW, BLANK_ROW}},
      {"\x1b[0M", 5, 3, 0x07, {}},
      // Counts past the lines below the cursor clear them, up to the buffer's height;
      // beyond the whole buffer nothing happens.
      {"\x1b[4L", 5, 3, 0x07, {nullptr, nullptr, nullptr, BLANK_ROW, BLANK_ROW, BLANK_ROW}},
      {"\x1b[6M", 5, 3, 0x07, {nullptr, nullptr, nullptr, BLANK_ROW, BLANK_ROW, BLANK_ROW}},
      {"\x1b[7L", 5, 3, 0x07, {}},
      {"\x1b[7M", 5, 3, 0x07, {}},
      {"\x1b[3P", 5, 3, 0x07, {nullptr, nullptr, nullptr, "DDDDDDDDDDDDDDDDD   "}},
      // The same for cells right of the cursor and the buffer's width.
      {"\x1b[16P", 5, 3, 0x07, {nullptr, nullptr, nullptr, "DDDDD               "}},
      {"\x1b[20P", 5, 3, 0x07, {nullptr, nullptr, nullptr, "DDDDD               "}},
      {"\x1b[21P", 5, 3, 0x07, {}},
      {"\x1b[99P", 5, 3, 0x07, {}},
      {"\x1b" "7\x1b[H\x1b" "8", 5, 3, 0x07, {}},
      {"\x1b[s\x1b[2;2H\x1b[u", 5, 3, 0x07, {}},
      {"\x1b" "E", 0, 4, 0x07, {}},
      {"\x1b" "D", 5, 4, 0x07, {}},
      {"\x1b" "M", 5, 2, 0x07, {}},
      {"\x1b" "Mx", 6, 2, 0x07, {nullptr, nullptr, "CCCCCxCCCCCCCCCCCCCC"}},
      {"\x1b" "Zx", 6, 3, 0x07, {nullptr, nullptr, nullptr, "DDDDDxDDDDDDDDDDDDDD"}},  // dropped
      {"\x1b[12\n\x1b[K", 0, 4, 0x07, {nullptr, nullptr, nullptr, nullptr, BLANK_ROW}},
      {"\x1b[12\rx", 1, 3, 0x07, {nullptr, nullptr, nullptr, "xDDDDDDDDDDDDDDDDDDD"}},
      {"\x1b\x1b[A", 6, 2, 0x07, {nullptr, nullptr, nullptr, "DDDDD\x1b" "DDDDDDDDDDDDDD"}},
      {"\x1b[1!x", 6, 3, 0x07, {nullptr, nullptr, nullptr, "DDDDDxDDDDDDDDDDDDDD"}},
      {"\f", 0, 0, 0x07, {BLANK_ROW, BLANK_ROW, BLANK_ROW, BLANK_ROW, BLANK_ROW, BLANK_ROW}},
      {"\x1b[4hx", 6, 3, 0x07, {nullptr, nullptr, nullptr, "DDDDDxDDDDDDDDDDDDDD"}},
  };
  for (const AnsiCase& c : cases) {
    SetUp();
    win_puts(w, c.input);
    std::string name = c.input;
    EXPECT_EQ(rec(w)->cur_col, c.end_col) << name;
    EXPECT_EQ(rec(w)->cur_row, c.end_row) << name;
    EXPECT_EQ(rec(w)->attr, c.end_attr) << name;
    // Zero means that the sequence was finished or dropped, so nothing half-read is left over.
    EXPECT_EQ(rec(w)->esc_state, 0) << name;
    for (int r = 0; r < ROWS; ++r) {
      EXPECT_EQ(row_text(r), c.rows[r] ? c.rows[r] : original_row(r)) << name << " row " << r;
    }
  }
}

// In a window of the demo's size (62 x 20), fresh and blank: a count of the whole
// buffer clears, one more leaves the text and the cursor as they were.
TEST_F(AnsiTest, CountsBeyondTheWholeBufferChangeNothing) {
  struct Case {
    const char* input;
    char kept;  // the cell at row 0, column 0 afterwards
    int16_t end_col;
  };
  // The carriage return matters for P, which works from the cursor to the right: without it the x
  // in column 0 would survive a count of 62 as well. L and M act on whole lines, so there the
  // cursor may stay in column 1.
  const Case cases[] = {
      {"x\x1b[21M", 'x', 1}, {"x\x1b[21L", 'x', 1}, {"x\r\x1b[63P", 'x', 0},
      {"x\x1b[20M", ' ', 1}, {"x\x1b[20L", ' ', 1}, {"x\r\x1b[62P", ' ', 0},
  };
  for (const Case& c : cases) {
    start_toolkit();
    int16_t demo = win_create(0, 0, 62, 20, 0x07, 0);
    ASSERT_GT(demo, 0);
    win_set_output_mode(demo, 1);
    win_puts(demo, c.input);
    EXPECT_EQ(buffer_text(demo, 0, 0, 1), std::string(1, c.kept)) << c.input;
    EXPECT_EQ(rec(demo)->cur_col, c.end_col) << c.input;
    EXPECT_EQ(rec(demo)->cur_row, 0) << c.input;
  }
}

struct ColourCase {
  int16_t attr, dim_ok;
  const char* input;
  int16_t expected;
};

TEST_F(AnsiTest, ColoursMapThroughTheColourTableAndTheDimRule) {
  // The sequences number colours differently from the attribute byte: red 31 becomes 4 and blue 44
  // becomes 1, giving 0x14. Reverse video swaps the three-bit colours, so 0x1E becomes 0x61 and
  // loses its bright bit, while 0x9E keeps its top bit as 0xE1. With dim_ok 0 the bright bit is
  // added, green going from 0x02 to 0x0A and a reset from 0x07 to 0x0F, but ESC[8m still gives
  // 0x00.
  const ColourCase cases[] = {
      {0x07, 1, "\x1b[31;44m", 0x14}, {0x1E, 1, "\x1b[7m", 0x61}, {0x9E, 1, "\x1b[7m", 0xE1},
      {0x07, 1, "\x1b[1;3m", 0x07},   {0x4E, 1, "\x1b[m", 0x07},  {0x4E, 0, "\x1b[m", 0x0F},
      {0x4E, 1, "\x1b[0m", 0x07},     {0x07, 0, "\x1b[32m", 0x0A}, {0x07, 0, "\x1b[8m", 0x00},
      {0x70, 1, "\x1b[33;46m", 0x36}, {0x07, 1, "\x1b[37;40;1m", 0x0F}, {0x07, 1, "\x1b[38m", 0x07},
  };
  for (const ColourCase& c : cases) {
    SetUp();
    rec(w)->attr = c.attr;
    rec(w)->dim_ok = c.dim_ok;
    win_puts(w, c.input);
    EXPECT_EQ(rec(w)->attr, c.expected) << c.input + 1 << " on " << c.attr;
  }
}

TEST_F(AnsiTest, AColourChangeAppliesToLaterTextAndTheAttributeArgument) {
  win_puts(w, "\x1b[31mR");
  EXPECT_EQ(rec(w)->buffer[3 * COLS + 5], cell('R', 0x04));
  // Green replaces the 6 in 0x1E and the bright bit stays: 0x10 + 8 + 2 = 0x1A. The result is
  // stored in the window but does not reach the text of the same call.
  win_puts_attr(w, 0x1E, "\x1b[32mG");
  EXPECT_EQ(rec(w)->attr, 0x1A) << "started from the attribute passed";
  EXPECT_EQ(rec(w)->buffer[3 * COLS + 6], cell('G', 0x1E)) << "the text keeps the passed one";
  // The erased cells take the attribute passed, not the 0x1A stored by the call before.
  win_puts_attr(w, 0x1E, "\x1b[K");
  EXPECT_EQ(rec(w)->buffer[3 * COLS + 19], cell(' ', 0x1E));
}

TEST_F(AnsiTest, ModesSwitchNewlineWrapAndInsert) {
  // ESC[3;18H is column 17 of row 2: a, b and c fill columns 17 to 19, then d lands on c.
  win_puts(w, "\x1b[?7l\x1b[3;18Habcd");
  EXPECT_EQ(rec(w)->wrap, 0);
  EXPECT_EQ(row_text(2), "CCCCCCCCCCCCCCCCCabd") << "no wrap: the last column is overwritten";
  win_puts(w, "\x1b[?7h\x1b[20l\n");
  EXPECT_EQ(rec(w)->wrap, 1);
  EXPECT_EQ(rec(w)->lf_cr, 0);
  EXPECT_EQ(rec(w)->cur_col, 19) << "LF without the return to column 0";
  win_puts(w, "\x1b[20h\x1b[4h");
  EXPECT_EQ(rec(w)->lf_cr, 1);
  EXPECT_EQ(rec(w)->overwrite, 0);
  win_puts(w, "\x1b[4l");
  EXPECT_EQ(rec(w)->overwrite, 1);
}

TEST_F(AnsiTest, IndexAtTheBufferEdgesScrolls) {
  // Row 5 is the last, so the text moves up and the row of A's is lost. The step up from row 0
  // then moves it down again, leaving blank, B, C, D, E, F.
  win_puts(w, "\x1b[6;1H\x1b" "D");
  EXPECT_EQ(rec(w)->cur_row, 5);
  EXPECT_EQ(row_text(0), original_row(1));
  EXPECT_EQ(row_text(5), BLANK_ROW);
  win_puts(w, "\x1b[H\x1b" "M");
  EXPECT_EQ(rec(w)->cur_row, 0);
  EXPECT_EQ(row_text(0), BLANK_ROW);
  EXPECT_EQ(row_text(1), original_row(1));
}

TEST_F(AnsiTest, FormFeedClearsOnlyInEscapeMode) {
  win_set_output_mode(w, 0);
  win_puts(w, "\f");
  EXPECT_EQ(rec(w)->cur_row, 4);
  EXPECT_EQ(row_text(0), original_row(0));
  EXPECT_EQ(win_set_output_mode(w, 1), 0);
  win_puts(w, "\f");
  EXPECT_EQ(row_text(0), BLANK_ROW);
  EXPECT_EQ(rec(w)->cur_row, 0);
}

TEST_F(AnsiTest, TooManyParameterCharactersDropTheSequenceWithinTheBuffer) {
  // The 25 digits are too many, but the m still ends the sequence, so x is the first character
  // shown. The next sequence pads 31 with 17 zeros, which do not change its value.
  std::string long_sequence = "\x1b[" + std::string(25, '1') + "mx";
  win_puts(w, long_sequence.c_str());
  EXPECT_EQ(rec(w)->attr, 0x07);
  EXPECT_EQ(row_text(3), "DDDDDxDDDDDDDDDDDDDD") << "nothing of the sequence is shown";
  std::string longest = "\x1b[" + std::string(17, '0') + "31m";  // 19 characters: kept
  win_puts(w, longest.c_str());
  EXPECT_EQ(rec(w)->attr, 0x04);
}

// A sequence split over single calls acts exactly as when written at once.
TEST_F(AnsiTest, ByteAtATimeEqualsWhole) {
  const std::string text =
      "\x1b[2J\x1b[1;33;44mHead\x1b[3;5Hmid\x1b[0m\x1b[s\x1b[6;1Hlast\x1b[u\x1b[K"
      "\x1b[2;1H\x1b[2P\x1b[L\x1b[?7l\x1b[1;19Hxyz\x1b" "7\x1b[B\x1b" "8\tT";
  int16_t whole = w;
  int16_t split = make_window();
  win_puts(whole, text.c_str());
  // The state of a half-read sequence has to survive in the window from one call to the next.
  for (char ch : text) win_putc(split, static_cast<uint8_t>(ch));
  EXPECT_EQ(std::memcmp(rec(whole)->buffer, rec(split)->buffer, COLS * ROWS * 2), 0);
  EXPECT_EQ(rec(whole)->cur_col, rec(split)->cur_col);
  EXPECT_EQ(rec(whole)->cur_row, rec(split)->cur_row);
  EXPECT_EQ(rec(whole)->attr, rec(split)->attr);
  // These two checks rule out windows that are equal but wrong: 1;33;44 gives foreground 8 + 6 on
  // background 1, which is 0x1E.
  EXPECT_EQ(row_text(0).substr(0, 4), "Head");
  EXPECT_EQ(rec(whole)->buffer[0], cell('H', 0x1E));
}

struct ParseCase {
  const char* text;
  int16_t count;
  std::vector<int16_t> values;
};

TEST(WinParseCsiParams, NumbersAndTheirLimits) {
  // An empty text, or nothing after a final semicolon, counts as a zero, while a leading or
  // doubled semicolon refuses the whole text. A question mark is taken as a digit worth 63 - 48 =
  // 15, so "?7" gives 15 x 10 + 7 = 157 and stays distinct from a plain 7. 70000 wraps to 4464.
  const ParseCase cases[] = {
      {"", 1, {0}},
      {"5;10", 2, {5, 10}},
      {"5;", 2, {5, 0}},
      {";5", -1, {}},
      {"5;;6", -1, {}},
      {"?7", 1, {157}},
      {"007", 1, {7}},
      {"1;2;3;4;5;6;7;8;9;10", 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"1;2;3;4;5;6;7;8;9;10;11", -1, {}},
      {"1;2;3;4;5;6;7;8;9;", 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}},
      {"70000", 1, {static_cast<int16_t>(70000 - 65536)}},  // 16-bit numbers wrap
  };
  for (const ParseCase& c : cases) {
    int16_t values[WIN_CSI_MAX_PARAMS] = {};
    EXPECT_EQ(win_parse_csi_params(c.text, values), c.count) << c.text;
    for (size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(values[i], c.values[i]) << c.text;
  }
}

// Erasing in the display repaints with the plain copy: on a CGA no whole-row copy blanks
// the display, whatever the scroll option says.
TEST(AnsiCga, EraseInDisplayUsesThePlainCopy) {
  start_toolkit(PC_CGA, 3);
  int16_t w = win_open(0, 0, 20, 6, 0x07, 0);
  win_set_output_mode(w, 1);
  // Without this setting the unchanged counter below would prove nothing.
  ASSERT_EQ(win_options[WIN_OPT_SCROLL], EFFECT_ROWS);
  // Whole-row copies write the mode control port to blank an 80-column CGA, so this counter tells
  // the two ways of copying apart.
  long blanking = pc_port_writes(PC_PORT_MODE_CONTROL);
  win_puts(w, "\x1b[3;1H\x1b[J\x1b[1J");
  EXPECT_EQ(pc_port_writes(PC_PORT_MODE_CONTROL), blanking);
  EXPECT_EQ(win_options[WIN_OPT_SCROLL], EFFECT_ROWS) << "the option is given back";
  win_puts(w, "\x1b[M");
  EXPECT_GT(pc_port_writes(PC_PORT_MODE_CONTROL), blanking) << "line deletion scrolls by rows";
  EXPECT_EQ(cells_off_shadow(), 0);
  win_reset();
}

TEST_F(AnsiTest, ShownWindowsShowTheResult) {
  win_show(w);
  // ESC[2J also sends the cursor home, so O lands in cell (0, 0). The clearing ran before the
  // colour change and used 0x07; 33 with 1 gives 14 and 41 gives 4, hence 0x4E.
  win_puts(w, "\x1b[2J\x1b[1;33;41mOK");
  EXPECT_EQ(video(0, 0), cell('O', 0x4E));
  EXPECT_EQ(video(5, 3), cell(' ', 0x07));
  EXPECT_EQ(cells_off_shadow(), 0);
}

}  // namespace
