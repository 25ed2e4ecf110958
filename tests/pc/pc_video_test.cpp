// The virtual adapters: start-up per kind, mode sets, fonts and displayed rows, ports.
#include <gtest/gtest.h>

#include "pc/pc.h"
#include "pc/pcbios.h"
#include "pc/pcport.h"
#include "pc/pcview.h"

namespace {

// The tests put the virtual adapter into a known state with pc_reset, drive it through BIOS calls
// or ports and read the outcome from pc_view, the BIOS data area and the machine's own counters.
// Tables cover what differs by adapter kind: default mode, segment, font height and number of
// rows. A reset starts every test and every table row, because mode, font, registers and counters
// live in one global machine.
struct StartCase {
  int kind;
  int mode;
  bool mono;
  int cols;
  int char_height;
  uint8_t cursor_start;
};

TEST(PcStart, EachKindShowsItsSegmentBlankAt25Rows) {
  // Mode -1 takes the default mode of the kind. The EGA row with mode 7 shows that the mode, and
  // not the kind alone, decides on the monochrome segment and cursor.
  const StartCase cases[] = {
      {PC_MDA, -1, true, 80, 14, 0x0B},  {PC_CGA, -1, false, 80, 8, 0x06},
      {PC_CGA, 0, false, 40, 8, 0x06},   {PC_EGA, -1, false, 80, 14, 0x06},
      {PC_EGA, 7, true, 80, 14, 0x0B},   {PC_VGA, -1, false, 80, 16, 0x06},
      {PC_VGA, 1, false, 40, 16, 0x06},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " mode " << c.mode);
    pc_reset(c.kind, c.mode);
    PcView v = pc_view();
    EXPECT_EQ(v.mono, c.mono);
    EXPECT_EQ(v.cells, pc_segment(c.mono ? PC_SEG_MONO : PC_SEG_COLOR));
    EXPECT_EQ(v.cols, c.cols);
    EXPECT_EQ(pc_bda_word(PC_BDA_COLUMNS), c.cols);
    EXPECT_EQ(v.rows, 25);
    EXPECT_EQ(v.char_height, c.char_height);
    EXPECT_EQ(v.cursor_start, c.cursor_start);
    EXPECT_EQ(v.cells[0], 0x0720);
    // Cell 3999 is the last of 50 rows, so the reset also blanks memory below the 25 rows shown.
    EXPECT_EQ(v.cells[80 * 50 - 1], 0x0720);
    // The mode given to a reset is not counted as a mode set, so the counter holds only what a
    // program asked for.
    EXPECT_EQ(pc_mode_sets(), 0);
  }
}

TEST(PcStart, UnknownSegmentsHaveNoMemory) {
  EXPECT_EQ(pc_segment(0xA000), nullptr);
  EXPECT_EQ(pc_segment(PC_SEG_COLOR), pc_vram_color);
  EXPECT_EQ(pc_segment(PC_SEG_MONO), pc_vram_mono);
}

TEST(PcBiosVideo, SetModeClearsUnlessBit7AndGetModeKeepsThatBit) {
  pc_reset(PC_VGA, 3);
  pc_vram_color[5] = 0x1E41;
  pc_bios_set_cursor_pos(0, 4, 9);
  // 0x83 is mode 3 with bit 7 set, which keeps video memory.
  pc_bios_set_mode(0x83);
  EXPECT_EQ(pc_vram_color[5], 0x1E41);
  EXPECT_EQ(pc_bios_get_mode(), 0x83);
  pc_bios_set_mode(1);
  EXPECT_EQ(pc_vram_color[5], 0x0720);
  EXPECT_EQ(pc_bios_get_mode(), 1);
  EXPECT_EQ(pc_bda_word(PC_BDA_COLUMNS), 40);
  EXPECT_EQ(pc_view().cursor_col, 0);
  EXPECT_EQ(pc_mode_sets(), 2);

  pc_reset(PC_CGA, 0x82);
  EXPECT_EQ(pc_bios_get_mode(), 0x82);
}

TEST(PcBiosVideo, CursorShapeAndPositionOnPageZeroOnly) {
  pc_reset(PC_CGA, 3);
  pc_bios_set_cursor_shape(0x26, 7);
  pc_bios_set_cursor_pos(0, 12, 34);
  // Must leave the position of page 0 alone.
  pc_bios_set_cursor_pos(1, 2, 3);
  uint8_t row = 0, col = 0, start = 0, end = 0;
  pc_bios_read_cursor(0, &row, &col, &start, &end);
  EXPECT_EQ(row, 12);
  EXPECT_EQ(col, 34);
  EXPECT_EQ(start, 0x26);
  EXPECT_EQ(end, 7);
  PcView v = pc_view();
  EXPECT_TRUE(v.cursor_hidden);
  EXPECT_EQ(v.cursor_row, 12);
}

TEST(PcBiosVideo, EgaInformationAnswersOnlyOnEgaAndVga) {
  for (int kind : {PC_MDA, PC_CGA, PC_EGA, PC_VGA}) {
    pc_reset(kind, -1);
    // CX serves as a marker: if it still holds 0xFFFF after the call, the adapter did not answer.
    uint16_t bx = 0x0010, cx = 0xFFFF;
    pc_bios_ega_info(&bx, &cx);
    bool ega = kind == PC_EGA || kind == PC_VGA;
    EXPECT_EQ(cx != 0xFFFF, ega) << "kind " << kind;
    EXPECT_EQ(pc_bios_font_info(3) != nullptr, ega) << "kind " << kind;
  }
}

struct FontCase {
  int kind;
  int height;  // 8 or 14: ROM font; other: user font of that height
  int rows;
};

TEST(PcBiosVideo, DisplayedRowsFollowTheFontCellHeight) {
  // Rows are the scan lines divided by the cell height, rounded down: 350 on an EGA, so 350 / 13 =
  // 26, and 400 on a VGA, so 400 / 13 = 30. The CGA and MDA keep 25 whatever font is asked for.
  const FontCase cases[] = {
      {PC_EGA, 8, 43},  {PC_VGA, 8, 50},  {PC_EGA, 14, 25}, {PC_VGA, 14, 28},
      {PC_EGA, 13, 26}, {PC_VGA, 13, 30}, {PC_EGA, 10, 35}, {PC_VGA, 10, 40},
      {PC_CGA, 8, 25},  {PC_MDA, 8, 25},
  };
  // The glyphs may stay empty, since only the height counts here.
  static uint8_t table[256 * 32];
  for (const FontCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " height " << c.height);
    pc_reset(c.kind, -1);
    if (c.height == 8) {
      pc_bios_load_rom_8x8(0);
    } else if (c.height == 14) {
      pc_bios_load_rom_8x14(0);
    } else {
      pc_bios_load_user_font(table, 256, 0, static_cast<uint8_t>(c.height), 0);
    }
    EXPECT_EQ(pc_view().rows, c.rows);
    // Setting even the current mode again drops the loaded font and returns to 25 rows.
    pc_bios_set_mode(pc_bios_get_mode());
    EXPECT_EQ(pc_view().rows, 25);
  }
}

TEST(PcBiosVideo, UserFontGlyphsAreLoadedAndCounted) {
  pc_reset(PC_EGA, 3);
  uint8_t table[256 * 10] = {};
  table[65 * 10 + 3] = 0x5A;
  pc_bios_load_user_font(table, 256, 0, 10, 0);
  // Loading the same table again still counts as a load.
  pc_bios_load_user_font(table, 256, 0, 10, 0);
  EXPECT_EQ(pc_font_loads(), 2);
  EXPECT_EQ(pc_font_height(), 10);
  EXPECT_EQ(pc_font_glyph(65)[3], 0x5A);
  EXPECT_EQ(pc_view().char_height, 10);
}

TEST(PcBiosVideo, RomFontRowsDifferFromTheirNeighbours) {
  pc_reset(PC_VGA, 3);
  for (int bh : {2, 3}) {
    const uint8_t* rom = pc_bios_font_info(static_cast<uint8_t>(bh));
    int height = bh == 2 ? 14 : 8;
    ASSERT_NE(rom, nullptr);
    // Differing neighbours, both line by line and, in the next loop, glyph by glyph, mean that a
    // copy shifted by one line or one glyph cannot pass as correct.
    for (int i = 0; i + 1 < 256 * height; ++i) ASSERT_NE(rom[i], rom[i + 1]) << i;
    for (int i = 0; i + height < 256 * height; ++i) ASSERT_NE(rom[i], rom[i + height]) << i;
  }
  EXPECT_EQ(pc_bios_font_info(7), nullptr);
}

TEST(PcPorts, StatusAlternatesSoEachRetraceWaitTakesTwoReads) {
  pc_reset(PC_CGA, 3);
  for (int wait = 0; wait < 3; ++wait) {
    // The first read has this bit clear and ends the loop, and the second read has the vertical
    // bit set and ends the next one. Three waits therefore take six reads; a status that never
    // changed would hang here.
    while (pc_inb(PC_PORT_STATUS) & PC_STATUS_HRETRACE) {
    }
    while (!(pc_inb(PC_PORT_STATUS) & PC_STATUS_VRETRACE)) {
    }
  }
  EXPECT_EQ(pc_status_reads(), 6);
  EXPECT_EQ(pc_inb(0x3BA), 0xFF);
}

TEST(PcPorts, CgaRowsFollowRegister6AndModeControlSwitchesBlinkAndDisplay) {
  pc_reset(PC_CGA, 3);
  EXPECT_EQ(pc_crtc_reg(6), 25);
  EXPECT_EQ(pc_crtc_reg(7), 28);
  EXPECT_EQ(pc_mode_control(), 0x29);
  // The index port selects the register that the data port then writes and reads, so it has to be
  // written first.
  pc_outb(PC_PORT_CRTC_INDEX, 6);
  pc_outb(PC_PORT_CRTC_DATA, 30);
  EXPECT_EQ(pc_crtc_reg(6), 30);
  EXPECT_EQ(pc_inb(PC_PORT_CRTC_DATA), 30);
  EXPECT_EQ(pc_view().rows, 30);
  EXPECT_EQ(pc_port_writes(PC_PORT_CRTC_INDEX), 1);
  EXPECT_EQ(pc_port_writes(PC_PORT_CRTC_DATA), 1);

  PcView on = pc_view();
  EXPECT_TRUE(on.blink);
  EXPECT_TRUE(on.enabled);
  // Against the 0x29 set at reset, 0x05 lacks bits 5 and 3, which are blink and display enable.
  pc_outb(PC_PORT_MODE_CONTROL, 0x05);
  PcView off = pc_view();
  EXPECT_FALSE(off.blink);
  EXPECT_FALSE(off.enabled);

  // A mode set reloads the mode control and the register 6 changed above, so the 30 rows are gone.
  pc_bios_set_mode(2);
  EXPECT_EQ(pc_mode_control(), 0x2D);
  EXPECT_EQ(pc_view().rows, 25);
}

TEST(PcPorts, OnlyTheCgaHonoursModeControlAndRegister6) {
  pc_reset(PC_VGA, 3);
  // On a CGA these three writes would stop blink, switch the display off and give 30 rows; a VGA
  // must show no change.
  pc_outb(PC_PORT_MODE_CONTROL, 0x00);
  pc_outb(PC_PORT_CRTC_INDEX, 6);
  pc_outb(PC_PORT_CRTC_DATA, 30);
  PcView v = pc_view();
  EXPECT_TRUE(v.blink);
  EXPECT_TRUE(v.enabled);
  EXPECT_EQ(v.rows, 25);
}

}  // namespace
