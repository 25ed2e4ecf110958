// Keyboard script, presentation hook, speaker, tick clock and the plain console.
#include <gtest/gtest.h>

#include <string>

#include "pc/pc.h"
#include "pc/pccon.h"
#include "pc/pckbd.h"
#include "pc/pctime.h"
#include "pc/pcview.h"

namespace {

// Each test runs on a machine reset by SetUp, with hooks that count presentations and log speaker
// changes. Scripted input, manual ticks and console text go in through the pc_ calls, and the
// results come back as return values, hook counts or cells of video memory. The counters are
// globals shared by the tests, so SetUp clears them, and TearDown takes the hooks out again.
// Reading a key, an input event or the tick count also presents the screen, so the expected
// numbers of presentations equal the numbers of reads.
int presents = 0;
void count_present() { ++presents; }

unsigned speaker_log[8];
int speaker_calls = 0;
void log_speaker(unsigned hz) {
  // Calls beyond the eighth are counted but not stored, so the log cannot overflow.
  if (speaker_calls < 8) speaker_log[speaker_calls] = hz;
  ++speaker_calls;
}

class PcServices : public testing::Test {
 protected:
  void SetUp() override {
    pc_reset(PC_VGA, 3);
    presents = 0;
    speaker_calls = 0;
    pc_present_hook = count_present;
    pc_speaker_hook = log_speaker;
  }
  void TearDown() override {
    pc_present_hook = nullptr;
    pc_speaker_hook = nullptr;
  }
};

// Trailing blanks are cut, so written spaces at the end of a row cannot be told from an empty
// rest. The caller must pass cols when the mode is not 80 wide, as it also sets where the row
// starts.
std::string row_text(int row, int cols = 80) {
  std::string s;
  const uint16_t* cells = pc_view().cells + row * cols;
  for (int i = 0; i < cols; ++i) s += static_cast<char>(cells[i] & 0xFF);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST_F(PcServices, ScriptedKeysComeInOrderThenEndOfInput) {
  const int keys[] = {0x1C0D, 0x011B, 0x4800};
  ASSERT_EQ(pc_push_keys(keys, 3), 0);
  EXPECT_EQ(pc_keys_pending(), 3);
  EXPECT_EQ(pc_bios_read_key(), 0x1C0D);
  EXPECT_EQ(pc_bios_read_key(), 0x011B);
  EXPECT_EQ(pc_bios_read_key(), 0x4800);
  EXPECT_EQ(pc_bios_read_key(), -1);
  // The end of input is lasting: a second read past it gives -1 again. Three keys and these two
  // reads make the five presentations.
  EXPECT_EQ(pc_bios_read_key(), -1);
  EXPECT_EQ(presents, 5) << "every key read shows the screen first";
}

// Keys, mouse reports and pauses in one script: a read with a time limit gets all of
// them, the key read only the keys, and a read without a limit passes pauses over.
TEST_F(PcServices, ScriptedMouseReportsAndPauses) {
  const TermMouse click = {TERM_MOUSE_PRESS, TERM_MOUSE_LEFT, 0, 12, 7};
  // A failed ASSERT inside the lambda leaves only the lambda, and the test goes on after the call.
  auto script = [&] {
    ASSERT_EQ(pc_push_key(0x1E61), 0);
    ASSERT_EQ(pc_push_mouse(click), 0);
    ASSERT_EQ(pc_push_pause(), 0);
    ASSERT_EQ(pc_push_key(0x3062), 0);
  };
  script();
  TermMouse m = {};
  EXPECT_EQ(pc_read_input(100, &m), 0x1E61);
  EXPECT_EQ(pc_read_input(100, &m), PC_INPUT_MOUSE);
  EXPECT_EQ(m.col, 12);
  EXPECT_EQ(m.row, 7);
  // The scripted pause is what ends this read, standing for a time limit that ran out.
  EXPECT_EQ(pc_read_input(100, &m), PC_INPUT_TIMEOUT);
  EXPECT_EQ(pc_read_input(100, &m), 0x3062);
  EXPECT_EQ(pc_read_input(100, &m), -1);
  EXPECT_EQ(presents, 5) << "every read shows the screen first";

  script();
  EXPECT_EQ(pc_bios_read_key(), 0x1E61);
  // Reaching the second key drops the mouse report and the pause before it, so the next script
  // starts on an empty queue.
  EXPECT_EQ(pc_bios_read_key(), 0x3062);
  script();
  EXPECT_EQ(pc_read_input(-1, &m), 0x1E61);
  EXPECT_EQ(pc_read_input(-1, &m), PC_INPUT_MOUSE);
  EXPECT_EQ(pc_read_input(-1, &m), 0x3062);
  EXPECT_EQ(pc_keys_pending(), 0);
}

TEST_F(PcServices, KeyQueueRefusesKeysWhenFullAndResetEmptiesIt) {
  // Pushes until the first refusal; the loop ends only because the queue has a fixed size.
  int pushed = 0;
  while (pc_push_key(0x3920) == 0) ++pushed;
  EXPECT_EQ(pushed, 1024);
  EXPECT_EQ(pc_keys_pending(), 1024);
  pc_reset(PC_VGA, 3);
  EXPECT_EQ(pc_keys_pending(), 0);
  EXPECT_EQ(pc_bios_read_key(), -1);
  EXPECT_EQ(pc_present_hook, count_present) << "reset keeps the display's hook";
}

TEST_F(PcServices, ManualClockStepsPerReadAndWrapsAtMidnight) {
  // The first read returns the start value, and each read then moves the clock on by the step.
  pc_clock_manual(PC_TICKS_PER_DAY - 2, 1);
  EXPECT_EQ(pc_bios_ticks(), PC_TICKS_PER_DAY - 2);
  EXPECT_EQ(pc_bios_ticks(), PC_TICKS_PER_DAY - 1);
  EXPECT_EQ(pc_bios_ticks(), 0);
  pc_clock_advance(100);
  // The read that gave 0 left the clock at 1, and the advance of 100 makes 101.
  EXPECT_EQ(pc_bios_ticks(), 101);
  pc_clock_manual(50, 0);
  EXPECT_EQ(pc_bios_ticks(), 50);
  EXPECT_EQ(pc_bios_ticks(), 50);
  // Switching the clock does not reset the count: three reads, then one, then two.
  EXPECT_EQ(pc_tick_reads(), 6);
  EXPECT_EQ(presents, 6) << "a tick poll is a pause: it shows the screen";
}

TEST_F(PcServices, SystemClockCountsFromMidnight) {
  pc_clock_system();
  int32_t a = pc_bios_ticks();
  int32_t b = pc_bios_ticks();
  EXPECT_GE(a, 0);
  EXPECT_LT(a, PC_TICKS_PER_DAY);
  // Midnight may fall between the two reads. Then b is smaller than a, but only a few ticks past
  // 0.
  EXPECT_TRUE(b >= a || b < 10) << "the count only moves on, or wraps at midnight";
}

TEST_F(PcServices, SpeakerReportsEachChange) {
  pc_sound(1000);
  EXPECT_EQ(pc_speaker_hz(), 1000u);
  pc_nosound();
  EXPECT_EQ(pc_speaker_hz(), 0u);
  // Only the start of a tone counts here, while the hook hears both the start and the silence.
  EXPECT_EQ(pc_speaker_tones(), 1);
  ASSERT_EQ(speaker_calls, 2);
  EXPECT_EQ(speaker_log[0], 1000u);
  EXPECT_EQ(speaker_log[1], 0u);
}

TEST_F(PcServices, ConsoleMessageLandsInVideoMemoryAtTheCursor) {
  // An old cell that the clear and the message must replace, attribute included.
  pc_vram_color[0] = 0x1F58;
  pc_con_set_attr(7);
  pc_con_clear();
  pc_con_write("Reading configuration file ... ");
  EXPECT_EQ(row_text(0), "Reading configuration file ...");
  EXPECT_EQ(pc_vram_color[0], 0x0752);
  PcView v = pc_view();
  // The message has 31 characters with its final blank, which row_text cuts but the cursor still
  // counts.
  EXPECT_EQ(v.cursor_col, 31);
  EXPECT_EQ(v.cursor_row, 0);
}

TEST_F(PcServices, ConsoleTeletypeRules) {
  pc_con_set_attr(0x1E);
  pc_con_clear();
  EXPECT_EQ(pc_vram_color[80 * 24 + 79], 0x1E20) << "clear uses the text attribute";
  // BS steps back onto 'c' and X replaces it, CR returns to column 0 where Z replaces 'a', and LF
  // keeps column 1, so q lands there on row 1.
  pc_con_write("abc\bX\rZ\nq");
  EXPECT_EQ(row_text(0), "ZbX");
  EXPECT_EQ(row_text(1), " q") << "LF only moves down";
  EXPECT_EQ(pc_view().cursor_col, 2);
  // From column 2 the first two BS reach column 0 and the third has no effect; Y then fills the
  // blank before q.
  pc_con_write("\b\b\bY");
  EXPECT_EQ(row_text(1), "Yq") << "BS stops at column 0 and erases nothing";

  pc_con_write("\a");
  EXPECT_EQ(pc_speaker_tones(), 1);
  EXPECT_EQ(row_text(1), "Yq") << "BEL writes no glyph";
}

TEST_F(PcServices, ConsoleWrapsAtTheLastColumnAndScrollsAtTheBottom) {
  pc_con_set_attr(7);
  pc_con_clear();
  pc_con_write("top\n\r");
  // The cursor is on row 1 already, so 23 of these 24 line feeds reach row 24 and the last one
  // scrolls.
  for (int row = 1; row < 25; ++row) pc_con_write("\n");
  EXPECT_EQ(row_text(0), "") << "one scroll moved 'top' off the screen";
  EXPECT_EQ(pc_view().cursor_row, 24);

  pc_con_clear();
  // Exactly 80 characters fill the row, and the cursor wraps at once, without waiting for an 81st.
  pc_con_write(std::string(80, 'w').c_str());
  EXPECT_EQ(pc_view().cursor_row, 1);
  EXPECT_EQ(pc_view().cursor_col, 0);
  pc_con_write("\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n");
  // Written from the bottom row: the 80th character wraps and scrolls, which lifts the full row to
  // 23 and leaves five characters on row 24.
  pc_con_write(std::string(85, 'e').c_str());
  EXPECT_EQ(row_text(23), std::string(80, 'e'));
  EXPECT_EQ(row_text(24), "eeeee");
  EXPECT_EQ(row_text(0), "") << "the wrap at the bottom scrolled the w row away";
  EXPECT_EQ(pc_vram_color[80 * 24 + 79], 0x0720) << "new bottom row blank in the attribute";
}

TEST_F(PcServices, ConsoleUsesTheMonochromeSegmentOnAMonochromeAdapter) {
  pc_reset(PC_MDA, -1);
  pc_con_clear();
  pc_con_write("M");
  EXPECT_EQ(pc_vram_mono[0], 0x074D);
  // The colour segment must stay blank, so the text went to one segment only.
  EXPECT_EQ(pc_vram_color[0], 0x0720);
}

}  // namespace
