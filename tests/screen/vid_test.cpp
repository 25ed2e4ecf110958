// Adapter classification, mode and row requests, hardware cursor, on every adapter kind.
#include <gtest/gtest.h>

#include "pc/pc.h"
#include "pc/pcbios.h"
#include "pc/pcport.h"
#include "pc/pcview.h"
#include "screen/scr.h"
#include "screen/vid.h"

namespace {

// It stops short of vid_set_screen(-1), for tests that make the first request themselves and watch
// the start-up mode being recorded.
void start_pc(int kind, int mode) {
  pc_reset(kind, mode);
  vid_reset();
  scr_reset();
}

// The machine as win_init leaves the adapter layer.
void start_toolkit(int kind, int mode) {
  start_pc(kind, mode);
  vid_set_screen(-1);
  vid_classify_adapter();
}

struct ClassCase {
  int kind;
  int mode;
  int16_t snow;
  uint16_t seg;
  bool cursor_from_bios;
};

TEST(VidClassify, RetraceWaitingOnlyForColourTextWithoutEgaBios) {
  // Mode 7 and the graphics modes 4 to 6 get the monochrome segment, no waiting and the fixed
  // cursor pair 11 and 13. Colour text modes 0 to 3 take the cursor from the BIOS, and among those
  // the CGA alone waits.
  const ClassCase cases[] = {
      {PC_CGA, 3, 1, PC_SEG_COLOR, true},  {PC_CGA, 0, 1, PC_SEG_COLOR, true},
      {PC_CGA, 2, 1, PC_SEG_COLOR, true},  {PC_EGA, 3, 0, PC_SEG_COLOR, true},
      {PC_VGA, 1, 0, PC_SEG_COLOR, true},  {PC_MDA, 7, 0, PC_SEG_MONO, false},
      {PC_VGA, 7, 0, PC_SEG_MONO, false},  {PC_CGA, 4, 0, PC_SEG_MONO, false},
      {PC_VGA, 5, 0, PC_SEG_MONO, false},  {PC_EGA, 6, 0, PC_SEG_MONO, false},
  };
  for (const ClassCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " mode " << c.mode);
    start_pc(c.kind, c.mode);
    // Set before start-up and different from 11 and 13, so the values in cursor_start and
    // cursor_end tell where the pair was taken from.
    pc_bios_set_cursor_shape(4, 9);
    vid_set_screen(-1);
    vid_classify_adapter();
    EXPECT_EQ(cur_mode, c.mode);
    EXPECT_EQ(orig_mode, c.mode);
    EXPECT_EQ(snow_wait, c.snow);
    EXPECT_EQ(screen_seg, c.seg);
    EXPECT_EQ(cursor_start, c.cursor_from_bios ? 4 : 11);
    EXPECT_EQ(cursor_end, c.cursor_from_bios ? 9 : 13);
  }
}

// One argument carries several kinds of request: -1 records the current screen, -2 restores it,
// small numbers are BIOS modes and numbers from 25 up are row counts. Here 0x83 & 0x7F = 3 is
// recorded.
TEST(VidSetScreen, StartUpModeIsRecordedOnceWithBit7Masked) {
  start_pc(PC_VGA, 0x83);
  vid_set_screen(-1);
  EXPECT_EQ(orig_mode, 3);
  EXPECT_EQ(orig_rows, 25);
  // The mode changes behind the toolkit's back; since start-up is already recorded, cur_mode keeps
  // 3 although the machine is in mode 1.
  pc_bios_set_mode(1);
  vid_set_screen(-1);
  EXPECT_EQ(cur_mode, 3);
  EXPECT_EQ(orig_mode, 3);
  EXPECT_EQ(screen_cols, 80) << "the second request does not even re-read the columns";
}

TEST(VidSetScreen, RestoreBeforeStartUpOnlyRunsTheTail) {
  start_pc(PC_VGA, 1);
  screen_rows = 43;
  // With nothing recorded there is no mode to go back to, so cur_mode stays -1; the columns are
  // still taken from mode 1, and the row count drops from 43 to 25.
  vid_set_screen(-2);
  EXPECT_EQ(cur_mode, -1);
  EXPECT_EQ(screen_cols, 40);
  EXPECT_EQ(screen_rows, 25);
  EXPECT_EQ(pc_mode_sets(), 0);
}

TEST(VidSetScreen, ModeRequestRecordsStartUpFirstAndRestoreGoesBack) {
  for (int kind : {PC_CGA, PC_EGA, PC_VGA}) {
    SCOPED_TRACE(kind);
    start_pc(kind, 3);
    pc_vram_color[0] = 0x1E41;
    vid_set_screen(3);
    EXPECT_EQ(pc_mode_sets(), 0) << "the current mode again: not even a clear";
    EXPECT_EQ(pc_vram_color[0], 0x1E41);
    vid_set_screen(1);
    EXPECT_EQ(orig_mode, 3);
    EXPECT_EQ(cur_mode, 1);
    EXPECT_EQ(screen_cols, 40);
    EXPECT_EQ(pc_bios_get_mode(), 1);
    vid_set_screen(-2);
    EXPECT_EQ(cur_mode, 3);
    EXPECT_EQ(screen_cols, 80);
    EXPECT_EQ(pc_bios_get_mode(), 3);
    EXPECT_EQ(pc_mode_sets(), 2);
  }
}

TEST(VidSetScreen, CgaRowCountsProgramRegisters6And7) {
  // The entries equal (rows + 31) / 2 rounded down, so 26 gives 28 and 27 gives 29. The first
  // entry is tested after the loop, coming from 30 rows so that there is something to undo.
  const int sync[] = {28, 28, 29, 29, 30, 30, 31, 31};  // rows 25..32
  for (int rows = 26; rows <= 32; ++rows) {
    SCOPED_TRACE(rows);
    start_toolkit(PC_CGA, 3);
    vid_set_screen(static_cast<int16_t>(rows));
    EXPECT_EQ(pc_crtc_reg(6), rows);
    EXPECT_EQ(pc_crtc_reg(7), sync[rows - 25]);
    EXPECT_EQ(screen_rows, rows);
    EXPECT_EQ(cur_mode, 3);
    EXPECT_EQ(pc_view().rows, rows);
  }
  start_toolkit(PC_CGA, 2);
  vid_set_screen(30);
  vid_set_screen(25);
  EXPECT_EQ(pc_crtc_reg(6), 25);
  EXPECT_EQ(pc_crtc_reg(7), 28);
  EXPECT_EQ(screen_rows, 25);
  EXPECT_EQ(pc_port_writes(PC_PORT_CRTC_DATA), 4);
}

TEST(VidSetScreen, RestoreUndoesACgaRowCount) {
  start_toolkit(PC_CGA, 3);
  vid_set_screen(29);
  // The row count sits in the CRTC registers, so the restore reprograms them without setting the
  // mode, which has not changed.
  vid_set_screen(-2);
  EXPECT_EQ(pc_crtc_reg(6), 25);
  EXPECT_EQ(pc_crtc_reg(7), 28);
  EXPECT_EQ(pc_view().rows, 25);
  EXPECT_EQ(pc_mode_sets(), 0);
}

TEST(VidSetScreen, RequestsTheAdapterCannotServeChangeNothing) {
  struct Case {
    int kind;
    int mode;
    int16_t first;   // an accepted request setting the row count, 0 = none
    int16_t second;  // the request that must be ignored
  };
  // The refused counts are ones that another adapter or width does serve, unlike the codes in the
  // next test, which reset screen_rows.
  const Case cases[] = {
      {PC_CGA, 0, 0, 28},  {PC_CGA, 1, 0, 26},  {PC_CGA, 3, 30, 35},
      {PC_CGA, 3, 30, 43}, {PC_MDA, 7, 0, 50},  {PC_MDA, 7, 0, 30},
      {PC_EGA, 3, 43, 30}, {PC_VGA, 3, 50, 27}, {PC_VGA, 3, 35, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " request " << c.second);
    start_toolkit(c.kind, c.mode);
    if (c.first) vid_set_screen(c.first);
    int16_t rows = screen_rows;
    // Both counters are read after the accepted request, so what that one wrote or loaded stays
    // out of the comparison.
    long crtc_writes = pc_port_writes(PC_PORT_CRTC_DATA);
    int loads = pc_font_loads();
    vid_set_screen(c.second);
    EXPECT_EQ(screen_rows, rows);
    EXPECT_EQ(pc_port_writes(PC_PORT_CRTC_DATA), crtc_writes);
    EXPECT_EQ(pc_font_loads(), loads);
    EXPECT_EQ(pc_mode_sets(), 0);
  }
}

TEST(VidSetScreen, CodesOutsideTheTableOnlyResetTheRowCount) {
  // 33, 44 and 51 lie one past the accepted counts 32, 43 and 50. The single font load counted
  // below comes from the request for 43 rows.
  for (int16_t code : {4, 44, 33, 8, 51, -3, 200}) {
    SCOPED_TRACE(code);
    start_toolkit(PC_EGA, 3);
    vid_set_screen(43);
    ASSERT_EQ(screen_rows, 43);
    vid_set_screen(code);
    EXPECT_EQ(screen_rows, 25);
    EXPECT_EQ(pc_view().rows, 43) << "the screen itself is unchanged";
    EXPECT_EQ(pc_font_loads(), 1);
    EXPECT_EQ(pc_mode_sets(), 0);
  }
}

TEST(VidSetScreen, EgaAndVgaRowCountsLoadFonts) {
  struct Case {
    int kind;
    int16_t rows;
    int height;
    int displayed;
  };
  // The displayed rows follow from the scan lines and the font height: 350 / 13 = 26 on the EGA,
  // 400 / 13 = 30 on the VGA. screen_rows keeps the number requested, so the two can differ.
  const Case cases[] = {
      {PC_EGA, 26, 13, 26}, {PC_VGA, 26, 13, 30}, {PC_EGA, 35, 10, 35},
      {PC_VGA, 35, 10, 40}, {PC_EGA, 43, 8, 43},  {PC_VGA, 43, 8, 50},
      {PC_EGA, 50, 8, 43},  {PC_VGA, 50, 8, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " rows " << c.rows);
    start_toolkit(c.kind, 3);
    vid_set_screen(c.rows);
    EXPECT_EQ(screen_rows, c.rows);
    EXPECT_EQ(cur_mode, 3);
    EXPECT_EQ(pc_font_height(), c.height);
    EXPECT_EQ(pc_view().rows, c.displayed);
    vid_set_screen(-2);
    EXPECT_EQ(screen_rows, 25);
    EXPECT_EQ(pc_font_height(), 14) << "restore asks for 25 rows: the ROM 8x14 font";
    EXPECT_EQ(pc_mode_sets(), 0);
  }
}

TEST(VidSetScreen, TwentySixRowsTwiceBuildsAndLoadsTheFontTwice) {
  for (int kind : {PC_EGA, PC_VGA}) {
    start_toolkit(kind, 3);
    vid_set_screen(26);
    vid_set_screen(26);
    EXPECT_EQ(pc_font_loads(), 2);
    vid_set_screen(43);
    vid_set_screen(43);
    EXPECT_EQ(pc_font_loads(), 3) << "43 rows twice: the second request returns early";
  }
}

TEST(VidLoadRomFont, TwentySixRowFontDropsTheLastRomRowOfEveryGlyph) {
  start_toolkit(PC_VGA, 3);
  vid_set_screen(26);
  const uint8_t* rom = pc_bios_font_info(2);
  for (int code : {0, int{'A'}, int{'g'}, int{'_'}, 255}) {
    SCOPED_TRACE(code);
    for (int row = 0; row < 13; ++row) {
      // ROM glyphs are 14 bytes apart; the loaded one has the first 13 of them.
      EXPECT_EQ(pc_font_glyph(code)[row], rom[code * 14 + row]) << row;
    }
  }
}

TEST(VidLoadRomFont, ThirtyFiveRowFontPadsGlyphsAndRaisesSix) {
  start_toolkit(PC_EGA, 3);
  vid_set_screen(35);
  const uint8_t* rom = pc_bios_font_info(3);
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    const uint8_t* glyph = pc_font_glyph(code);
    bool raised = vid_font_glyph_raised(code);
    EXPECT_EQ(raised, code == '_' || code == 'g' || code == 'j' || code == 'p' ||
                          code == 'q' || code == 'y');
    // A raised glyph loses its top ROM row: seven rows follow from ROM row 1, and three blank rows
    // fill it up to ten. The others keep their eight rows and get two blank ones.
    int shift = raised ? 1 : 0;
    for (int row = 0; row < 8 - shift; ++row) {
      ASSERT_EQ(glyph[row], rom[code * 8 + row + shift]) << row;
    }
    for (int row = 8 - shift; row < 10; ++row) ASSERT_EQ(glyph[row], 0) << row;
  }
}

TEST(VidCursor, ShapeOperationsKeepTheSavedPair) {
  start_toolkit(PC_VGA, 3);
  uint8_t start = 0, end = 0;
  auto hardware = [&] { pc_bios_read_cursor(0, nullptr, nullptr, &start, &end); };

  // The low bytes count: 0x0105 is stored as 5 and 0x0207 as 7.
  int16_t s = 0x0105, e = 0x0207;
  vid_cursor_shape(1, &s, &e);
  hardware();
  EXPECT_EQ(cursor_start, 5);
  EXPECT_EQ(cursor_end, 7);
  EXPECT_EQ(start, 5);
  EXPECT_EQ(end, 7);

  vid_cursor_shape(0, nullptr, nullptr);
  hardware();
  EXPECT_EQ(start, 0x25);
  EXPECT_EQ(cursor_start, 5) << "hiding keeps the saved pair";

  vid_cursor_shape(3, nullptr, nullptr);
  hardware();
  EXPECT_EQ(start, 5);

  vid_cursor_shape(0xFE, nullptr, nullptr);
  hardware();
  EXPECT_EQ(cursor_start, 11);
  EXPECT_EQ(cursor_end, 13);
  EXPECT_EQ(start, 5) << "0FEh leaves the hardware alone";

  int16_t got_s = -1, got_e = -1;
  vid_cursor_shape(2, &got_s, &got_e);
  EXPECT_EQ(got_s, 11);
  EXPECT_EQ(got_e, 13);

  vid_cursor_shape(0xFD, nullptr, nullptr);
  EXPECT_EQ(cursor_start, 5);
  EXPECT_EQ(cursor_end, 7);

  // Values different from the saved pair make it visible if an unknown operation writes either
  // place. 0x100 has the low byte of operation 0, so the whole number has to be compared.
  pc_bios_set_cursor_shape(1, 2);
  for (int16_t op : {4, 0xFC, -1, 0x100}) vid_cursor_shape(op, &s, &e);
  hardware();
  EXPECT_EQ(start, 1);
  EXPECT_EQ(cursor_start, 5);
}

TEST(VidCursor, PositionMovesExceptInOffScreenMode) {
  start_toolkit(PC_CGA, 3);
  vid_set_cursor(12, 7);
  int16_t col = -1, row = -1;
  vid_get_cursor(&col, &row);
  EXPECT_EQ(col, 12);
  EXPECT_EQ(row, 7);
  scr_offscreen = 1;
  vid_set_cursor(1, 1);
  vid_get_cursor(&col, &row);
  EXPECT_EQ(col, 12);
  EXPECT_EQ(row, 7);
  scr_offscreen = 0;
}

}  // namespace
