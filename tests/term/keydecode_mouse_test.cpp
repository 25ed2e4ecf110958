// Mouse reports through the key decoder: the three encodings, every kind of report, the
// edges of the coordinates, reports split across reads and mixed with keys.
#include "term/keydecode.h"
#include "term/keymap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// What came out, in order: key words as "k:4800", mouse reports as
// "<action> b<button> m<mods> <col>,<row>".
std::string describe(const TermMouse& m) {
  static const char* const ACTIONS[] = {"press", "release", "drag", "move",
                                        "wheel-up", "wheel-down", "wheel-left", "wheel-right"};
  char text[64];
  snprintf(text, sizeof text, "%s b%d m%d %d,%d", ACTIONS[m.action], m.button, m.mods, m.col,
           m.row);
  return text;
}

// Feeds the parts one after another with no wait running out between them (a report
// split across reads), then lets the wait run out once at the end.
std::vector<std::string> decode(const std::vector<std::string>& parts, int flags = TERM_KEYDEC_MOUSE) {
  TermKeyDecoder d;
  term_keydec_init(&d, flags);
  std::vector<std::string> out;
  auto take = [&](int k) {
    char text[16];
    if (k == TERM_KEY_MOUSE) {
      out.push_back(describe(term_keydec_mouse(&d)));
    } else if (k != TERM_KEY_NONE) {
      snprintf(text, sizeof text, "k:%04X", k);
      out.push_back(text);
    }
  };
  for (const std::string& part : parts)
    for (unsigned char b : part) take(term_keydec_feed(&d, b));
  if (term_keydec_waiting(&d)) take(term_keydec_timeout(&d));
  EXPECT_FALSE(term_keydec_waiting(&d));
  return out;
}

std::string x10(int b, int x, int y) {
  return std::string("\x1b[M") + char(b) + char(x) + char(y);
}

struct Case {
  const char* what;
  std::string bytes;
  std::vector<std::string> want;
};

const std::vector<Case> REPORTS = {
    // SGR: CSI < b ; x ; y M, release with m; cells counted from 1.
    {"sgr left press at the first cell", "\x1b[<0;1;1M", {"press b0 m0 0,0"}},
    {"sgr left release", "\x1b[<0;10;5m", {"release b0 m0 9,4"}},
    {"sgr middle and right", "\x1b[<1;2;3M\x1b[<2;80;25M\x1b[<2;80;25m",
     {"press b1 m0 1,2", "press b2 m0 79,24", "release b2 m0 79,24"}},
    {"sgr drag with the left button", "\x1b[<32;11;6M", {"drag b0 m0 10,5"}},
    {"sgr move with no button", "\x1b[<35;11;6M", {"move b-1 m0 10,5"}},
    {"sgr wheel", "\x1b[<64;5;5M\x1b[<65;5;5M\x1b[<66;5;5M\x1b[<67;5;5M",
     {"wheel-up b-1 m0 4,4", "wheel-down b-1 m0 4,4", "wheel-left b-1 m0 4,4",
      "wheel-right b-1 m0 4,4"}},
    {"sgr wheel release is nothing", "\x1b[<64;5;5m", {}},
    {"sgr modifiers", "\x1b[<4;1;1M\x1b[<8;1;1M\x1b[<16;1;1M\x1b[<92;1;1M",
     {"press b0 m1 0,0", "press b0 m2 0,0", "press b0 m4 0,0", "wheel-up b-1 m7 0,0"}},
    {"sgr extra buttons", "\x1b[<128;1;1M\x1b[<131;1;1m", {"press b3 m0 0,0", "release b6 m0 0,0"}},
    {"sgr far cells", "\x1b[<0;223;224M\x1b[<0;2000;1000M", {"press b0 m0 222,223", "press b0 m0 1999,999"}},
    // X10/normal: CSI M and three bytes of 32 + value; a release does not say which button.
    {"x10 press at the first cell", x10(32, 33, 33), {"press b0 m0 0,0"}},
    {"x10 right press at 80, 25", x10(34, 32 + 80, 32 + 25), {"press b2 m0 79,24"}},
    {"x10 release", x10(35, 40, 40), {"release b-1 m0 7,7"}},
    {"x10 drag and wheel", x10(64, 40, 40) + x10(96, 40, 40) + x10(97, 40, 40),
     {"drag b0 m0 7,7", "wheel-up b-1 m0 7,7", "wheel-down b-1 m0 7,7"}},
    {"x10 ctrl and shift", x10(32 + 16 + 4, 40, 40), {"press b0 m5 7,7"}},
    {"x10 cell 223 is byte 255", x10(32, 255, 255), {"press b0 m0 222,222"}},
    {"x10 cell 224 and beyond wrap round", x10(32, 0, 1) + x10(32, 32, 27),
     {"press b0 m0 223,224", "press b0 m0 255,250"}},
    // urxvt: CSI b ; x ; y M with 32 added to b.
    {"urxvt press, release, drag", "\x1b[32;1;1M\x1b[35;80;25M\x1b[64;300;2M",
     {"press b0 m0 0,0", "release b-1 m0 79,24", "drag b0 m0 299,1"}},
    {"urxvt wheel with alt", "\x1b[105;3;4M", {"wheel-down b-1 m2 2,3"}},
};

TEST(KeyDecodeMouse, EveryEncodingAndKindOfReport) {
  for (const Case& c : REPORTS) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decode({c.bytes}), c.want);
  }
}

// Without TERM_KEYDEC_MOUSE every report is dropped whole, as it always was.
TEST(KeyDecodeMouse, DroppedWithoutTheFlag) {
  for (const Case& c : REPORTS) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decode({c.bytes + "x"}, 0), std::vector<std::string>{"k:2D78"});
  }
}

TEST(KeyDecodeMouse, BrokenReportsAreDroppedAndTheNextKeyComesThrough) {
  const Case cases[] = {
      {"two numbers", "\x1b[<0;5Mx", {"k:2D78"}},
      {"four numbers", "\x1b[<0;5;5;5Mx", {"k:2D78"}},
      {"empty number", "\x1b[<0;;5Mx", {"k:2D78"}},
      {"cell 0", "\x1b[<0;0;5Mx", {"k:2D78"}},
      {"wheel and extra bits together", "\x1b[<192;5;5Mx", {"k:2D78"}},
      {"urxvt button below 32", "\x1b[2;5;5Mx", {"k:2D78"}},
      {"urxvt has no release form", "\x1b[32;5;5mx", {"k:2D78"}},
      {"x10 button byte below 32", x10(10, 40, 40) + "x", {"k:2D78"}},
      {"cut by a new sequence", "\x1b[<0;5\x1b[A", {"k:4800"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decode({c.bytes}), c.want);
  }
}

TEST(KeyDecodeMouse, ReportSplitAtEveryByte) {
  for (const std::string& report : {std::string("\x1b[<32;120;45M"), x10(35, 0, 200),
                                    std::string("\x1b[35;7;9M")}) {
    std::vector<std::string> whole = decode({report});
    ASSERT_EQ(whole.size(), 1u);
    for (size_t cut = 1; cut < report.size(); ++cut) {
      SCOPED_TRACE(cut);
      EXPECT_EQ(decode({report.substr(0, cut), report.substr(cut)}), whole);
    }
  }
}

TEST(KeyDecodeMouse, ReportsMixedWithKeys) {
  EXPECT_EQ(decode({"a\x1b[<0;5;6Mb", x10(32, 33, 34) + "\x1b[A\x1b[<0;5;6m\r"}),
            (std::vector<std::string>{"k:1E61", "press b0 m0 4,5", "k:3062", "press b0 m0 0,1",
                                      "k:4800", "release b0 m0 4,5", "k:1C0D"}));
  // An X10 report takes exactly its three bytes, whatever they are.
  EXPECT_EQ(decode({x10(32, 0x1b, '['), "q"}),
            (std::vector<std::string>{"press b0 m0 250,58", "k:1071"}));
  // From a pipe, as from a terminal.
  EXPECT_EQ(decode({"\x1b[<2;3;4M\n"}, TERM_KEYDEC_MOUSE | TERM_KEYDEC_LF_IS_ENTER |
                                           TERM_KEYDEC_ESC_ALONE),
            (std::vector<std::string>{"press b2 m0 2,3", "k:1C0D"}));
}

}  // namespace
