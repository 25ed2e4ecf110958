// Start-up, creation limits, the stacking order and its repaints, moving and frames,
// asserted on video memory, the shadow screen and the owner map.
#include <cstring>

#include "pc/pcview.h"
#include "win_fixture.h"

using namespace wintest;

namespace {

const char* const FRAME = DEFAULT_FRAME;

TEST_F(WinTest, StartUpTakesTheScreenAsFoundIntoWindowZero) {
  // The fixture has already started the toolkit. The refused call must leave window 0 as the first
  // start made it, which the checks below rely on.
  EXPECT_EQ(win_init(), -1) << "a second start is refused";
  Window* bg = rec(0);
  EXPECT_EQ(bg->width, 80);
  EXPECT_EQ(bg->height, 25);
  EXPECT_EQ(bg->hidden, 0);
  EXPECT_EQ(bg->attr, 0x1E) << "attribute of the cell under the cursor";
  EXPECT_EQ(bg->buffer[81], cell('a' + 81 % 26, 0x1E));
  EXPECT_EQ(shadow(1, 1), bg->buffer[81]);
  EXPECT_EQ(owner(79, 24), 0);
  // Window 0 is shown but has no place in the stacking order, so depth 0 answers 0 as long as no
  // other window is on the screen.
  EXPECT_EQ(win_at_depth(0), 0) << "nothing shown";
}

TEST(WinStart, StartsWithTheCursorAndItsCellWhereTheHardwareHasThem) {
  // The steps of start_toolkit are repeated by hand because it ends with win_init, and the cell
  // and the cursor must be in place before win_init reads them.
  win_reset();
  pc_reset(PC_CGA, 3);
  vid_reset();
  scr_reset();
  pc_vram_color[7 * 80 + 12] = cell('q', 0x4F);
  vid_set_cursor(12, 7);
  ASSERT_EQ(win_init(), 0);
  EXPECT_EQ(rec(0)->cur_col, 12);
  EXPECT_EQ(rec(0)->cur_row, 7);
  EXPECT_EQ(rec(0)->attr, 0x4F);
  EXPECT_EQ(snow_wait, 1) << "a CGA in mode 3 waits for retraces";
  win_reset();
}

// Every allocation of the start-up in turn fails: the start reports 1, keeps nothing, and
// the next start succeeds.
TEST(WinStart, AFailedStartReleasesWhatItTookAndCanBeRetried) {
  // 1 the table, 2..101 the records, 102 the stacking list, 103 the formatting buffer,
  // 104 window 0's buffer.
  for (int failing : {1, 2, 60, 101, 102, 103, 104}) {
    start_toolkit();
    // start_toolkit prepares the machine but also starts the toolkit. The reset takes that start
    // back, so that the failing allocation hits the win_init below.
    win_reset();
    win_alloc_fail_at = failing;
    EXPECT_EQ(win_init(), 1) << "allocation " << failing;
    EXPECT_EQ(win_table, nullptr);
    EXPECT_EQ(win_stack, nullptr);
    EXPECT_EQ(scr_shadow, nullptr);
    // 0 switches the failure off, so the retry runs on whatever state the failed start left
    // behind.
    win_alloc_fail_at = 0;
    EXPECT_EQ(win_init(), 0) << "after failing allocation " << failing;
  }
  win_reset();
}

TEST_F(WinTest, TermFreesEverythingAndAllowsANewStart) {
  int16_t a = win_create(1, 1, 10, 3, 0x07, 0x07);
  // One window is hidden and one is shown, so the shutdown has to deal with both kinds. Afterwards
  // a second win_term finds no toolkit and returns -1.
  win_open(20, 5, 10, 3, 0x07, 0x07);
  ASSERT_NE(a, 0);
  EXPECT_EQ(win_term(0), 0);
  EXPECT_EQ(win_table, nullptr);
  EXPECT_EQ(win_term(0), -1);
  EXPECT_EQ(win_init(), 0);
  EXPECT_EQ(win_create(1, 1, 10, 3, 0x07, 0x07), 1) << "slots are free again";
}

struct CreateCase {
  int16_t col, row, width, height, frame_attr, buf_width, buf_height;
  bool created;
};

TEST_F(WinTest, CreationFitsTheWindowAndItsFrameOnTheScreen) {
  // A window fits if col + width is at most 80 and row + height at most 25, with 2 added to each
  // sum when the frame attribute is not 0. A buffer must be at least as wide as the view and at
  // most as wide as the screen.
  const CreateCase cases[] = {
      {59, 0, 20, 5, 7, 0, 0, false},  // 59 + 20 + 2 = 81 columns
      {58, 0, 20, 5, 7, 0, 0, true},
      {60, 0, 20, 5, 0, 0, 0, true},   // no frame: 80 columns exactly
      {0, 20, 10, 4, 7, 0, 0, false},  // 20 + 4 + 2 = 26 rows
      {0, 19, 10, 4, 7, 0, 0, true},
      {-1, 0, 10, 4, 7, 0, 0, false},
      {0, -1, 10, 4, 7, 0, 0, false},
      {0, 0, 0, 4, 7, 0, 0, false},    // no interior
      {0, 0, 10, 4, 7, 81, 4, false},  // buffer wider than the screen
      {0, 0, 10, 4, 7, 80, 25, true},
      {0, 0, 10, 4, 7, 9, 4, false},   // buffer narrower than the view
  };
  for (const CreateCase& c : cases) {
    // A buf_width of 0 in the table selects win_create, which takes no buffer size.
    int16_t w = c.buf_width ? win_create_virtual(c.col, c.row, c.width, c.height, 0x17,
                                                 c.frame_attr, c.buf_width, c.buf_height)
                            : win_create(c.col, c.row, c.width, c.height, 0x17, c.frame_attr);
    EXPECT_EQ(w != 0, c.created) << c.col << "," << c.row << " " << c.width << "x" << c.height;
    win_delete(w);
  }
}

TEST_F(WinTest, NinetyNineWindowsAndAFreedNumberIsHandedOutAgain) {
  // Numbers are handed out in ascending order from 1, as 0 is the background and also the answer
  // for failure. With all of 1..99 taken, 37 is the one free slot after the delete.
  for (int i = 1; i < WIN_MAX; ++i) ASSERT_EQ(win_create(0, 0, 4, 2, 7, 7), i);
  EXPECT_EQ(win_create(0, 0, 4, 2, 7, 7), 0);
  win_delete(37);
  EXPECT_EQ(win_create(0, 0, 4, 2, 7, 7), 37);
  EXPECT_EQ(win_create(0, 0, 4, 2, 7, 7), 0);
}

TEST_F(WinTest, ANewWindowIsHiddenWithCodeZeroCellsInItsAttribute) {
  int16_t w = win_create(3, 4, 5, 2, 0x2A, 0x07);
  EXPECT_EQ(rec(w)->hidden, 1);
  // Index 9 is the last cell of the 5 x 2 buffer. New cells hold code 0, not a space, which lets
  // later tests tell untouched cells from written ones.
  EXPECT_EQ(rec(w)->buffer[9], cell(0, 0x2A));
  // A null frame asks for the current one and changes nothing.
  EXPECT_EQ(std::memcmp(win_set_frame(w, nullptr), FRAME, 8), 0);
  EXPECT_EQ(video(3, 4), cell('a' + (4 * 80 + 3) % 26, 0x1E)) << "nothing drawn";
  EXPECT_EQ(win_set_frame(win_create(3, 4, 5, 2, 0x2A, 0), nullptr)[0], 0)
      << "frame attribute 0: no frame";
}

TEST_F(WinTest, ShowDrawsFrameAndContentsAndClaimsTheOuterRectangle) {
  int16_t w = win_create(10, 5, 4, 2, 0x17, 0x1F);
  // Text written to a hidden window goes to its buffer and appears with win_show. Four characters
  // fill the first row exactly, so the second keeps code 0.
  win_puts(w, "abcd");
  win_show(w);
  EXPECT_EQ(video(10, 5), cell(0xDA, 0x1F));
  EXPECT_EQ(video(15, 5), cell(0xBF, 0x1F));
  EXPECT_EQ(video(10, 6), cell(0xB3, 0x1F));
  EXPECT_EQ(video(15, 8), cell(0xD9, 0x1F));
  EXPECT_EQ(video_text(11, 6, 4), "abcd");
  EXPECT_EQ(video(11, 7), cell(0, 0x17));
  EXPECT_EQ(cells_off_shadow(), 0);
  // The frame adds 2 to each dimension, so 4 x 2 becomes 6 x 4: columns 10..15, rows 5..8. The
  // loops go one cell further on all sides to catch a claim that is too large.
  for (int r = 4; r <= 9; ++r) {
    for (int c = 9; c <= 16; ++c) {
      bool inside = c >= 10 && c <= 15 && r >= 5 && r <= 8;
      EXPECT_EQ(owner(c, r), inside ? w : 0) << c << "," << r;
    }
  }
  EXPECT_EQ(win_at_depth(0), w);
}

// Two overlapping framed windows; hiding the upper one gives back exactly the picture
// before it was shown, the lower window's frame included.
TEST_F(WinTest, HidingTheTopWindowRestoresExactlyWhatWasUnderIt) {
  int16_t low = win_create(5, 3, 30, 10, 0x17, 0x1F);
  win_puts(low, "lower window text");
  int16_t shape_start = 6;
  int16_t shape_end = 7;
  // Given while the window is hidden, so the shape is kept in its record. It must reach the
  // hardware again when the upper window goes.
  win_cursor(low, 1, &shape_start, &shape_end);
  win_show(low);
  std::vector<uint16_t> before = video_snapshot();
  std::vector<uint8_t> owners(scr_owner_map, scr_owner_map + scr_cells);

  int16_t top = win_create(20, 8, 30, 10, 0x4E, 0x4F);
  win_show(top);
  // The windows overlap in columns 20..36 and rows 8..14. Without a visible change here, the
  // comparison after win_hide would prove nothing.
  ASSERT_NE(video_snapshot(), before);
  EXPECT_EQ(owner(20, 8), top);
  win_hide(top);

  EXPECT_EQ(video_snapshot(), before);
  EXPECT_EQ(cells_off_shadow(), 0);
  EXPECT_EQ(std::vector<uint8_t>(scr_owner_map, scr_owner_map + scr_cells), owners);
  PcView view = pc_view();
  EXPECT_EQ(view.cursor_start, 6) << "the cursor shape of the window now on top";
  EXPECT_EQ(view.cursor_end, 7);
  // The text has 17 characters and the interior starts at column 6, so the cursor stands right
  // behind the text.
  EXPECT_EQ(view.cursor_col, 6 + 17);
  EXPECT_EQ(view.cursor_row, 4);
}

TEST_F(WinTest, HideDoesNothingForHiddenWindowsAndTheBackground) {
  int16_t w = win_create(5, 3, 10, 4, 0x17, 0x1F);
  std::vector<uint16_t> before = video_snapshot();
  win_hide(w);
  win_hide(0);
  win_hide(-3);
  EXPECT_EQ(video_snapshot(), before);
  EXPECT_EQ(win_at_depth(0), 0);
}

TEST_F(WinTest, ACoveredWindowDoesNotRepaintAndShowsItsNewContentsWhenUncovered) {
  int16_t low = win_create(10, 5, 10, 3, 0x17, 0x17);
  win_show(low);
  // With its frame the cover spans columns 5..36 and rows 2..15, so the lower window, columns
  // 10..21 and rows 5..9, owns no cell at all.
  int16_t cover = win_create(5, 2, 30, 12, 0x70, 0x70);
  win_show(cover);
  std::vector<uint16_t> screen = video_snapshot();
  std::vector<uint16_t> shadow_before(scr_shadow, scr_shadow + scr_cells);

  win_puts(low, "hidden\ntext");
  // Scrolling up one row brings "text" from row 1 to row 0. Neither the screen nor the shadow may
  // show it until the cover is hidden, and then it appears in the first interior row.
  win_scroll_region(low, 0, 1, 0, 0, 9, 2, 0x17);
  win_goto(low, 0, 0);
  EXPECT_EQ(video_snapshot(), screen);
  EXPECT_EQ(std::vector<uint16_t>(scr_shadow, scr_shadow + scr_cells), shadow_before);

  win_hide(cover);
  EXPECT_EQ(video_text(11, 6, 4), "text");
  EXPECT_EQ(cells_off_shadow(), 0);
}

TEST_F(WinTest, APartlyCoveredWindowWritesOnlyTheCellsItOwns) {
  int16_t low = win_create(10, 5, 10, 3, 0x17, 0x17);
  win_show(low);
  // The cover begins at column 15, and the lower interior at 11. Of the ten characters written,
  // the first four land on cells the lower window owns, while the buffer takes all ten.
  int16_t cover = win_create(15, 4, 10, 5, 0x70, 0x70);
  win_show(cover);
  win_puts(low, "0123456789");
  EXPECT_EQ(video_text(11, 6, 4), "0123");
  EXPECT_EQ(video(15, 6), cell(0xB3, 0x70)) << "the cover's frame stays";
  EXPECT_EQ(video(16, 6), cell(0, 0x70));
  EXPECT_EQ(buffer_text(low, 0, 0, 10), "0123456789");
  // A redraw of the contents goes through the owner map as well.
  win_scroll_region(low, 3, 1, 0, 0, 9, 0, 0x17);
  EXPECT_EQ(video_text(11, 6, 4), " 012");
  EXPECT_EQ(video(15, 6), cell(0xB3, 0x70));
  EXPECT_EQ(video(16, 6), cell(0, 0x70));
  EXPECT_EQ(cells_off_shadow(), 0);
}

TEST_F(WinTest, ShowOfTheTopWindowDoesNothingAndRaisingRedrawsOnlyItsRectangle) {
  // With frames, a covers columns 2..23 and rows 2..9, b columns 10..31 and rows 4..11. Cell 15,5
  // lies inside both, 25,9 in b alone.
  int16_t a = win_create(2, 2, 20, 6, 0x17, 0x17);
  int16_t b = win_create(10, 4, 20, 6, 0x2F, 0x2F);
  win_show(a);
  win_show(b);
  // Marks in video memory show which cells a call rewrites.
  scr_video[5 * 80 + 15] = cell('#', 0x07);  // inside b (the top window)
  scr_video[20 * 80 + 60] = cell('#', 0x07); // outside both
  win_show(b);
  EXPECT_EQ(video(15, 5), cell('#', 0x07)) << "show of the top window draws nothing";
  win_show(a);
  EXPECT_EQ(win_at_depth(0), a);
  EXPECT_EQ(win_at_depth(1), b);
  EXPECT_EQ(video(15, 5), cell(0, 0x17)) << "a now shows where it overlapped b";
  EXPECT_EQ(owner(15, 5), a);
  EXPECT_EQ(video(60, 20), cell('#', 0x07)) << "nothing outside a's rectangle is drawn";
  EXPECT_EQ(video(25, 9), cell(0, 0x2F)) << "b's uncovered part stays";
}

TEST_F(WinTest, ShowBelowAndAboveEnterTheStackAtTheirPlace) {
  int16_t a = win_create(2, 2, 20, 6, 0x17, 0x17);
  int16_t b = win_create(10, 4, 20, 6, 0x2F, 0x2F);
  int16_t c = win_create(0, 0, 40, 12, 0x4F, 0x4F);
  win_show(a);
  // b enters directly under a, although it is shown later, so a keeps the cells they share.
  win_show_below(b, a);
  EXPECT_EQ(win_at_depth(0), a);
  EXPECT_EQ(win_at_depth(1), b);
  EXPECT_EQ(owner(15, 5), a);
  EXPECT_EQ(owner(25, 9), b);
  EXPECT_EQ(video(25, 9), cell(0, 0x2F));
  // Window 0 as reference means the bottom of the stack. c is larger than a and b together, yet it
  // gains only the cells that neither of them covers.
  win_show_above(c, 0);
  EXPECT_EQ(win_at_depth(2), c) << "above the background: the bottom";
  EXPECT_EQ(owner(0, 0), c);
  EXPECT_EQ(owner(15, 5), a);
  EXPECT_EQ(cells_off_shadow(), 0);
  // The order is now b, a, c. Depth 3 answering 0 shows that a left its old place when it moved.
  win_show_below(a, b);  // a shown already: it moves, it is not entered twice
  EXPECT_EQ(win_at_depth(0), b);
  EXPECT_EQ(win_at_depth(1), a);
  EXPECT_EQ(win_at_depth(3), 0);
  win_hide(a);
  EXPECT_EQ(win_at_depth(1), c);
  win_show_below(a, 0);
  EXPECT_EQ(rec(a)->hidden, 1) << "below the background: nothing";
  win_show_below(a, win_create(60, 20, 4, 2, 0x07, 0x07));
  EXPECT_EQ(win_at_depth(0), a) << "below a window not shown: on top";
}

TEST_F(WinTest, MoveOfAHiddenWindowDrawsNothingAndTheNextShowUsesTheNewPlace) {
  int16_t w = win_create(5, 5, 10, 3, 0x17, 0x17);
  std::vector<uint16_t> before = video_snapshot();
  win_move(w, 40, 10);
  EXPECT_EQ(video_snapshot(), before);
  EXPECT_EQ(rec(w)->col, 40);
  win_show(w);
  EXPECT_EQ(video(40, 10), cell(0xDA, 0x17));
  // The old place was never drawn, so the start-up pattern still stands there.
  EXPECT_EQ(video(5, 5), before[5 * 80 + 5]);
}

TEST_F(WinTest, MoveRepaintsBothPlacesNearAndFar) {
  // The outer rectangle is 14 x 6, at first columns 10..23 and rows 5..10. The target 12,6
  // overlaps it, so the old and new places cannot simply be repainted one by one without regard to
  // each other; 60,18 shares no cell with it.
  const int16_t targets[][2] = {{12, 6}, {60, 18}};  // overlapping; far apart
  for (const auto& t : targets) {
    start_toolkit();
    std::vector<uint16_t> background = video_snapshot();
    int16_t w = win_create(10, 5, 12, 4, 0x17, 0x17);
    win_show(w);
    win_move(w, t[0], t[1]);
    EXPECT_EQ(video(t[0], t[1]), cell(0xDA, 0x17));
    EXPECT_EQ(owner(t[0] + 13, t[1] + 5), w);
    EXPECT_EQ(cells_off_shadow(), 0);
    win_hide(w);
    // The window is gone, so leftovers at the old or the new place would show up here.
    EXPECT_EQ(video_snapshot(), background) << "target " << t[0];
  }
}

TEST_F(WinTest, MoveClampsToTheScreen) {
  int16_t w = win_create(10, 5, 20, 5, 0x17, 0x17);
  // The outer size is 22 x 7, which leaves 80 - 22 = 58 and 25 - 7 = 18 as the last position.
  // Negative values go to 0.
  win_move(w, 79, 24);
  EXPECT_EQ(rec(w)->col, 58);
  EXPECT_EQ(rec(w)->row, 18);
  win_move(w, -4, -9);
  EXPECT_EQ(rec(w)->col, 0);
  EXPECT_EQ(rec(w)->row, 0);
}

struct TitleCase {
  const char* title;
  const char* top_line;  // the 12 cells of a 10-wide window's top frame line
};

TEST_F(WinTest, TitlesAreCentredAndCutBeforeTheLastEdgeCell) {
  // A title starts at index 1 + (10 - length) / 2, rounded down: 3 characters at index 4, 2
  // characters at 5, 9 characters at 1. An odd space left over goes to the right.
  const TitleCase cases[] = {
      {"", "+----------+"},
      {"ABC", "+---ABC----+"},
      {"ABCDEFGHI", "+ABCDEFGHI-+"},          // width - 1 characters: right after the corner
      {"ABCDEFGHIJKLMNO", "+ABCDEFGHI-+"},    // cut after width - 1
      {"AB", "+----AB----+"},
  };
  // Set before win_create, because a window takes the default frame when it is created. The string
  // holds three characters for the top, two for the sides and three for the bottom.
  win_set_frame(0, "+-+||+-+");
  int16_t w = win_create(5, 5, 10, 2, 0x07, 0x70);
  win_show(w);
  for (const TitleCase& c : cases) {
    win_set_title(w, c.title);
    EXPECT_EQ(video_text(5, 5, 12), c.top_line) << "title \"" << c.title << "\"";
    // A null title reads the stored one back. It is complete even for the 15 characters, as the
    // cut applies to the drawing alone.
    EXPECT_EQ(win_set_title(w, nullptr), c.title);
  }
  win_set_footer(w, "end");
  EXPECT_EQ(video_text(5, 8, 12), "+---end----+");
  EXPECT_EQ(video(8, 8), cell('-', 0x70));
}

TEST_F(WinTest, TheDefaultFrameOnlyReachesWindowsCreatedLater) {
  int16_t before = win_create(1, 1, 6, 2, 0x07, 0x07);
  // Number 0 addresses the default frame instead of a window, and the call returns null where a
  // window would return its frame.
  EXPECT_EQ(win_set_frame(0, "########"), nullptr);
  int16_t after = win_create(1, 10, 6, 2, 0x07, 0x07);
  EXPECT_EQ(std::memcmp(win_set_frame(before, nullptr), FRAME, 8), 0);
  EXPECT_EQ(std::memcmp(win_set_frame(after, nullptr), "########", 8), 0);
}

TEST_F(WinTest, GainingAFrameMovesTheInteriorAndAFrameOffTheScreenIsRefused) {
  int16_t w = win_create(10, 5, 5, 1, 0x17, 0);
  win_puts(w, "text");
  win_show(w);
  EXPECT_EQ(video_text(10, 5, 4), "text");
  // The window keeps its outer corner at 10,5, so the interior moves by one cell each way, and the
  // outer size grows from 5 x 1 to 7 x 3 with 16,7 as its last cell. The empty string undoes both
  // and hands the extra cells back to the background.
  win_set_frame(w, FRAME);
  EXPECT_EQ(video_text(11, 6, 4), "text");
  EXPECT_EQ(video(10, 5), cell(0xDA, 0));
  EXPECT_EQ(owner(16, 7), w);
  win_set_frame(w, "");
  EXPECT_EQ(video_text(10, 5, 4), "text");
  EXPECT_EQ(owner(16, 7), 0);
  EXPECT_EQ(cells_off_shadow(), 0);

  // Without a frame 70 + 10 is exactly 80, so creation succeeds and the later request for a frame
  // is what fails. The window then stays frameless.
  int16_t edge = win_create(70, 0, 10, 2, 0x17, 0);
  win_set_frame(edge, FRAME);
  EXPECT_EQ(win_set_frame(edge, nullptr)[0], 0) << "70 + 10 + 2 columns do not fit";
}

TEST_F(WinTest, DeleteClosesTheWindowAndFreesItsSlot) {
  std::vector<uint16_t> background = video_snapshot();
  int16_t w = win_open(30, 8, 20, 6, 0x17, 0x1F);
  ASSERT_NE(w, 0);
  EXPECT_EQ(video(30, 8), cell(0xDA, 0x1F)) << "opened with the explode effect";
  EXPECT_EQ(cells_off_shadow(), 0);
  win_delete(w);
  EXPECT_EQ(video_snapshot(), background) << "closed with the implode effect";
  // The record outlives the window, since all records are allocated at start-up. A null buffer is
  // what remains of a deleted window, and its number is free for the next win_create.
  EXPECT_EQ(rec(w)->buffer, nullptr);
  EXPECT_EQ(win_options[WIN_OPT_HIDE], 0) << "the borrowed option is given back";
  EXPECT_EQ(win_create(1, 1, 4, 2, 7, 7), w);
}

TEST_F(WinTest, AttributesChangeLaterTextAndRedrawTheFrame) {
  int16_t w = win_create(10, 5, 6, 2, 0x17, 0x17);
  win_puts(w, "old");
  win_show(w);
  win_set_attrs(w, 0x2E, 0x4F);
  // Writing goes on behind "old", at column 14. New attributes are used for cells written from now
  // on, whereas the frame is redrawn at once.
  win_puts(w, "new");
  EXPECT_EQ(video(11, 6), cell('o', 0x17)) << "text already written keeps its colours";
  EXPECT_EQ(video(14, 6), cell('n', 0x2E));
  EXPECT_EQ(video(10, 5), cell(0xDA, 0x4F));
  // With dim text off, bit 08h is added to the foreground: 21h becomes 29h.
  win_set_dim(w, 0);
  win_set_attrs(w, 0x21, -1);
  EXPECT_EQ(rec(w)->attr, 0x29) << "no dim text: the intensity bit is added";
}

TEST_F(WinTest, ResizeRepaintsAndKeepsTheViewInsideTheBuffer) {
  int16_t w = win_create_virtual(10, 5, 20, 5, 0x17, 0x17, 40, 10);
  win_show(w);
  // 20,5 is the furthest origin for a 20 x 5 view on a 40 x 10 buffer. A larger view has to pull
  // it back, to 40 - 30 = 10 and 10 - 8 = 2, or it would show cells past the buffer.
  win_set_view(w, 20, 5);
  win_resize(w, 30, 8);
  EXPECT_EQ(rec(w)->view_col, 10);
  EXPECT_EQ(rec(w)->view_row, 2);
  EXPECT_EQ(video(41, 14), cell(0xD9, 0x17));
  win_resize(w, 5, 2);
  EXPECT_EQ(video(16, 8), cell(0xD9, 0x17));
  EXPECT_EQ(owner(20, 12), 0) << "uncovered cells show the background again";
  EXPECT_EQ(cells_off_shadow(), 0);
  win_move(w, 50, 5);
  // The width is first cut to the 40 columns of the buffer. 50 + 40 + 2 = 92 still exceeds the
  // screen, so the request is dropped and the old width stays.
  win_resize(w, 80, 2);
  EXPECT_EQ(rec(w)->width, 5) << "cut to 40 columns, which do not fit at column 50";
  win_resize(w, 4, 0);
  EXPECT_EQ(rec(w)->height, 2) << "a window keeps at least one row";
}

TEST_F(WinTest, ReshapeChangesPlaceSizeAndFrameAtOnce) {
  int16_t w = win_create_virtual(10, 5, 20, 5, 0x17, 0x17, 30, 8);
  win_show(w);
  // Without a frame the whole 30 x 8 buffer is visible, and 29,7 is the last cell owned.
  win_reshape(w, 0, 0, 30, 8, "");
  EXPECT_EQ(owner(29, 7), w);
  EXPECT_EQ(owner(30, 8), 0);
  EXPECT_EQ(video(0, 0), cell(0, 0x17));
  // Unlike win_resize, which cuts the width to the buffer, win_reshape refuses the request.
  win_reshape(w, 0, 0, 31, 8, "");
  EXPECT_EQ(rec(w)->width, 30) << "wider than the buffer is refused";
  // No interior left: the view would start past the buffer and take the cursor with it.
  win_reshape(w, 0, 0, 30, 0, "");
  // The refused height leaves 8 rows visible, so the only possible origin is row 0. The requested
  // 8 is clamped, and the cursor that goes with it stays inside the buffer.
  win_set_view(w, 0, 8);
  EXPECT_EQ(rec(w)->height, 8);
  EXPECT_LT(rec(w)->cur_row, 8);
  EXPECT_EQ(cells_off_shadow(), 0);
}

TEST_F(WinTest, CaptureCopiesThePhysicalScreenIntoWindowZero) {
  int16_t w = win_open(10, 5, 10, 3, 0x17, 0x17);
  win_puts(w, "menu");
  // Placed after win_puts, which moves the cursor itself. The capture takes its position from the
  // hardware.
  vid_set_cursor(3, 19);
  win_capture_screen(0);
  EXPECT_EQ(rec(0)->cur_col, 3);
  EXPECT_EQ(rec(0)->cur_row, 19);
  EXPECT_EQ(rec(0)->buffer[6 * 80 + 11], cell('m', 0x17));
  std::vector<uint16_t> screen = video_snapshot();
  win_hide(w);
  // The menu is now part of the background's own buffer, so uncovering window 0 paints the same
  // picture again.
  EXPECT_EQ(video_snapshot(), screen) << "the picture stays after the window goes";
  // The capture needs a buffer for the whole screen, and 10 x 3 cannot hold it.
  win_capture_screen(w);
  EXPECT_EQ(rec(w)->buffer[0], cell('m', 0x17)) << "a smaller buffer is left alone";
}

TEST_F(WinTest, SwappingNumbersExchangesTheRecords) {
  int16_t a = win_create(1, 1, 4, 2, 0x17, 0x17);
  Window* record_a = rec(a);
  Window* record_0 = rec(0);
  win_swap_numbers(0, a);
  EXPECT_EQ(rec(0), record_a);
  EXPECT_EQ(rec(a), record_0);
  // The numbers swap their record pointers. The record of a was hidden until now, but as window 0
  // it has to count as shown.
  EXPECT_EQ(rec(0)->hidden, 0);
}

}  // namespace
