// The status line's help: the keys of the screen it stands under, made from that
// screen's table of keys, the list's and the form's.
#include "edit_fixture.h"
#include "phoneedit/edit.h"

namespace {

using EditHelp = EditTest;

const char LIST_HELP[] =
    " F1 help  Enter edit  Ins add  Del clear  / find  F4 sort  F2 save  Esc leave";
const char FORM_HELP[] =
    " Tab/\x18\x19 field  Enter next/choose  Ins insert/overwrite  F10 accept  Esc cancel";

TEST_F(EditHelp, TheStatusLineNamesTheKeysOfTheListAndOfTheForm) {
  // The list, the form of entry 1 (Enter), the list again (Esc), leaving (Esc).
  EXPECT_EQ(run(keys({K_ENTER, K_ESC, K_ESC})), EDIT_EXIT_OK);
  ASSERT_GE(at_read.size(), 3u);
  EXPECT_EQ(at_read[0].rows[24], LIST_HELP);
  EXPECT_EQ(at_read[1].rows[24], FORM_HELP);
  EXPECT_EQ(at_read[2].rows[24], LIST_HELP);
}

}  // namespace
