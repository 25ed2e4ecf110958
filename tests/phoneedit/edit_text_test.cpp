// Text in the editor: pastes, the symbols below 32 typed as characters, and the bell of a
// refusal, which rings at once and holds up no key.
#include <string>

#include "edit_fixture.h"
#include "phonedir/fonfields.h"
#include "phoneedit/edit.h"
#include "pc/pctime.h"
#include "term/cp437.h"

namespace {

using EditText = EditTest;

// Pastes at the end of entry 1's name ("Puffin Online"); Phone is the next field.
TEST_F(EditText, APasteIsTextUpToTheFieldsRoomAndNeverKeys) {
  struct Case {
    const char* what;
    std::string paste;
    std::string name;
    long tones;
  };
  const int room = fon_field_width(FON_FIELD_NAME) - 13;
  const Case cases[] = {
      {"three lines: one name, no Enter", "X\r\nS\r\nThird", "Puffin OnlineX S Third", 0},
      {"a line end ending the paste adds nothing", " Plus\n", "Puffin Online Plus", 0},
      {"the euro sign dropped with one bell", " 10\xe2\x82\xac", "Puffin Online 10", 1},
      {"200 characters: what fits, one bell", std::string(200, 'z'),
       "Puffin Online" + std::string(static_cast<size_t>(room), 'z'), 1},
      {"Esc and Tab pasted are no keys", "a\x1b\tb", "Puffin Onlinea b", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    long tones = pc_speaker_tones();
    long ticks = pc_tick_reads();
    ASSERT_EQ(run(keys({K_ENTER}) + pasted(c.paste) + keys({K_F10, K_F2, K_ESC})), EDIT_EXIT_OK);
    EXPECT_EQ(field_of(file("qv.fon"), 1, FON_FIELD_NAME), c.name);
    EXPECT_EQ(field_of(file("qv.fon"), 1, FON_FIELD_PHONE), "1-555-314-0168");
    EXPECT_EQ(pc_speaker_tones() - tones, c.tones);
    EXPECT_EQ(pc_tick_reads(), ticks) << "a refusal waited on the clock";
    TearDown();
  }
}

// A paste into a value field, or into the list, does nothing but ring once.
TEST_F(EditText, APasteIntoAValueFieldOrTheListRingsOnce) {
  long tones = pc_speaker_tones();
  Script to_baud = keys({K_ENTER, K_TAB, K_TAB, K_TAB, K_TAB});
  EXPECT_EQ(run(pasted("19200\r\n") + to_baud + pasted("2400\r") + keys({K_F10, K_ESC})),
            EDIT_EXIT_OK);
  EXPECT_EQ(file("qv.fon"), sample("qv.fon"));
  EXPECT_EQ(pc_speaker_tones() - tones, 2);
}

// Every symbol of codes 01h-1Fh and 7Fh typed is a character, never Esc, Tab, Backspace,
// Enter or another key: in the list it is the type-ahead's (no name begins with one: the
// bell), in the form it is refused with the bell, since the directory's texts hold no
// such code; the form stays open and the name as it was.
TEST_F(EditText, SymbolsBelow32AreNoCommandInTheListOrTheForm) {
  std::string symbols;
  for (int code = 1; code <= 0x7F; code = code == 31 ? 0x7F : code + 1)
    symbols += term_cp437_utf8(static_cast<uint8_t>(code));
  long tones = pc_speaker_tones();
  EXPECT_EQ(run(typed_utf8(symbols) + keys({K_ENTER}) + typed_utf8(symbols) + typed("!") +
                keys({K_F10, K_F2, K_ESC})),
            EDIT_EXIT_OK);
  EXPECT_EQ(field_of(file("qv.fon"), 1, FON_FIELD_NAME), "Puffin Online!");
  EXPECT_EQ(pc_speaker_tones() - tones, 64);
}

}  // namespace
