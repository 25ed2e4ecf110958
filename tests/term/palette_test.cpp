// The PC's colours on the 256-colour palette: each the nearest entry of 16-255 to its
// VGA value, checked against every other entry by the same distance.
#include <gtest/gtest.h>

#include "term/palette.h"

namespace {

int distance(const uint8_t a[3], const uint8_t b[3]) {
  int sum = 0;
  for (int k = 0; k < 3; k++) sum += (a[k] - b[k]) * (a[k] - b[k]);
  return sum;
}

TEST(Palette, EachPcColourIsItsNearestEntry) {
  // black, blue, green, cyan, red, magenta, brown, light grey, then the bright eight
  const uint8_t expected[16] = {16, 19, 34, 37, 124, 127, 130, 248,
                                240, 63, 83, 87, 203, 207, 227, 231};
  for (int pc = 0; pc < 16; pc++) {
    SCOPED_TRACE("PC colour " + std::to_string(pc));
    uint8_t entry = term_palette_256(pc);
    EXPECT_EQ(entry, expected[pc]);
    uint8_t rgb[3];
    term_palette_rgb(entry, rgb);
    int best = distance(rgb, TERM_VGA_RGB[pc]);
    for (int other = 16; other < 256; other++) {
      term_palette_rgb(other, rgb);
      EXPECT_GE(distance(rgb, TERM_VGA_RGB[pc]), best) << "entry " << other << " is nearer";
    }
  }
}

// The cube and the ramp as terminals define them, at their corners and joins.
TEST(Palette, EntriesOfTheCubeAndTheGreyRamp) {
  struct Case {
    int entry;
    uint8_t r, g, b;
  };
  const Case cases[] = {{16, 0, 0, 0},        {21, 0, 0, 255},      {130, 175, 95, 0},
                        {196, 255, 0, 0},     {231, 255, 255, 255}, {232, 8, 8, 8},
                        {248, 168, 168, 168}, {255, 238, 238, 238}};
  for (const Case& c : cases) {
    uint8_t rgb[3];
    term_palette_rgb(c.entry, rgb);
    EXPECT_EQ(rgb[0], c.r) << c.entry;
    EXPECT_EQ(rgb[1], c.g) << c.entry;
    EXPECT_EQ(rgb[2], c.b) << c.entry;
  }
}

// A line-oriented program's coloured text: PC colour n as the terminal's own colour,
// whose order differs (red-green-blue against the PC's blue-green-red).
TEST(Palette, TextColourIsTheTerminalsOwnColourOfThePcColour) {
  const struct {
    int pc;
    const char* escape;
  } cases[] = {{0, "\x1b[30m"}, {1, "\x1b[34m"}, {2, "\x1b[32m"}, {3, "\x1b[36m"},
               {4, "\x1b[31m"}, {5, "\x1b[35m"}, {6, "\x1b[33m"}, {7, "\x1b[37m"},
               {11, "\x1b[36m"}};  // a bright colour as its dark one
  for (const auto& c : cases) EXPECT_STREQ(term_palette_text_colour(c.pc), c.escape) << "PC colour " << c.pc;
}

}  // namespace
