// The frame handed to the terminal presenter, and the presentation hook.
#include <gtest/gtest.h>

#include <string>

#include "pc/pc.h"
#include "pc/pc_display.h"
#include "pc/pcbios.h"
#include "pc/pckbd.h"
#include "pc/pcport.h"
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
