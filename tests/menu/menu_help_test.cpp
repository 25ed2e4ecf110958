// Help lines made from the rows of a key table.
#include "menu/menu_help.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string line_of(const MenuKeyHelp* rows, int count, size_t size) {
  char out[64];
  std::memset(out, '#', sizeof out);
  out[0] = '\0';
  for (int i = 0; i < count; ++i) menu_help_add(out, size, rows[i]);
  // Nothing is written past size bytes.
  for (size_t i = size; i < sizeof out; ++i) EXPECT_EQ(out[i], '#') << "byte " << i;
  return out;
}

TEST(MenuHelp, PartsJoinWithTwoBlanksRowsWithoutANameStayOutALongLineIsCut) {
  const MenuKeyHelp rows[] = {{"F2", "save"}, {nullptr, nullptr}, {"Esc", "leave"}};
  EXPECT_EQ(line_of(rows, 3, 64), " F2 save  Esc leave");
  EXPECT_EQ(line_of(rows + 1, 1, 64), "");
  // Room for " F2 save  Es" and the terminator: the line is cut, and stays terminated.
  EXPECT_EQ(line_of(rows, 3, 13), " F2 save  Es");
  EXPECT_EQ(line_of(rows, 3, 1), "");
}

}  // namespace
