// Start-up of the machine a program runs on: the adapter named by QV_VIDEO.
#include <gtest/gtest.h>

#include <cstdlib>

#include "pc/pc.h"
#include "pc/pcbios.h"
#include "pc/pcview.h"

namespace {

TEST(PcStartFromEnvironment, QvVideoNamesTheAdapterInAnyCase) {
  struct Case {
    const char* value;  // nullptr = unset
    int kind;
    int result;
  };
  const Case cases[] = {
      {nullptr, PC_VGA, 0}, {"", PC_VGA, 0},      {"mono", PC_MDA, 0}, {"CGA", PC_CGA, 0},
      {"Ega", PC_EGA, 0},   {"vga", PC_VGA, 0},   {"herc", PC_VGA, -1}, {"cga ", PC_VGA, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    if (c.value) {
      setenv("QV_VIDEO", c.value, 1);
    } else {
      unsetenv("QV_VIDEO");
    }
    EXPECT_EQ(pc_start(), c.result);
    EXPECT_EQ(pc_adapter(), c.kind);
    EXPECT_EQ(pc_bios_get_mode(), c.kind == PC_MDA ? 7 : 3);
    EXPECT_EQ(pc_view().rows, 25);
  }
  unsetenv("QV_VIDEO");
  pc_reset(PC_VGA, 3);  // back to scripted keys and the manual clock
}

}  // namespace
