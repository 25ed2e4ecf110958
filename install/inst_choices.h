#pragma once
// The values a setting of one value takes from a script: each value its value menu
// offers, in the form the file holds it and under the menu's own label, so that
// --set takes "Ymodem-G" as well as "G", and a refusal can list what would be taken.
// The table is the one a list of completions can print.
#include <cstddef>
#include <cstdint>

constexpr int INST_CHOICES_MAX = 16;
constexpr int INST_CHOICE_TEXT = 24;

struct InstChoice {
  int16_t value;                  // the setting's value
  char form[INST_CHOICE_TEXT];    // as a save writes it: "9600", "G", "MSMouse", "On"
  char label[INST_CHOICE_TEXT];   // the menu's label, blanks around it dropped
                                  // ("Ymodem-G"); "" when it is the form itself
};

// The choices of the setting of `code` into out (INST_CHOICES_MAX), in menu order:
// the items of its value menu (the dial prefix numbers without their texts, which are
// the user's), or On and Off for an on/off setting. Their count; 0 for a setting
// without choices (a colour list, a text key).
int inst_choices(int16_t code, InstChoice* out);

// What a value of the setting is, with its article: "a speed", "a COM port".
const char* inst_choice_noun(int16_t code);

// The text as the comparisons of values see it, into out (size bytes): blanks left
// out, letters in lower case, and a pair of double quotes around it taken off.
void inst_choice_fold(const char* text, char* out, size_t size);

// The choice that `word` names: its form or its label, letter case and blanks aside,
// in double quotes or not; null when none does.
const InstChoice* inst_choice_of(const char* word, const InstChoice* choices, int count);

// The choices as a list for a message: "N (None), O (Odd), E (Even)".
void inst_choices_text(const InstChoice* choices, int count, char* out, size_t size);
