// The frame handed to the terminal presenter, and the presentation hook.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "pc/pc.h"
#include "pc/pc_display.h"
#include "pc/pcbios.h"
#include "pc/pckbd.h"
#include "pc/pcport.h"
#include "pc/pc_viewport.h"
#include "pc/pctime.h"
#include "pc/pcview.h"

namespace {

// The frame tests set up the virtual adapter through video memory, BIOS calls or ports, let
// pc_display_frame fill the shared frame and compare its fields. The hook test instead attaches
// capture as the terminal writer and compares the escape sequences gathered in sent. The machine
// is global, so each test, and each row of the cursor table, starts with pc_reset.
TermFrame frame;
std::string sent;
int writes = 0;

void capture(const char* bytes, size_t len) {
  sent.append(bytes, len);
  // Counts calls and not bytes, which lets a test see that a whole screen goes out in one write.
  writes++;
}

TEST(PcDisplayFrame, ColourAdapterCellsAndCursor) {
  pc_reset(PC_VGA, 3);
  pc_vram_color[0] = 0x1F41;            // 'A' white on blue
  // Cell words hold the attribute in the high byte and the character in the low one. Cell 80 * 24
  // + 79 = 1999 is the last of the 25 rows.
  pc_vram_color[80 * 24 + 79] = 0x8EDB;  // blinking yellow block, last cell
  pc_bios_set_cursor_pos(0, 19, 5);
  pc_display_frame(&frame);
  EXPECT_EQ(frame.cols, 80);
  EXPECT_EQ(frame.rows, 25);
  EXPECT_EQ(frame.cells[0].ch, 'A');
  EXPECT_EQ(frame.cells[0].attr, 0x1F);
  EXPECT_EQ(frame.cells[80 * 24 + 79].ch, 0xDB);
  EXPECT_EQ(frame.cells[80 * 24 + 79].attr, 0x8E);
  EXPECT_EQ(frame.cells[1].ch, ' ');
  EXPECT_EQ(frame.cells[1].attr, 0x07);
  EXPECT_EQ(frame.cursor_col, 5);
  EXPECT_EQ(frame.cursor_row, 19);
  EXPECT_TRUE(frame.cursor_visible);
  EXPECT_EQ(frame.cursor_shape, TERM_CURSOR_UNDERLINE);
  EXPECT_FALSE(frame.mono);
  EXPECT_TRUE(frame.blink);
}

TEST(PcDisplayFrame, MonochromeAdapterShowsItsOwnSegment) {
  pc_reset(PC_MDA, 7);
  pc_vram_mono[2] = 0x7058;
  // The same cell in the colour segment gets other contents, so reading the wrong segment would
  // show 'A' instead of 'X'.
  pc_vram_color[2] = 0x1F41;
  pc_display_frame(&frame);
  EXPECT_TRUE(frame.mono);
  EXPECT_EQ(frame.cells[2].ch, 'X');
  EXPECT_EQ(frame.cells[2].attr, 0x70);
}

TEST(PcDisplayFrame, RowsFollowTheLoadedFont) {
  pc_reset(PC_VGA, 3);
  // The 400 scan lines of VGA text divided by 8 give 50 rows.
  pc_bios_load_rom_8x8(0);
  pc_display_frame(&frame);
  EXPECT_EQ(frame.rows, 50);
}

TEST(PcDisplayFrame, CursorShapeFromScanLines) {
  struct Case {
    int kind, mode;
    uint8_t start, end;
    bool visible;
    TermCursorShape shape;
  } cases[] = {
      {PC_VGA, 3, 13, 14, true, TERM_CURSOR_UNDERLINE},
      {PC_VGA, 3, 0, 15, true, TERM_CURSOR_BLOCK},
      {PC_VGA, 3, 8, 15, true, TERM_CURSOR_BLOCK},      // lower half
      {PC_VGA, 3, 0x20 | 13, 14, false, TERM_CURSOR_UNDERLINE},  // bit 5 hides
      {PC_VGA, 3, 14, 13, false, TERM_CURSOR_BLOCK},    // start below end: none on a VGA
      {PC_CGA, 3, 6, 7, true, TERM_CURSOR_UNDERLINE},
      {PC_CGA, 3, 7, 1, true, TERM_CURSOR_BLOCK},       // wraps around the cell on a CGA
      {PC_MDA, 7, 11, 12, true, TERM_CURSOR_UNDERLINE},
      {PC_MDA, 7, 0, 13, true, TERM_CURSOR_BLOCK},
  };
  for (const Case& c : cases) {
    pc_reset(c.kind, c.mode);
    pc_bios_set_cursor_shape(c.start, c.end);
    pc_display_frame(&frame);
    EXPECT_EQ(frame.cursor_visible, c.visible) << int(c.start) << ".." << int(c.end);
    // A hidden cursor's shape is not compared, so the shape in those rows of the table has no
    // effect.
    if (c.visible) {
      EXPECT_EQ(frame.cursor_shape, c.shape) << int(c.start) << ".." << int(c.end);
    }
  }
}

TEST(PcDisplayFrame, CgaModeControlBlinkAndBlanking) {
  pc_reset(PC_CGA, 3);
  pc_vram_color[0] = 0x8E41;
  pc_outb(PC_PORT_MODE_CONTROL, 0x09);  // 80 columns, display on, blink off
  pc_display_frame(&frame);
  EXPECT_FALSE(frame.blink);
  // Turning blink off changes only the frame's flag; bit 7 stays in the cell's attribute.
  EXPECT_EQ(frame.cells[0].attr, 0x8E);
  // 0x25 lacks bit 3, the display enable that 0x09 had. The frame then goes blank with attribute
  // 0, though video memory keeps its contents.
  pc_outb(PC_PORT_MODE_CONTROL, 0x25);  // display off
  pc_display_frame(&frame);
  EXPECT_FALSE(frame.cursor_visible);
  EXPECT_EQ(frame.cells[0].ch, ' ');
  EXPECT_EQ(frame.cells[0].attr, 0x00);
}

TEST(PcDisplayHook, KeyWaitPresentsAndStopLeavesThePicture) {
  pc_reset(PC_VGA, 3);
  TermDisplayOptions opts = {TERM_COLORS_16, false, TERM_STYLE_DECSCUSR, false, false};
  sent.clear();
  writes = 0;
  pc_display_attach(&opts, capture, 80, 25);
  pc_vram_color[0] = 0x1F41;
  // The key is already waiting, yet reading it must still present the screen once.
  pc_push_key(0x011B);
  EXPECT_EQ(pc_bios_read_key(), 0x011B);
  EXPECT_EQ(writes, 1);
  EXPECT_NE(sent.find("\x1b[H\x1b[97;44mA"), std::string::npos) << sent;

  sent.clear();
  // One changed cell, so stopping sends just that cell and not the whole screen again.
  pc_vram_color[1] = 0x1F42;
  // Row 19 counts from 0; the escape sequence counts from 1 and so carries 20.
  pc_bios_set_cursor_pos(0, 19, 0);
  pc_display_stop();
  // The last change, the cursor to row 19, then the terminal restored.
  EXPECT_EQ(sent, "\x1b[C\x1b[44mB\x1b[20H\x1b[0m\x1b[2 q");
  EXPECT_EQ(pc_present_hook, nullptr);
}

}  // namespace

namespace {

const TermDisplayOptions PLAIN16 = {TERM_COLORS_16, false, TERM_STYLE_DECSCUSR, false, false};

void attach(int cols, int rows) {
  sent.clear();
  writes = 0;
  pc_display_attach(&PLAIN16, capture, cols, rows);
}

// The speaker rings the terminal's bell once for each tone that starts.
TEST(PcDisplaySpeaker, EachToneThatStartsRingsTheBellOnce) {
  pc_reset(PC_VGA, 3);
  attach(80, 25);
  pc_present();
  sent.clear();
  pc_sound(1000);
  pc_sound(1000);  // already sounding: no second bell
  pc_nosound();
  pc_present();
  pc_sound(440);
  pc_nosound();
  pc_present();
  pc_display_stop();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), '\a'), 2) << sent;
  pc_sound(1000);  // not presented any more: nothing sent
  pc_nosound();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), '\a'), 2);
}

// On 24 rows the view follows the rows the program says it uses, and mouse rows come in
// the picture's rows.
PcFocus focus_now;
void report_focus(PcFocus* f) { *f = focus_now; }

TEST(PcDisplayView, TwentyFourRowsShowTheRowsInUse) {
  pc_reset(PC_VGA, 3);
  for (int r = 0; r < 25; r++) pc_vram_color[r * 80] = static_cast<uint16_t>(0x0700 | ('A' + r));
  pc_bios_set_cursor_shape(0x20, 0);
  pc_focus_hook = report_focus;
  focus_now = {2, 18, 2, 18};
  attach(80, 24);
  pc_present();
  EXPECT_EQ(pc_display_view_top(), 0);
  EXPECT_NE(sent.find("X"), std::string::npos) << "row 23 shown";
  EXPECT_EQ(sent.find("Y"), std::string::npos) << "row 24 not shown";
  focus_now = {2, 24, 5, 24};
  sent.clear();
  pc_present();
  EXPECT_EQ(pc_display_view_top(), 1);
  EXPECT_NE(sent.find("Y"), std::string::npos) << "row 24 shown";
  EXPECT_NE(sent.find("B"), std::string::npos) << "the picture moved up one row";

  pc_push_mouse({TERM_MOUSE_PRESS, TERM_MOUSE_LEFT, 0, 3, 0});
  TermMouse m{};
  EXPECT_EQ(pc_read_input(-1, &m), PC_INPUT_MOUSE);
  EXPECT_EQ(m.row, 1) << "the terminal's first row is the picture's second";
  pc_display_stop();
  pc_focus_hook = nullptr;
  EXPECT_EQ(pc_display_view_top(), 0);
}

// Smaller than required: one centred line in place of the picture, the picture back
// once the terminal is large enough again.
TEST(PcDisplayView, ATooSmallTerminalShowsWhatItNeeds) {
  pc_reset(PC_VGA, 3);
  pc_vram_color[0] = 0x0741;
  attach(60, 20);
  pc_display_require(80, 24);
  EXPECT_EQ(pc_display_too_small(), 1);
  pc_present();
  EXPECT_NE(sent.find("the terminal is 60x20: make it at least 80x24"), std::string::npos) << sent;
  EXPECT_EQ(sent.find('A'), std::string::npos);
  // Centred: the eleventh of 20 lines drawn, the text 7 blanks in.
  std::string shown;
  for (size_t i = 0; i < sent.size(); i++) {
    if (sent[i] != '\x1b') {
      shown += sent[i];
      continue;
    }
    while (i + 1 < sent.size() && !std::isalpha(static_cast<unsigned char>(sent[++i]))) {
    }
  }
  size_t line = 0;
  for (int i = 0; i < 10; i++) line = shown.find("\r\n", line) + 2;
  EXPECT_EQ(shown.substr(line, 8), std::string(7, ' ') + "t");
  pc_display_stop();
  EXPECT_EQ(pc_display_too_small(), 0);
  attach(80, 24);
  pc_display_require(80, 24);
  EXPECT_EQ(pc_display_too_small(), 0);
  pc_present();
  EXPECT_NE(sent.find('A'), std::string::npos);
  pc_display_stop();
}

// While the terminal is too small the keys typed are kept and a paste with them, mouse
// reports dropped; Ctrl-C does not wait. Once large enough: the resize, then the keys.
TermPaste typed_paste;
int source_reads = 0;
const TermPaste* source_paste() { return &typed_paste; }
int small_then_large(int, TermMouse*) {
  switch (source_reads++) {
    case 0: return 0x1E61;  // a
    case 1: return PC_INPUT_MOUSE;
    case 2: typed_paste.text[0] = 'p', typed_paste.len = 1; return PC_INPUT_PASTE;
    case 3: return 0x2E03;  // Ctrl-C
    case 4:  // the terminal made large enough: the resize hook has run
      pc_display_attach(&PLAIN16, capture, 80, 24);
      pc_display_require(80, 24);
      return PC_INPUT_RESIZE;
    default: return 0x3062;  // b
  }
}

TEST(PcDisplayView, KeysTypedWhileTooSmallWaitButCtrlC) {
  pc_reset(PC_VGA, 3);
  attach(60, 20);
  pc_display_require(80, 24);
  pc_key_scripted(0);
  pc_input_from(small_then_large);
  pc_paste_source(source_paste);
  source_reads = 0;
  TermMouse m{};
  EXPECT_EQ(pc_read_input(-1, &m), 0x2E03) << "Ctrl-C at once";
  EXPECT_EQ(pc_read_input(-1, &m), PC_INPUT_RESIZE);
  EXPECT_EQ(pc_read_input(-1, &m), 0x1E61);
  typed_paste.text[0] = 'q';  // a later paste changes nothing held
  EXPECT_EQ(pc_read_input(-1, &m), PC_INPUT_PASTE);
  EXPECT_EQ(pc_paste()->len, 1);
  EXPECT_EQ(pc_paste()->text[0], 'p');
  EXPECT_EQ(pc_read_input(-1, &m), 0x3062);
  pc_display_stop();
  pc_input_from(nullptr);
  pc_paste_source(nullptr);
  pc_key_scripted(1);
}

}  // namespace
