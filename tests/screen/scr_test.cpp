// Shadow screen, owner map, owned-cell writers and the copies to video memory, with
// the retrace waits counted through the status port (two reads per wait).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "pc/pc.h"
#include "pc/pcbios.h"
#include "pc/pcport.h"
#include "screen/scr.h"
#include "screen/vid.h"

namespace {

// Adapter layer and shadow screen as win_init sets them up, with a shadow screen whose
// every cell differs from video memory.
void start(int kind, int mode) {
  // The resets run before vid_set_screen(-1), which records the mode pc_reset has just put on the
  // machine. scr_init copies the adapter layer's geometry, so it follows both vid calls.
  pc_reset(kind, mode);
  vid_reset();
  scr_reset();
  vid_set_screen(-1);
  vid_classify_adapter();
  ASSERT_EQ(scr_init(), 0);
  scr_set_offscreen(0);
  // The values run from 0x1700 to 0x17C7, so the attribute byte is 0x17, while blank video memory
  // holds 0x0720. A cell found equal later was therefore copied or written by the call under test.
  for (int i = 0; i < scr_cells; ++i) scr_shadow[i] = static_cast<uint16_t>(0x1700 + i % 200);
}

// The counter keeps running, so a test saves its value first. Halving drops an odd read, so tests
// that must see no read at all compare pc_status_reads() directly.
long waits_since(long reads) { return (pc_status_reads() - reads) / 2; }

uint16_t video(int col, int row) { return scr_video[row * scr_cols + col]; }
uint16_t shadow(int col, int row) { return scr_shadow[row * scr_cols + col]; }

// Cells of the screen that video memory now shows from the shadow screen.
int copied_cells() {
  int n = 0;
  for (int i = 0; i < scr_cells; ++i) n += scr_video[i] == scr_shadow[i];
  return n;
}

TEST(ScrInit, CopiesTheGeometryAndAlignsTheShadowScreen) {
  start(PC_VGA, 1);
  EXPECT_EQ(scr_cols, 40);
  EXPECT_EQ(scr_rows, 25);
  EXPECT_EQ(scr_cells, 1000);
  EXPECT_EQ(scr_row_bytes, 80);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(scr_shadow) % 16, 0u);
  EXPECT_EQ(scr_video, pc_vram_color);
  screen_rows = 43;
  EXPECT_EQ(scr_rows, 25) << "a later row count leaves the toolkit's size alone";
}

TEST(ScrInit, RefusesScreensLargerThanTheOwnerMap) {
  start(PC_VGA, 3);
  screen_rows = 50;
  EXPECT_EQ(scr_init(), 0) << "80 x 50 fits";
  screen_cols = 101;
  EXPECT_EQ(scr_init(), 1);
  // The columns go back to 80, a size accepted above, so that the refusal can come from the
  // segment alone.
  screen_seg = 0xA000;
  screen_cols = 80;
  EXPECT_EQ(scr_init(), 1) << "no text memory at that segment";
}

struct WriterCase {
  int kind;
  int mode;
  int16_t offscreen;
  ScrCellWriter writer;
  long waits;  // per written cell
};

// The _80 variants go with mode 3 on the CGA; in 40 columns the same adapter gets the general
// writer but still waits once. VGA, EGA and MDA use the general writers in 80 columns too, without
// a wait. Off-screen mode picks the _shadow variants, which leave video memory alone and spend no
// wait.
TEST(ScrCellWriter, VariantFollowsOffScreenModeColumnsAndSnow) {
  const WriterCase cases[] = {
      {PC_CGA, 3, 0, scr_put_cell_80, 1},        {PC_CGA, 1, 0, scr_put_cell_any, 1},
      {PC_VGA, 3, 0, scr_put_cell_any, 0},       {PC_MDA, 7, 0, scr_put_cell_any, 0},
      {PC_CGA, 3, 1, scr_put_cell_80_shadow, 0}, {PC_CGA, 0, 1, scr_put_cell_any_shadow, 0},
      {PC_EGA, 3, 1, scr_put_cell_any_shadow, 0},
  };
  for (const WriterCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " mode " << c.mode << " off "
                                    << c.offscreen);
    start(c.kind, c.mode);
    EXPECT_EQ(scr_set_offscreen(c.offscreen), 0);
    EXPECT_EQ(scr_cell_writer, c.writer);
    uint16_t before = video(10, 5);
    scr_owner_map[5 * scr_cols + 10] = 3;
    long reads = pc_status_reads();

    scr_put_owned_cell(2, 10, 5, 'X', 0x1E);
    // In both widths the index leads to the same fill value: 410 % 200 and 210 % 200 are both 10,
    // so the cell still holds 0x170A.
    EXPECT_EQ(shadow(10, 5), 0x1700 + (5 * scr_cols + 10) % 200) << "not window 2's cell";
    EXPECT_EQ(video(10, 5), before);

    scr_put_owned_cell(3, 10, 5, 'X', 0x1E);
    EXPECT_EQ(shadow(10, 5), 0x1E58);
    EXPECT_EQ(video(10, 5), c.offscreen ? before : 0x1E58);
    EXPECT_EQ(waits_since(reads), c.waits);
    EXPECT_EQ(scr_set_offscreen(0), c.offscreen);
  }
}

TEST(ScrCellWriter, OffScreenWriteShowsAtTheNextRefresh) {
  start(PC_CGA, 3);
  scr_set_offscreen(1);
  scr_put_owned_cell(0, 4, 4, 'a', 0x07);
  EXPECT_NE(video(4, 4), 0x0761);
  scr_set_offscreen(0);
  scr_refresh_rect(0, 4, 10, 1);
  EXPECT_EQ(video(4, 4), 0x0761);
}

TEST(ScrCellWriter, CellsOutsideTheScreenAreIgnored) {
  start(PC_VGA, 3);
  // A write that got through would store one value in both screens and raise the count. Unchecked,
  // column 80 of row 0 would be index 80, the first cell of row 1, and column -1 of row 3 would be
  // index 239, the last cell of row 2.
  int before = copied_cells();
  scr_put_owned_cell(0, 80, 0, 'a', 7);
  scr_put_owned_cell(0, 0, 25, 'a', 7);
  scr_put_owned_cell(0, -1, 3, 'a', 7);
  EXPECT_EQ(copied_cells(), before);
}

TEST(ScrReadCell, BytesComeBackUnsignedWithOneWaitOnACga) {
  for (int kind : {PC_CGA, PC_VGA}) {
    start(kind, 3);
    // Both bytes have their top bit set: sign extension would turn 0xDB into -37 and 0x8F into
    // -113.
    scr_video[2 * 80 + 3] = 0x8FDB;
    long reads = pc_status_reads();
    int16_t ch = -1, attr = -1;
    scr_read_cell(3, 2, &ch, &attr);
    EXPECT_EQ(ch, 0xDB);
    EXPECT_EQ(attr, 0x8F);
    EXPECT_EQ(waits_since(reads), kind == PC_CGA ? 1 : 0);
  }
}

TEST(ScrOwnerAt, AnswersMinusOneOutsideTheScreen) {
  start(PC_VGA, 3);
  scr_owner_map[24 * 80 + 79] = 7;
  EXPECT_EQ(win_owner_at(79, 24), 7);
  EXPECT_EQ(win_owner_at(0, 0), 0);
  for (auto [col, row] : {std::pair{80, 0}, {0, -1}, {-1, 0}, {0, 25}}) {
    EXPECT_EQ(win_owner_at(static_cast<int16_t>(col), static_cast<int16_t>(row)), -1)
        << col << "," << row;
  }
}

TEST(ScrRefresh, RectCopiesExactlyTheRectangleAndNothingForEmptyOnes) {
  start(PC_VGA, 3);
  int before = copied_cells();
  scr_refresh_rect(5, 5, 0, 3);
  scr_refresh_rect(5, 5, 3, 0);
  scr_refresh_rect(5, 5, -2, 3);
  scr_refresh_rect_synced(5, 5, 0, 3);
  scr_refresh_sides(5, 5, 3, 0);
  scr_refresh_outline(5, 5, 0, 0);
  EXPECT_EQ(copied_cells(), before);

  // Columns 10 to 15 and rows 3 to 6 make 24 cells; the first cells past the right and bottom
  // edges must stay different.
  scr_refresh_rect(10, 3, 6, 4);
  EXPECT_EQ(copied_cells(), before + 24);
  EXPECT_EQ(video(10, 3), shadow(10, 3));
  EXPECT_EQ(video(15, 6), shadow(15, 6));
  EXPECT_NE(video(16, 6), shadow(16, 6));
  EXPECT_NE(video(10, 7), shadow(10, 7));
}

TEST(ScrRefresh, RectangleCrossingTheScreenEdgeIsCut) {
  start(PC_VGA, 3);
  int before = copied_cells();
  // Columns 78 and 79 of rows 23 and 24 lie on the screen: 2 x 2 = 4 cells.
  scr_refresh_rect(78, 23, 5, 5);
  EXPECT_EQ(copied_cells(), before + 4);
}

// The cell count is listed because no single formula fits: 2 x 8 + 2 x 4 less 4 corners gives 20,
// but a window one column wide has the same column as both sides, so 1 x 3 has 3 cells.
struct OutlineCase {
  int16_t col, row, width, height;
  int cells;  // cells of the outline
};

TEST(ScrRefresh, OutlineAndSidesWaitOncePerCellOnACgaAndNeverOnAVga) {
  const OutlineCase cases[] = {{10, 5, 8, 4, 20}, {0, 0, 80, 25, 206}, {3, 3, 1, 3, 3}};
  for (const OutlineCase& c : cases) {
    for (int kind : {PC_CGA, PC_VGA, PC_EGA}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " width " << c.width);
      start(kind, 3);
      int before = copied_cells();
      long reads = pc_status_reads();
      scr_refresh_outline(c.col, c.row, c.width, c.height);
      EXPECT_EQ(copied_cells(), before + c.cells);
      // Top and bottom rows, then both sides over the full height.
      long copies = 2L * c.width + 2L * c.height;
      // Corners are copied twice and wait twice: the 8 x 4 outline has 20 cells but 16 + 8 = 24
      // waits, the 1 x 3 one 3 cells and 8 waits.
      EXPECT_EQ(waits_since(reads), kind == PC_CGA ? copies : 0);
      EXPECT_EQ(video(c.col, c.row), shadow(c.col, c.row));
      EXPECT_EQ(video(c.col + c.width - 1, c.row + c.height - 1),
                shadow(c.col + c.width - 1, c.row + c.height - 1));
      if (c.width > 2 && c.height > 2) {
        EXPECT_NE(video(c.col + 1, c.row + 1), shadow(c.col + 1, c.row + 1));
      }

      // The sides were already copied by the outline, so this call is judged by its waits: two per
      // row, even when both sides are the same column.
      reads = pc_status_reads();
      scr_refresh_sides(c.col, c.row, c.width, c.height);
      EXPECT_EQ(waits_since(reads), kind == PC_CGA ? 2L * c.height : 0);
    }
  }
}

TEST(ScrRefresh, OutlineDoesNothingOffScreen) {
  start(PC_CGA, 3);
  scr_set_offscreen(1);
  int before = copied_cells();
  long reads = pc_status_reads();
  scr_refresh_outline(10, 5, 8, 4);
  EXPECT_EQ(copied_cells(), before);
  EXPECT_EQ(pc_status_reads(), reads);
}

TEST(ScrRefresh, SyncedRectWaitsBeforeEveryCellOnAnyAdapter) {
  for (int kind : {PC_CGA, PC_VGA}) {
    start(kind, 3);
    long reads = pc_status_reads();
    scr_refresh_rect_synced(2, 2, 7, 3);
    EXPECT_EQ(waits_since(reads), 21);
    EXPECT_EQ(video(8, 4), shadow(8, 4));
    reads = pc_status_reads();
    scr_refresh_rect(2, 2, 7, 3);
    EXPECT_EQ(pc_status_reads(), reads) << "the block copy never waits";
  }
}

TEST(ScrRefresh, SingleCellCopiesWaitOnlyWithSnow) {
  for (int kind : {PC_CGA, PC_MDA}) {
    start(kind, -1);
    long reads = pc_status_reads();
    scr_refresh_cell(1, 1);
    EXPECT_EQ(video(1, 1), shadow(1, 1));
    EXPECT_EQ(waits_since(reads), kind == PC_CGA ? 1 : 0);
  }
}

// In these rows the marked background is the complement of the old three background bits, 1 giving
// 6 and 5 giving 2. The foreground becomes black on backgrounds 3, 6 and 7 and bright white on 0
// and 2. The top bit of 0xF0 is dropped.
struct MarkCase {
  uint8_t attr;
  uint8_t marked;
};

TEST(ScrMarkCell, InvertsTheAttributeInVideoMemoryOnly) {
  const MarkCase cases[] = {{0x07, 0x70}, {0x70, 0x0F}, {0x1E, 0x60},
                            {0x4F, 0x30}, {0x5F, 0x2F}, {0xF0, 0x0F}};
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.attr));
    start(PC_VGA, 3);
    scr_shadow[0] = static_cast<uint16_t>(c.attr << 8 | 'k');
    // Character 0 keeps the one in the cell; '*' below replaces it. The attribute comes from the
    // shadow screen, so marking twice gives the same result instead of inverting back.
    scr_mark_cell(0, 0, 0);
    EXPECT_EQ(video(0, 0), c.marked << 8 | 'k');
    scr_mark_cell(0, 0, '*');
    EXPECT_EQ(video(0, 0), c.marked << 8 | '*');
    EXPECT_EQ(shadow(0, 0), c.attr << 8 | 'k');
    scr_refresh_cell(0, 0);
    EXPECT_EQ(video(0, 0), c.attr << 8 | 'k');
  }
}

TEST(ScrCopyRows, BlanksTheDisplayOnlyOnAn80ColumnCga) {
  struct Case {
    int kind;
    int mode;
    bool blanked;
  };
  const Case cases[] = {{PC_CGA, 2, true},   {PC_CGA, 3, true},   {PC_CGA, 1, false},
                        {PC_VGA, 3, false},  {PC_EGA, 2, false},  {PC_MDA, 7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " mode " << c.mode);
    start(c.kind, c.mode);
    uint8_t control = pc_mode_control();
    long reads = pc_status_reads();
    // Rows 2, 3 and 4 are copied. With blanking, the mode control port is written twice, off and
    // on again, and one wait serves the whole copy instead of one per cell.
    scr_copy_rows(scr_video, scr_shadow, 2, 3);
    for (int row = 0; row < scr_rows; ++row) {
      bool copied = row >= 2 && row < 5;
      EXPECT_EQ(video(0, row) == shadow(0, row), copied) << row;
      EXPECT_EQ(video(scr_cols - 1, row) == shadow(scr_cols - 1, row), copied) << row;
    }
    EXPECT_EQ(pc_port_writes(PC_PORT_MODE_CONTROL), c.blanked ? 2 : 0);
    EXPECT_EQ(pc_mode_control(), c.blanked ? 0x29 : control);
    EXPECT_EQ(waits_since(reads), c.blanked ? 1 : 0);
  }
}

TEST(ScrCopyRows, ReadsTheScreenIntoTheShadowAndStaysInsideIt) {
  start(PC_VGA, 3);
  scr_video[24 * 80 + 79] = 0x4E21;
  scr_copy_rows(scr_shadow, scr_video, 0, scr_rows);
  EXPECT_EQ(copied_cells(), scr_cells);
  // Of the two rows requested from row -1 on, row 0 is on the screen, and it must still be copied.
  scr_shadow[0] = 0x1111;
  scr_copy_rows(scr_video, scr_shadow, -1, 2);
  EXPECT_EQ(video(0, 0), 0x1111);
  scr_copy_rows(scr_video, scr_shadow, 24, 5);
  EXPECT_EQ(pc_vram_color[25 * 80], 0x0720) << "nothing written below the last row";
}

struct OwnedCase {
  const char* owners;  // '3' = window 3's cell
  const char* copied;  // 'x' = copied
};

TEST(ScrCopyOwned, CopiesExactlyTheOwnedCells) {
  const OwnedCase cases[] = {
      {"33333333", "xxxxxxxx"}, {"33333330", "xxxxxxx."}, {"03333333", ".xxxxxxx"},
      {"30303003", "x.x.x..x"}, {"00000000", "........"}, {"33003300", "xx..xx.."},
  };
  for (const OwnedCase& c : cases) {
    SCOPED_TRACE(c.owners);
    uint8_t owners[9];
    for (int i = 0; i < 8; ++i) owners[i] = static_cast<uint8_t>(c.owners[i] - '0');
    // It belongs to the copying window, so a scan that ran past the count would copy a ninth cell,
    // and dest[8] would show it.
    owners[8] = 3;  // the next row's first owner byte
    uint16_t src[9], dest[9];
    for (int i = 0; i < 9; ++i) {
      src[i] = static_cast<uint16_t>(0x0700 + i);
      dest[i] = 0xEEEE;
    }
    scr_copy_owned(3, owners, dest, src, 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(dest[i], c.copied[i] == 'x' ? src[i] : 0xEEEE) << i;
    EXPECT_EQ(dest[8], 0xEEEE);
  }
}

TEST(ScrFillCells, StoresCountCopies) {
  uint16_t cells[6] = {1, 1, 1, 1, 1, 1};
  scr_fill_cells(cells + 1, 0x0720, 4);
  const uint16_t want[6] = {1, 0x0720, 0x0720, 0x0720, 0x0720, 1};
  EXPECT_EQ(std::memcmp(cells, want, sizeof cells), 0);
  scr_fill_cells(cells, 0, 0);
  EXPECT_EQ(cells[0], 1);
}

}  // namespace
