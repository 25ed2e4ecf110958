// The presenter against a byte sink: exact bytes for each kind of change.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "term/display.h"

namespace {

std::vector<std::string> writes;  // one entry per call of the sink

// The presenter takes its sink as a plain function, so the bytes are collected in a global shared
// by the tests.
void capture(const char* bytes, size_t len) { writes.emplace_back(bytes, len); }

// Joins what was sent since the last call and empties the log, so that an expectation sees the
// bytes of its own step and no earlier ones.
std::string take() {
  std::string all;
  for (const std::string& w : writes) all += w;
  writes.clear();
  return all;
}

// With synchronized updates, bold for bright colours and the alternate screen all off, the
// expected bytes hold little but the drawing itself. Tests switch one option on in a copy.
const TermDisplayOptions PLAIN = {TERM_COLORS_16, false, TERM_STYLE_DECSCUSR, false, false};

// Holds the frame a test edits between presentations. The helpers change the frame alone; bytes
// appear when present() hands it to the presenter, which sends the difference from what it last
// showed.
struct Presenter : ::testing::Test {
  TermFrame frame{};

  // Starts the presenter afresh on a blank grey-on-black frame, so the next presentation begins
  // with a clear. The size must be set before fill(), which works out cell positions from
  // frame.cols. The terminal size is separate and may be smaller than the frame.
  void open(int cols, int rows, TermDisplayOptions opts = PLAIN, int term_cols = 80,
            int term_rows = 25) {
    writes.clear();
    frame.cols = cols;
    frame.rows = rows;
    frame.blink = true;
    fill(0, 0, cols * rows, ' ', 0x07);
    term_display_open(&opts, capture, term_cols, term_rows);
  }
  // Cells lie row after row, so a count that passes the end of a row goes on in the next one;
  // open() uses this to blank the whole frame in one call. Nothing is checked, so the run must
  // stay inside the frame.
  void fill(int col, int row, int count, uint8_t ch, uint8_t attr) {
    for (int i = 0; i < count; i++) frame.cells[row * frame.cols + col + i] = {ch, attr};
  }
  void text(int col, int row, const char* s, uint8_t attr) {
    for (int i = 0; s[i]; i++) fill(col + i, row, 1, uint8_t(s[i]), attr);
  }
  void cursor(int col, int row, bool visible, TermCursorShape shape = TERM_CURSOR_UNDERLINE) {
    frame.cursor_col = col;
    frame.cursor_row = row;
    frame.cursor_visible = visible;
    frame.cursor_shape = shape;
  }
  // Zero sink calls are allowed, for a frame that changed nothing; more than one would let a
  // terminal show a half-drawn frame.
  std::string present() {
    term_display_present(&frame);
    EXPECT_LE(writes.size(), 1u) << "a presentation is one write";
    return take();
  }
  // A 4x2 frame of mixed colours, a blinking symbol and a box-drawing line.
  void small_scene(TermDisplayOptions opts = PLAIN) {
    // open() comes first because it blanks the frame. The finished scene ends with a blinking cell
    // at (3,1), so later tests start with blink switched on in the terminal.
    open(4, 2, opts);
    text(0, 0, "AB ", 0x1F);
    fill(3, 0, 1, 0xC4, 0x4E);
    fill(3, 1, 1, 0x01, 0x8E);
    cursor(1, 1, true);
  }
};

// The terminal is wider than the frame, so after the last cell the cursor stands at column 4, and
// three steps left bring it to column 1.
TEST_F(Presenter, FirstFrameClearsAndDrawsEveryCell) {
  small_scene();
  EXPECT_EQ(present(),
            "\x1b[0m\x1b[2J"              // nothing known yet: reset and clear
            "\x1b[H\x1b[97;44mAB "         // white on blue; the blank needs only its ground
            "\x1b[93;41m\xe2\x94\x80"      // yellow on red, code 196 as U+2500
            "\r\n\x1b[40m   "              // blanks on black keep the yellow foreground
            "\x1b[5m\xe2\x98\xba"          // blinking yellow U+263A
            "\x1b[3D\x1b[3 q\x1b[?25h");   // cursor back to (1,1), underline, shown
}

TEST_F(Presenter, UnchangedFrameSendsNothing) {
  small_scene();
  present();
  fill(1, 1, 1, ' ', 0x0F);  // a blank with another foreground looks the same
  EXPECT_EQ(present(), "");
  EXPECT_TRUE(writes.empty());
}

// Terminal positions count from 1, so cell (2,0) is 1;3. White on blue must also end the blink
// left by the last cell: "0;97;44" is one byte shorter than "97;44;25". The final move returns the
// cursor to (1,1).
TEST_F(Presenter, SingleChangedCell) {
  small_scene();
  present();
  fill(2, 0, 1, 'x', 0x1F);
  // The reset form is shorter than switching blink off with the colours.
  EXPECT_EQ(present(), "\x1b[1;3H\x1b[0;97;44mx\x1b[2;2H");
}

// Yellow is still set from the last cell of the first frame, so only the ground and the blink
// change. After the A the cursor stands at (1,0), and one step down reaches its place at (1,1).
TEST_F(Presenter, ColourOnlyChange) {
  small_scene();
  present();
  fill(0, 0, 1, 'A', 0x1E);
  EXPECT_EQ(present(), "\x1b[H\x1b[44;25mA\x1b[B");
}

// Hiding leaves the terminal's cursor where it was, so showing it again in the same place needs no
// move.
TEST_F(Presenter, CursorHiddenShownMovedAndReshaped) {
  small_scene();
  present();
  cursor(1, 1, false);
  EXPECT_EQ(present(), "\x1b[?25l");
  cursor(1, 1, true);
  EXPECT_EQ(present(), "\x1b[?25h");
  cursor(3, 1, true);
  EXPECT_EQ(present(), "  ");  // rewriting two blanks is shorter than CSI 2 C
  cursor(0, 0, true);
  EXPECT_EQ(present(), "\x1b[H");
  cursor(0, 0, true, TERM_CURSOR_BLOCK);
  EXPECT_EQ(present(), "\x1b[1 q");
}

// Rows 5 and 6 are addressed as 6 and 7. The first frame ended in grey on black, so the old bar
// row is rewritten without a colour change. Its trailing blanks are sent too, because their ground
// changed.
TEST_F(Presenter, BarMovesDownOneItem) {
  TermDisplayOptions opts = PLAIN;
  opts.sync = true;
  open(80, 25, opts);
  text(10, 5, "Baud Rate       ", 0x70);
  text(10, 6, "Parity          ", 0x07);
  cursor(0, 0, false);
  present();
  text(10, 5, "Baud Rate       ", 0x07);
  text(10, 6, "Parity          ", 0x70);
  EXPECT_EQ(present(),
            "\x1b[?2026h"
            "\x1b[6;11HBaud Rate       "
            "\x1b[7;11H\x1b[30;47mParity          "
            "\x1b[?2026l");
}

// The opening blanks set no foreground, so 37 is first sent with the a. A carriage return is the
// one-byte way back to column 0.
TEST_F(Presenter, ShortGapsAreRewrittenRatherThanSkipped) {
  open(10, 1);
  cursor(0, 0, false);
  present();
  text(0, 0, "a", 0x07);
  text(2, 0, "b", 0x07);
  // Columns 3 to 7 lie between b and c: the jump takes four bytes where five blanks would take
  // five.
  text(8, 0, "c", 0x07);
  // One unchanged blank is cheaper to send again than to jump; six are not.
  EXPECT_EQ(present(), "\r\x1b[37ma b\x1b[5Cc");
}

TEST_F(Presenter, CursorIsPlacedAbsolutelyAfterTheLastTerminalColumn) {
  open(3, 2, PLAIN, 3, 2);
  text(0, 0, "abc", 0x07);
  cursor(1, 0, true);
  present();
  // The cursor rests on column 1, so sending b again is a one-byte step to column 2.
  text(2, 0, "z", 0x07);
  // The cursor waits to wrap after column 2; a relative move back would land wrongly.
  EXPECT_EQ(present(), "bz\x1b[1;2H");
  text(0, 1, "def", 0x07);
  text(2, 0, "y", 0x07);
  EXPECT_EQ(present(), "by\r\ndef\x1b[1;2H");
}

// The terminal has room for one row of three columns, so d and the second row are left out.
TEST_F(Presenter, SmallerTerminalIsClippedAndResizeRepaints) {
  open(4, 2, PLAIN, 3, 1);
  text(0, 0, "abcd", 0x07);
  text(0, 1, "efgh", 0x07);
  cursor(3, 1, true);  // outside the terminal: not shown
  EXPECT_EQ(present(), "\x1b[?25l\x1b[0m\x1b[2J\x1b[H\x1b[37;40mabc");
  // A new size makes everything shown so far unknown, hence the clear and the full repaint. After
  // the h the cursor is at column 4, one step right of its place.
  term_display_resize(80, 25);
  EXPECT_EQ(present(),
            "\x1b[0m\x1b[2J\x1b[H\x1b[37;40mabcd\r\nefgh\x1b[D\x1b[3 q\x1b[?25h");
}

TEST_F(Presenter, CloseLeavesCursorWhereTheFrameHadItAndRestoresTheTerminal) {
  small_scene();
  present();
  cursor(0, 1, false);
  fill(3, 0, 1, 'q', 0x1F);
  present();
  term_display_close();
  // The cursor's row is the picture's last: a line feed gives the shell a line below it.
  EXPECT_EQ(take(), "\r\n\n\x1b[0m\x1b[?25h\x1b[2 q");
}

// What a signal handler writes to standard output: the cursor to where the last frame
// had it, whether shown or not, then colours, visibility and style restored.
std::string restore_bytes() {
  // The restore function writes to standard output instead of the sink, so standard output is
  // swapped for a pipe while it runs.
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  // Text still held in the stdio buffer must go out first, or a flush during the swap would put it
  // in the pipe.
  fflush(stdout);
  int saved = dup(STDOUT_FILENO);
  dup2(fds[1], STDOUT_FILENO);
  term_display_restore_now();
  // Standard output is put back and the other write end closed before reading. With no writer
  // left, read() reports the end of the data instead of waiting when nothing was sent.
  dup2(saved, STDOUT_FILENO);
  close(saved);
  close(fds[1]);
  char buf[256];
  ssize_t n = read(fds[0], buf, sizeof buf);
  close(fds[0]);
  // Both an error (-1) and an empty pipe give an empty string.
  return std::string(buf, n > 0 ? size_t(n) : 0);
}

TEST_F(Presenter, RestoreForSignalsPutsCursorAtTheFramesCursor) {
  TermDisplayOptions opts = PLAIN;
  opts.sync = true;
  open(4, 2, opts);
  cursor(3, 1, false);
  present();
  // The end of the synchronized update comes first, so a terminal caught in the middle of one
  // draws what follows. Cell (3,1) is 2;4 counted from 1.
  EXPECT_EQ(restore_bytes(), "\x1b[?2026l\x1b[2;4H\x1b[0m\x1b[?25h\x1b[2 q");
  cursor(0, 0, true);
  present();
  EXPECT_EQ(restore_bytes(), "\x1b[?2026l\x1b[H\x1b[0m\x1b[?25h\x1b[2 q");
}

// Mode 1002 reports button presses and motion with a button held; 1006 selects the SGR form of the
// reports. They are switched off in the reverse order.
constexpr char MOUSE_ON[] = "\x1b[?1002h\x1b[?1006h";
constexpr char MOUSE_OFF[] = "\x1b[?1006l\x1b[?1002l";

// Mouse reports are asked for once, with the first presentation and again after an
// invalidation (resume, resize); they are switched off by close and by the restore bytes.
// Between those, a presentation carries not one byte more than without the mouse.
TEST_F(Presenter, MouseTrackingIsAskedForOnceAndSwitchedOffOnEveryWayOut) {
  TermDisplayOptions opts = PLAIN;
  opts.sync = true;
  auto first_and_bar_move = [this](std::string* first, std::string* bar_move) {
    text(10, 5, "Baud Rate       ", 0x70);
    text(10, 6, "Parity          ", 0x07);
    cursor(0, 0, false);
    *first = present();
    text(10, 5, "Baud Rate       ", 0x07);
    text(10, 6, "Parity          ", 0x70);
    *bar_move = present();
  };
  std::string plain_first, plain_move, first, move;
  open(80, 25, opts);
  first_and_bar_move(&plain_first, &plain_move);

  open(80, 25, opts);
  term_display_mouse();
  EXPECT_EQ(take(), "") << "nothing is sent before a presentation";
  EXPECT_EQ(restore_bytes(), std::string(MOUSE_OFF) + "\x1b[?2026l\x1b[0m\x1b[?25h\x1b[2 q");
  first_and_bar_move(&first, &move);
  EXPECT_EQ(first, "\x1b[?2026h" + std::string(MOUSE_ON) + plain_first.substr(8));
  EXPECT_EQ(move, plain_move);
  EXPECT_EQ(present(), "");
  // The cursor below the picture's last row, on a line of its own.
  EXPECT_EQ(restore_bytes(), std::string(MOUSE_OFF) + "\x1b[?2026l\x1b[8H\x1b[0m\x1b[?25h\x1b[2 q");

  term_display_invalidate();  // as after Ctrl-Z
  EXPECT_EQ(present().find(MOUSE_ON), 8u);
  term_display_resize(100, 30);
  EXPECT_EQ(present().find(MOUSE_ON), 8u);
  term_display_close();
  EXPECT_EQ(take().find(MOUSE_OFF), 0u);

  open(80, 25, opts);  // a new start forgets the mouse
  EXPECT_EQ(present().find("\x1b[?100"), std::string::npos);
  EXPECT_EQ(restore_bytes().find("\x1b[?100"), std::string::npos);
  term_display_close();
  EXPECT_EQ(take().find("\x1b[?100"), std::string::npos);
}

constexpr char PASTE_ON[] = "\x1b[?2004h";
constexpr char PASTE_OFF[] = "\x1b[?2004l";

// Bracketed paste is asked for as the mouse is: with the first presentation and after an
// invalidation, and switched off by close and by the restore bytes.
TEST_F(Presenter, BracketedPasteIsAskedForAndSwitchedOffOnEveryWayOut) {
  open(80, 25);
  term_display_paste();
  EXPECT_EQ(take(), "");
  EXPECT_EQ(restore_bytes().find(PASTE_OFF), 0u);
  EXPECT_EQ(present().find(PASTE_ON), 0u);
  text(0, 0, "x", 0x07);
  EXPECT_EQ(present().find(PASTE_ON), std::string::npos);
  term_display_invalidate();  // the resume from Ctrl-Z
  EXPECT_EQ(present().find(PASTE_ON), 0u);
  term_display_close();
  EXPECT_EQ(take().find(PASTE_OFF), 0u);

  open(80, 25);  // not asked for: never sent
  EXPECT_EQ(present().find("\x1b[?2004"), std::string::npos);
  EXPECT_EQ(restore_bytes().find("\x1b[?2004"), std::string::npos);
}

// The bell goes out with the next presentation, once, even when no cell changed.
TEST_F(Presenter, TheBellRingsOnceWithTheNextPresentation) {
  open(4, 2);
  present();
  term_display_bell();
  term_display_bell();
  EXPECT_EQ(present(), "\a");
  EXPECT_EQ(present(), "");
  text(0, 0, "x", 0x07);
  term_display_bell();
  std::string both = present();
  EXPECT_EQ(std::count(both.begin(), both.end(), '\a'), 1) << both;
  term_display_bell();
  term_display_close();
  EXPECT_EQ(take().find('\a'), 0u) << "a bell still pending goes out at the end";
}

// Without the alternate screen the shell carries on from the frame's cursor when nothing
// shows from its row down, else on a line of its own below the picture's last row.
TEST_F(Presenter, TheShellGetsALineBelowThePicture) {
  struct Case {
    const char* what;
    int used_row;      // a row that shows something
    uint8_t attr;      // its attribute
    int cursor_row;
    int term_rows;
    bool altscreen;
    std::string cursor_bytes;  // of the restore bytes
  };
  const Case cases[] = {
      {"nothing below the cursor", 0, 0x07, 1, 4, false, "\x1b[2;3H"},
      {"text below the cursor", 2, 0x07, 1, 4, false, "\x1b[4H"},
      {"text on the cursor's row", 1, 0x07, 1, 4, false, "\x1b[3H"},
      {"a coloured blank row counts", 2, 0x70, 1, 4, false, "\x1b[4H"},
      {"the picture down to the last row", 3, 0x07, 1, 4, false, "\x1b[4H\n"},
      {"a taller terminal has the row", 3, 0x07, 1, 6, false, "\x1b[5H"},
      {"the alternate screen gives the shell its own", 3, 0x07, 1, 4, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TermDisplayOptions opts = PLAIN;
    opts.altscreen = c.altscreen;
    open(10, 4, opts, 10, c.term_rows);
    text(0, c.used_row, c.attr == 0x70 ? "   " : "abc", c.attr);
    cursor(2, c.cursor_row, false);
    present();
    std::string restore = restore_bytes();
    EXPECT_EQ(restore.substr(0, restore.find("\x1b[0m")), c.cursor_bytes);
  }
}

// Mode 1049 saves the cursor on the way in and restores it on the way out, so the frame's own
// cursor position does not matter when leaving.
constexpr char ALT_ON[] = "\x1b[?1049h";
constexpr char ALT_OFF[] = "\x1b[?1049l";

// The alternate screen is entered with the first presentation only, and left once by
// whichever way out comes first: the restore bytes (signals, Ctrl-Z) or close. After a
// restore, the next presentation enters it again and repaints whole (the resume).
TEST_F(Presenter, AlternateScreenEnteredOnceAndLeftOnEveryWayOut) {
  small_scene();
  std::string plain_first = present();
  TermDisplayOptions opts = PLAIN;
  opts.altscreen = true;
  small_scene(opts);
  term_display_close();
  // Close before any presentation also leaves the cursor style alone, while the restore bytes
  // checked below do include it.
  EXPECT_EQ(take(), "\x1b[0m\x1b[?25h") << "nothing shown yet: no switch back";

  small_scene(opts);
  EXPECT_EQ(restore_bytes(), "\x1b[0m\x1b[?25h\x1b[2 q") << "not entered yet: no switch back";
  EXPECT_EQ(present(), ALT_ON + plain_first);
  fill(0, 0, 1, 'Z', 0x1F);
  EXPECT_EQ(present().find("\x1b[?1049"), std::string::npos);
  // A signal or Ctrl-Z: the cursor is left to the switch back, which restores the shell's.
  EXPECT_EQ(restore_bytes(), "\x1b[0m\x1b[?25h\x1b[2 q" + std::string(ALT_OFF));
  // The first restore has noted that the alternate screen was left. A second switch back could
  // move the shell's cursor to an old saved position.
  EXPECT_EQ(restore_bytes(), "\x1b[0m\x1b[?25h\x1b[2 q") << "switched back twice";
  term_display_invalidate();  // the resume
  std::string again = present();
  // rfind with position 0 tests whether the string starts with this text.
  EXPECT_EQ(again.rfind(std::string(ALT_ON) + "\x1b[0m\x1b[2J", 0), 0u) << again;
  term_display_resize(80, 25);
  EXPECT_EQ(present().find("\x1b[?1049"), std::string::npos) << "a resize stays on it";
  term_display_close();
  std::string closing = take();
  EXPECT_EQ(closing.substr(closing.size() - strlen(ALT_OFF)), ALT_OFF);
  // The frame's cursor is at (1,1), which would be sent as 2;2.
  EXPECT_EQ(closing.find("\x1b[2;2H"), std::string::npos) << "no move to the frame's cursor";
  EXPECT_EQ(restore_bytes().find(ALT_OFF), std::string::npos) << "switched back after close";
}

TEST(DisplayOptions, MouseOnlyWhereTheTerminalAndTheUserAllowIt) {
  struct Case {
    // nullptr means the variable is not set, which differs from the empty string; here both leave
    // the mouse allowed. On a linux terminal even QV_MOUSE=1 does not switch it on.
    const char *term, *qv_mouse;
    bool allowed;
  };
  const Case cases[] = {
      {"xterm-256color", nullptr, true}, {"tmux-256color", "1", true},
      {"screen", "", true},              {nullptr, nullptr, true},
      {"xterm", "0", false},             {"linux", nullptr, false},
      {"linux-16color", "1", false},
  };
  for (const Case& c : cases) {
    // The environment belongs to the whole process, so a value the case leaves out must be
    // removed, or the previous case's would still apply.
    auto set = [](const char* name, const char* value) {
      if (value) setenv(name, value, 1); else unsetenv(name);
    };
    set("TERM", c.term);
    set("QV_MOUSE", c.qv_mouse);
    EXPECT_EQ(term_display_mouse_allowed(), c.allowed)
        << (c.term ? c.term : "(no TERM)") << " QV_MOUSE=" << (c.qv_mouse ? c.qv_mouse : "(unset)");
  }
  unsetenv("QV_MOUSE");
}

// The Linux console has its own cursor sequence: ?6c for the block and ?0c for its default, in
// place of the "q" forms. The cursor is already visible and in place at close, so neither a show
// nor a move is sent.
TEST_F(Presenter, CloseWithLinuxConsoleStyle) {
  open(1, 1, {TERM_COLORS_16, false, TERM_STYLE_LINUX, true, false});
  cursor(0, 0, true, TERM_CURSOR_BLOCK);
  EXPECT_EQ(present(), "\x1b[0m\x1b[2J\x1b[H\x1b[40m \r\x1b[?6c\x1b[?25h");
  term_display_close();
  EXPECT_EQ(take(), "\x1b[0m\x1b[?0c");
}

// With brightness shown by bold, yellow (Eh) and brown (6h) are both colour 33. Going from X to Y
// changes the weight alone, and 22 has to end the bold or the Y would look yellow.
TEST_F(Presenter, ConsoleDropsBoldForANormalForeground) {
  open(2, 1, {TERM_COLORS_16, false, TERM_STYLE_NONE, true, false});
  text(0, 0, "X", 0x1E);
  text(1, 0, "Y", 0x16);
  cursor(0, 0, false);
  EXPECT_EQ(present(), "\x1b[?25l\x1b[0m\x1b[2J\x1b[H\x1b[33;44;1mX\x1b[22mY");
}

// `bright_by_bold` comes last with a default, so that rows which do not need it can leave it out.
struct AttrCase {
  const char* name;
  TermColors colors;
  bool mono;
  bool blink;
  uint8_t attr;
  const char* bytes;  // what follows the clear for a one-cell frame showing 'X'
  bool bright_by_bold = false;
};

// The low four bits are the foreground and the next three the ground, numbered in PC order, where
// 1 is blue (ANSI 4) and 6 is brown (ANSI 3): 76h gives 33;47. Bit 80h is blink when `blink` is
// set and otherwise brightens the ground, so 8Eh gives "93;40;5" or "93;100". In mono, 01h
// underlines and 70h reverses, while 00h and 88h draw nothing after the clear. Mono 07h needs no
// attribute bytes because the reset already gives that look.
const AttrCase ATTR_CASES[] = {
    {"colour_white_on_blue", TERM_COLORS_16, false, true, 0x1F, "\x1b[H\x1b[97;44mX"},
    {"colour_brown_on_grey", TERM_COLORS_16, false, true, 0x76, "\x1b[H\x1b[33;47mX"},
    {"colour_blink", TERM_COLORS_16, false, true, 0x8E, "\x1b[H\x1b[93;40;5mX"},
    {"colour_bright_background", TERM_COLORS_16, false, false, 0x8E, "\x1b[H\x1b[93;100mX"},
    {"truecolor_brown", TERM_COLORS_TRUE, false, true, 0x06,
     "\x1b[H\x1b[38;2;170;85;0;48;2;0;0;0mX"},
    {"palette_brown_on_grey", TERM_COLORS_256, false, true, 0x76,
     "\x1b[H\x1b[38;5;130;48;5;248mX"},
    {"palette_blink_keeps_the_dark_ground", TERM_COLORS_256, false, true, 0x9E,
     "\x1b[H\x1b[38;5;227;48;5;19;5mX"},
    {"palette_bright_background", TERM_COLORS_256, false, false, 0x9E,
     "\x1b[H\x1b[38;5;227;48;5;63mX"},
    {"palette_mono_adapter_wins", TERM_COLORS_256, true, true, 0x76, "\x1b[HX"},
    {"mono_normal", TERM_COLORS_16, true, true, 0x07, "\x1b[HX"},
    {"mono_intense", TERM_COLORS_16, true, true, 0x0F, "\x1b[H\x1b[1mX"},
    {"mono_underline", TERM_COLORS_16, true, true, 0x01, "\x1b[H\x1b[4mX"},
    {"mono_intense_underline_blink", TERM_COLORS_16, true, true, 0x89, "\x1b[H\x1b[1;4;5mX"},
    {"mono_reverse", TERM_COLORS_16, true, true, 0x70, "\x1b[H\x1b[7mX"},
    {"mono_reverse_blink", TERM_COLORS_16, true, true, 0xF0, "\x1b[H\x1b[5;7mX"},
    {"mono_blink_off", TERM_COLORS_16, true, false, 0x87, "\x1b[HX"},
    {"mono_hidden", TERM_COLORS_16, true, true, 0x00, ""},
    {"mono_hidden_intense", TERM_COLORS_16, true, true, 0x88, ""},
    {"no_color_shows_colour_as_mono", TERM_COLORS_NONE, false, true, 0x19, "\x1b[H\x1b[1;4mX"},
    {"no_color_bar", TERM_COLORS_NONE, false, true, 0x70, "\x1b[H\x1b[7mX"},
    {"console_bright_by_bold", TERM_COLORS_16, false, true, 0x1E, "\x1b[H\x1b[33;44;1mX", true},
};

class AttributeLook : public ::testing::TestWithParam<AttrCase> {};

TEST_P(AttributeLook, OneCell) {
  const AttrCase& c = GetParam();
  static TermFrame frame;
  // The frame is static and survives from one parameter to the next, so it is reset here.
  frame = TermFrame{};
  frame.cols = frame.rows = 1;
  frame.cells[0] = {'X', c.attr};
  frame.mono = c.mono;
  frame.blink = c.blink;
  TermDisplayOptions opts = {c.colors, false, TERM_STYLE_DECSCUSR, c.bright_by_bold, false};
  writes.clear();
  term_display_open(&opts, capture, 80, 25);
  term_display_present(&frame);
  // The reset frame has its cursor hidden, which puts the hide sequence in front of the clear.
  EXPECT_EQ(take(), std::string("\x1b[?25l\x1b[0m\x1b[2J") + c.bytes);
}

// Names each test after its row. Test names may hold only letters, digits and underscores, so the
// names in the table must keep to these and be unique.
INSTANTIATE_TEST_SUITE_P(Table, AttributeLook, ::testing::ValuesIn(ATTR_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayOptions, FromEnvironment) {
  struct Case {
    // nullptr leaves the variable unset. An empty NO_COLOR or QV_COLORS counts as not given, and a
    // value that is not recognised, such as QV_COLORS=88 or COLORTERM=yes, passes the choice on to
    // the next variable. "xterm-256colour" gives 16 colours because TERM has to be spelt
    // "256color". TERM=linux also turns synchronized updates off and selects the console's cursor
    // style and bold for bright colours.
    const char *no_color, *qv_colors, *colorterm, *term;
    TermColors colors;
    bool sync;
    TermCursorStyle style;
    bool bright_by_bold;
  };
  const TermColors C16 = TERM_COLORS_16, C256 = TERM_COLORS_256, TRUE24 = TERM_COLORS_TRUE,
                   NONE = TERM_COLORS_NONE;
  const TermCursorStyle DEC = TERM_STYLE_DECSCUSR;
  // Colours: NO_COLOR, then QV_COLORS, then COLORTERM, then TERM.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "xterm-256color", C256, true, DEC, false},
      {nullptr, nullptr, nullptr, "tmux-256color", C256, true, DEC, false},
      {nullptr, nullptr, nullptr, "screen-256color", C256, true, DEC, false},
      {nullptr, nullptr, nullptr, "xterm", C16, true, DEC, false},
      {nullptr, nullptr, nullptr, "xterm-256colour", C16, true, DEC, false},
      {nullptr, nullptr, nullptr, nullptr, C16, true, DEC, false},
      {"1", "256", "truecolor", "xterm-256color", NONE, true, DEC, false},
      {"", "16", "truecolor", "xterm-256color", C16, true, DEC, false},
      {nullptr, "256", "truecolor", "xterm", C256, true, DEC, false},
      {nullptr, "24bit", nullptr, "xterm", TRUE24, true, DEC, false},
      {nullptr, "88", nullptr, "xterm-256color", C256, true, DEC, false},
      {nullptr, "", "24bit", "xterm-256color", TRUE24, true, DEC, false},
      {"", nullptr, "truecolor", "tmux-256color", TRUE24, true, DEC, false},
      {nullptr, nullptr, "24bit", "screen", TRUE24, true, DEC, false},
      {nullptr, nullptr, "yes", "screen-256color", C256, true, DEC, false},
      {nullptr, nullptr, "yes", "linux", C16, false, TERM_STYLE_LINUX, true},
  };
  auto set = [](const char* name, const char* value) {
    if (value) setenv(name, value, 1); else unsetenv(name);
  };
  unsetenv("QV_ALTSCREEN");
  for (const Case& c : cases) {
    set("NO_COLOR", c.no_color);
    set("QV_COLORS", c.qv_colors);
    set("COLORTERM", c.colorterm);
    set("TERM", c.term);
    TermDisplayOptions o = term_display_options_from_env();
    // The rows have no names, so the four variables are spelt out to show which one failed.
    std::string trace = std::string("NO_COLOR=") + (c.no_color ? c.no_color : "-") +
                        " QV_COLORS=" + (c.qv_colors ? c.qv_colors : "-") +
                        " COLORTERM=" + (c.colorterm ? c.colorterm : "-") +
                        " TERM=" + (c.term ? c.term : "-");
    EXPECT_EQ(o.colors, c.colors) << trace;
    EXPECT_EQ(o.sync, c.sync) << trace;
    EXPECT_EQ(o.cursor_style, c.style) << trace;
    EXPECT_EQ(o.bright_by_bold, c.bright_by_bold) << trace;
  }
  unsetenv("QV_COLORS");
}

// The alternate screen everywhere but on the Linux console and a dumb terminal, and
// not when the user says QV_ALTSCREEN=0.
TEST(DisplayOptions, AlternateScreenFromEnvironment) {
  struct Case {
    // An empty QV_ALTSCREEN behaves like an unset one, and 1 does not override the refusal for a
    // linux terminal.
    const char *term, *qv_altscreen;
    bool altscreen;
  };
  const Case cases[] = {
      {"xterm-256color", nullptr, true}, {"tmux-256color", "1", true}, {"screen", "", true},
      {nullptr, nullptr, true},          {"xterm", "0", false},        {"linux", nullptr, false},
      {"linux-16color", "1", false},     {"dumb", nullptr, false},
  };
  for (const Case& c : cases) {
    // Both variables are set or removed for each case, so nothing carries over from the one
    // before.
    if (c.term) setenv("TERM", c.term, 1); else unsetenv("TERM");
    if (c.qv_altscreen) setenv("QV_ALTSCREEN", c.qv_altscreen, 1); else unsetenv("QV_ALTSCREEN");
    EXPECT_EQ(term_display_options_from_env().altscreen, c.altscreen)
        << (c.term ? c.term : "(no TERM)") << " QV_ALTSCREEN="
        << (c.qv_altscreen ? c.qv_altscreen : "(unset)");
  }
  unsetenv("QV_ALTSCREEN");
}

}  // namespace
