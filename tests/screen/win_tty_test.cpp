// Teletype output, the bell, the string writers and the positioned cell writes.
#include <cstring>
#include <string>
#include <vector>

#include "pc/pctime.h"
#include "pc/pcview.h"
#include "win_fixture.h"

using namespace wintest;

namespace {

// A buffer line with code 0 shown as '.'.
std::string line(int16_t w, int row, int col = 0, int len = 80) {
  std::string s = buffer_text(w, col, row, len);
  for (char& ch : s) {
    // A std::string keeps an embedded zero byte, so without this swap no plain literal could match
    // an untouched cell. A real '.' in the buffer would look the same, so the tests write none.
    if (ch == 0) ch = '.';
  }
  return s;
}

// One row of the table. `wrap` and `lf_cr` go to win_set_wrap and win_set_newline before the input
// is written, and the length of `expect` decides how many cells are compared.
struct TtyCase {
  const char* name;
  int16_t wrap, lf_cr;
  int16_t col, row;     // cursor before
  const char* prefill;  // text on the cursor's row from column 0
  const char* input;
  int16_t end_col, end_row;
  int16_t check_col;    // where `expect` must stand on the starting row
  const char* expect;
};

TEST_F(WinTest, TeletypeControlCharactersAndWrapping) {
  // A tab paints blanks up to the next multiple of 8: from column 5 it fills 5, 6 and 7 and stops
  // at 8, which stays code 0. From 76 the next stop is 80, past the row, so the cursor goes to
  // column 0 of the next row with wrap on and stays at 79 with wrap off. With wrap off, "abcd"
  // from column 77 puts c and then d in column 79, hence "abd".
  const TtyCase cases[] = {
      {"three tabs", 1, 1, 0, 0, "", "\t\t\t", 24, 0, 0, "                        ."},
      {"tab to the next stop", 1, 1, 5, 0, "", "\t", 8, 0, 4, ".   ."},
      {"tab on a stop", 1, 1, 8, 0, "", "\t", 16, 0, 7, ".        ."},
      {"tab at the end, wrap", 1, 1, 76, 1, "", "\t", 0, 2, 75, ".    "},
      {"tab at the end, no wrap", 0, 1, 76, 1, "", "\t", 79, 1, 75, ".    "},
      {"BS at column 0", 1, 1, 0, 1, "abc", "\b", 0, 1, 0, "abc."},
      {"BS does not erase", 1, 1, 3, 1, "abc", "\b", 2, 1, 0, "abc."},
      {"LF returns", 1, 1, 5, 1, "", "\n", 0, 2, 0, "."},
      {"LF only down", 1, 0, 5, 1, "", "\n", 5, 2, 0, "."},
      {"VT only down", 1, 0, 5, 1, "", "\v", 5, 2, 0, "."},
      {"FF only down", 1, 0, 5, 1, "", "\f", 5, 2, 0, "."},
      {"CR", 1, 1, 5, 1, "", "\r", 0, 1, 0, "."},
      {"sample then CR", 1, 1, 0, 1, "", " x \r", 0, 1, 0, " x ."},
      {"ESC is a glyph", 1, 1, 0, 1, "", "\x1b", 1, 1, 0, "\x1b."},
      {"no wrap overwrites the last column", 0, 1, 77, 1, "", "abcd", 79, 1, 77, "abd"},
      {"wrap continues on the next line", 1, 1, 78, 1, "", "abc", 1, 2, 78, "ab"},
  };
  for (const TtyCase& c : cases) {
    start_toolkit();
    int16_t w = win_create(0, 0, 80, 5, 0x07, 0);
    win_set_wrap(w, c.wrap);
    win_set_newline(w, c.lf_cr);
    // The prefill uses the positioned writer, which neither moves the cursor nor acts on control
    // characters, so the state before the input is exactly the buffer text plus the win_goto
    // below.
    win_put_text_at(w, 0, c.row, c.prefill, 0x07, static_cast<int16_t>(std::strlen(c.prefill)));
    win_goto(w, c.col, c.row);
    win_puts(w, c.input);
    EXPECT_EQ(rec(w)->cur_col, c.end_col) << c.name;
    EXPECT_EQ(rec(w)->cur_row, c.end_row) << c.name;
    // A trailing '.' in `expect` proves that the cell after the output was left untouched, for
    // example that "\b" moved the cursor without blanking anything.
    EXPECT_EQ(line(w, c.row, c.check_col, static_cast<int>(std::strlen(c.expect))), c.expect)
        << c.name;
  }
}

// Writing Z in the last cell (9,2) wraps past the last of three rows, so the contents move up one
// row: row1 lands on row 0, and row2 with the Z on row 1. The cursor stays on row 2, at column 0.
TEST_F(WinTest, WrapOnTheLastLineScrollsWithABlankLineInTheWindowAttribute) {
  int16_t w = win_create(0, 0, 10, 3, 0x1E, 0);
  win_puts(w, "row0\nrow1\nrow2");
  win_goto(w, 9, 2);
  win_putc_attr(w, 'Z', 0x4F);
  EXPECT_EQ(line(w, 0, 0, 4), "row1");
  EXPECT_EQ(line(w, 1, 0, 10), "row2.....Z");
  // Cells are indexed as row * buffer width + column, so this is the first cell of the line
  // scrolled in. It takes the window's 1Eh although the character that caused the scroll was
  // written with 4Fh.
  EXPECT_EQ(rec(w)->buffer[2 * 10], cell(' ', 0x1E)) << "not the character's attribute";
  EXPECT_EQ(rec(w)->cur_col, 0);
  EXPECT_EQ(rec(w)->cur_row, 2);
  win_puts(w, "ab\n");
  EXPECT_EQ(line(w, 1, 0, 2), "ab") << "LF on the last line scrolls";
  EXPECT_EQ(rec(w)->cur_row, 2);
}

// X at column 3 pushes d to i one place right, and j drops off the end instead of moving to row 1.
// Ten characters fill the row and wrap the cursor to row 1, so win_goto must bring it back first.
TEST_F(WinTest, InsertModeShiftsTheRestOfTheLineRight) {
  int16_t w = win_create(0, 0, 10, 2, 0x07, 0);
  win_puts(w, "abcdefghij");
  win_set_overwrite(w, 0);
  win_goto(w, 3, 0);
  win_putc(w, 'X');
  EXPECT_EQ(line(w, 0, 0, 10), "abcXdefghi");
  EXPECT_EQ(rec(w)->cur_col, 4);
}

// The window's frame starts at (10,5), so its cell (0,0) is at screen (11,6). The tab leads to
// column 8, a and b fill columns 8 and 9, and the wrap puts the cursor at cell (0,1), screen
// (11,7).
TEST_F(WinTest, TeletypeOutputReachesTheScreenOfAShownWindow) {
  int16_t w = win_open(10, 5, 10, 3, 0x17, 0x17);
  win_puts(w, "\tab");
  EXPECT_EQ(video_text(11 + 8, 6, 2), "ab");
  EXPECT_EQ(pc_view().cursor_col, 11) << "the cursor wrapped to the next line";
  EXPECT_EQ(pc_view().cursor_row, 7);
  EXPECT_EQ(cells_off_shadow(), 0);
}

// The speaker hook is a plain function pointer and can carry no state, so the log is global and a
// test must clear it before use. A logged 0 is the tone being switched off.
std::vector<unsigned> tones;
void record_tone(unsigned hz) { tones.push_back(hz); }

TEST_F(WinTest, BellSoundsAThousandHertzForTwoTicks) {
  tones.clear();
  pc_speaker_hook = record_tone;
  int16_t w = win_create(0, 0, 10, 2, 0x07, 0);
  win_putc(w, 7);
  EXPECT_EQ(tones, (std::vector<unsigned>{1000, 0}));
  // The first clock read fixes the start, the second sees one tick gone and the third sees two,
  // which ends the wait. A fourth read would mean a tone one tick too long.
  EXPECT_EQ(pc_tick_reads(), 3) << "start, one tick, two ticks";
  EXPECT_EQ(rec(w)->cur_col, 0) << "BEL moves nothing";

  win_set_bell(w, 0);
  win_putc(w, 7);
  EXPECT_EQ(tones.size(), 2u) << "silent without the bell flag";

  // At midnight the count wraps to 0 and never reaches start + 2: the wait ends anyway.
  win_set_bell(w, 1);
  pc_clock_manual(PC_TICKS_PER_DAY - 1, 1);
  // The difference is taken so that the reads of the earlier bells do not count against the limit.
  long reads = pc_tick_reads();
  win_putc(w, 7);
  EXPECT_LE(pc_tick_reads() - reads, 3);
  // Ending the wait early must still switch the speaker off.
  EXPECT_EQ(pc_speaker_hz(), 0u);
  pc_speaker_hook = nullptr;
}

// The wait compares the low words of count and end to spot midnight; a low word rolling
// over from FFFFh to 0 in the middle of the wait must not cut the tone short.
TEST_F(WinTest, BellWaitsTwoTicksWhenTheLowWordOfTheCountRollsOver) {
  // The starts are chosen by their end, start + 2: FFFEh ends at 10000h with low word 0, FFFFh
  // ends at 10001h with low word 1, and 3FFFEh ends at 40000h, where the high word is not zero
  // before the rollover.
  struct BellCase {
    const char* name;
    int32_t start;
  } const cases[] = {
      {"end on a low word of 0", 0xFFFE},
      {"end one past a low word of 0", 0xFFFF},
      {"in a later hour", 0x3FFFE},
  };
  for (const BellCase& c : cases) {
    start_toolkit();
    tones.clear();
    pc_speaker_hook = record_tone;
    int16_t w = win_create(0, 0, 10, 2, 0x07, 0);
    pc_clock_manual(c.start, 1);
    long reads = pc_tick_reads();
    win_putc(w, 7);
    EXPECT_EQ(tones, (std::vector<unsigned>{1000, 0})) << c.name;
    EXPECT_EQ(pc_tick_reads() - reads, 3) << c.name << ": start, one tick, two ticks";
    pc_speaker_hook = nullptr;
  }
}

std::vector<int> handled;
// Takes the place of the window's output handler and draws nothing, so the cell cursor stays where
// win_goto put it.
int16_t record_char(int16_t, int16_t ch, int16_t) {
  handled.push_back(ch);
  return ch;
}

TEST_F(WinTest, PutsOfAnEmptyTextCallsTheHandlerOnceAndPlacesTheCursor) {
  int16_t w = win_open(10, 5, 10, 3, 0x17, 0x17);
  win_goto(w, 3, 1);
  // Moves the screen cursor away, so that finding it at (11 + 3, 6 + 1) = (14,7) afterwards proves
  // win_puts placed it even with nothing to write.
  vid_set_cursor(0, 0);
  handled.clear();
  rec(w)->output = record_char;
  win_puts(w, "");
  EXPECT_EQ(handled, (std::vector<int>{0}));
  EXPECT_EQ(pc_view().cursor_col, 14);
  EXPECT_EQ(pc_view().cursor_row, 7);
  handled.clear();
  // E9h is negative where char is signed; the handler must still receive 233.
  win_puts_attr(w, 0x4F, "\xE9z");
  EXPECT_EQ(handled, (std::vector<int>{0xE9, 'z', 0})) << "bytes as 0..255, NUL included";
}

// The cursor check fixes the cut at 259 of the 300 characters: 240 fill rows 0 to 2 and 19 go to
// columns 0 to 18 of row 3. The next call therefore continues at column 19.
TEST_F(WinTest, PrintfIsBoundedByTheFormattingBuffer) {
  int16_t w = win_create_virtual(0, 0, 80, 10, 0x07, 0, 80, 10);
  std::string text;
  for (int i = 0; i < 300; ++i) text += static_cast<char>('a' + i % 26);
  win_printf(w, "%s", text.c_str());
  EXPECT_EQ(std::strlen(win_fmt_buf), static_cast<size_t>(FMT_BUF_SIZE - 1));
  EXPECT_EQ(rec(w)->cur_col, 259 % 80);
  EXPECT_EQ(rec(w)->cur_row, 259 / 80);
  EXPECT_EQ(line(w, 3, 18, 2), std::string(1, text[258]) + ".");
  win_printf_attr(w, 0x4E, "%d-%s", 42, "x");
  EXPECT_EQ(line(w, 3, 19, 4), "42-x");
  EXPECT_EQ(rec(w)->buffer[3 * 80 + 19], cell('4', 0x4E));
}

// The first call stops at its count of 3; the second is allowed 10 but ends at the terminating NUL
// after "ab\r", leaving column 5 untouched.
TEST_F(WinTest, CountedWritersStopAtMaxOrTheEnd) {
  int16_t w = win_create(0, 0, 20, 2, 0x07, 0);
  win_write(w, "hello", 3);
  win_write_attr(w, 0x70, "ab\r", 10);
  EXPECT_EQ(line(w, 0, 0, 6), "helab.");
  EXPECT_EQ(rec(w)->cur_col, 0) << "control characters act";
  EXPECT_EQ(rec(w)->buffer[3], cell('a', 0x70));
}

// The buffer is 10 columns wide but the view shows 5, at screen columns 11 to 15. From column 7
// there is room for abc and the rest is dropped.
TEST_F(WinTest, PositionedWritesAreCutAtTheLineEndAndClippedToTheView) {
  int16_t w = win_create_virtual(10, 5, 5, 2, 0x17, 0x17, 10, 2);
  win_show(w);
  win_put_text_at(w, 7, 0, "abcdef\r", 0x70, 7);
  EXPECT_EQ(line(w, 0, 7, 3), "abc");
  EXPECT_EQ(line(w, 1, 0, 3), "...") << "nothing runs into the next line";
  win_put_text_at(w, 3, 1, "\tXYZ", 0x70, 4);
  EXPECT_EQ(rec(w)->buffer[10 + 3], cell('\t', 0x70)) << "no control characters";
  EXPECT_EQ(video(11 + 3, 7), cell('\t', 0x70));
  EXPECT_EQ(video(11 + 4, 7), cell('X', 0x70));
  // Y went to buffer column 5, which would be screen column 16, where the right side of the frame
  // stands.
  EXPECT_EQ(video(11 + 5, 7), cell(0xB3, 0x17)) << "the frame is outside the view";
  EXPECT_EQ(rec(w)->cur_col, 0);
  win_fill_at(w, 0, 1, '*', 0x4F, 3);
  EXPECT_EQ(video_text(11, 7, 4), "***\t");
  // A run starting at column -1 is dropped whole, not trimmed to the part that would fall in
  // columns 0 and 1.
  win_fill_at(w, -1, 0, '*', 0x4F, 3);
  win_fill_at(w, 0, 2, '*', 0x4F, 3);
  EXPECT_EQ(line(w, 0, 0, 3), "...") << "positions outside the buffer are ignored";
}

TEST_F(WinTest, CellWritesReachOnlyVisibleOwnedScreenCells) {
  int16_t w = win_open(10, 5, 10, 3, 0x17, 0x17);
  win_put_cell(w, 2, 1, 'q', 0x4E);
  EXPECT_EQ(video(13, 7), cell('q', 0x4E));
  int16_t ch = 0;
  int16_t attr = 0;
  win_get_cell(w, 2, 1, &ch, &attr);
  EXPECT_EQ(ch, 'q');
  EXPECT_EQ(attr, 0x4E);
  // Both bytes are above 7Fh, so a signed read would return them as negative numbers.
  win_put_cell(w, 2, 1, 0xB0, 0xCE);
  win_get_cell(w, 2, 1, &ch, &attr);
  EXPECT_EQ(ch, 0xB0) << "read back as unsigned bytes";
  EXPECT_EQ(attr, 0xCE);
  win_put_char(w, 40, 1, 'x');
  win_get_cell(w, 40, 1, &ch, &attr);
  EXPECT_EQ(ch, 0xB0) << "outside the buffer: ignored, outputs untouched";
}

// The view starts at cell (3,2) and the inside of the frame at screen (11,6). Column 20 gives 20 -
// 11 + 3 = 12 and row 9 gives 9 - 6 + 2 = 5; the way back reverses both sums.
TEST_F(WinTest, ScreenAndCellPositionsConvertBothWays) {
  int16_t w = win_create_virtual(10, 5, 10, 3, 0x17, 0x17, 30, 8);
  win_set_view(w, 3, 2);
  int16_t c = 0;
  int16_t r = 0;
  win_screen_to_cell(w, 20, 9, &c, &r);
  EXPECT_EQ(c, 12);
  EXPECT_EQ(r, 5);
  int16_t x = 0;
  int16_t y = 0;
  win_cell_to_screen(w, c, r, &x, &y);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 9);
}

TEST_F(WinTest, FlagSettersReturnThePreviousValue) {
  int16_t w = win_create(0, 0, 10, 2, 0x17, 0);
  EXPECT_EQ(win_set_dim(w, 0), 1);
  // Switching dim off sets the intensity bit 08h in the window attribute, turning 17h into 1Fh.
  EXPECT_EQ(rec(w)->attr, 0x1F);
  EXPECT_EQ(win_set_dim(w, -1), 0) << "-1 only queries";
  int16_t black = win_create(0, 0, 10, 2, 0x00, 0);
  win_set_dim(black, 0);
  // Attribute 0 is left alone; with the intensity bit it would become 08h and no longer be black
  // on black.
  EXPECT_EQ(rec(black)->attr, 0);
  EXPECT_EQ(win_set_wrap(w, 0), 1);
  EXPECT_EQ(win_set_wrap(w, -1), 0);
  EXPECT_EQ(win_set_newline(w, 0), 1);
  EXPECT_EQ(win_set_overwrite(w, 0), 1);
  EXPECT_EQ(win_set_bell(w, -1), 1);
}

// Depth 0 is the window opened last. Depths past the two open windows and negative depths give 0.
TEST_F(WinTest, AtDepthWalksTheStackingList) {
  int16_t a = win_open(0, 0, 5, 2, 0x07, 0x07);
  int16_t b = win_open(10, 0, 5, 2, 0x07, 0x07);
  EXPECT_EQ(win_at_depth(0), b);
  EXPECT_EQ(win_at_depth(1), a);
  EXPECT_EQ(win_at_depth(2), 0);
  EXPECT_EQ(win_at_depth(99), 0);
  EXPECT_EQ(win_at_depth(500), 0);
  EXPECT_EQ(win_at_depth(-1), 0);
}

}  // namespace
