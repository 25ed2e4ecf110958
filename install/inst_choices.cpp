/*
 * Builds the list of values a setting accepts and matches a given word against it. inst_choices
 * fills the caller's array through put, which takes the written form from cfg_format_value, the
 * same formatter the file writer uses. inst_choice_of and inst_choices_text then work on that
 * array and its count. Matching and the dropping of repeated labels both go through
 * inst_choice_fold, so they agree on which texts are equal.
 */
#include "install/inst_choices.h"

#include <cstdio>
#include <cstring>

#include "install/cfg_change.h"
#include "install/cfg_settings.h"
#include "install/cfg_token.h"
#include "install/cfg_values.h"
#include "install/inst_values.h"

namespace {

struct Noun {
  int16_t code;
  const char* noun;
};

constexpr Noun NOUNS[] = {
    {CFG_PORT, "a COM port"},
    {CFG_BAUD, "a speed"},
    {CFG_PARITY, "a parity"},
    {CFG_DATA, "a number of data bits"},
    {CFG_STOP, "a number of stop bits"},
    {CFG_PREFIX, "a dial prefix number"},
    {CFG_PROTOCOL, "a protocol"},
    {CFG_VIDEOTYPE, "a video type"},
    {CFG_VIDEOHEIGHT, "a video height"},
    {CFG_SCROLLBAR, "an on/off value"},
    {CFG_MOUSETYPE, "a mouse type"},
    {CFG_MOUSEPORT, "a mouse port"},
    {CFG_MOUSEACC, "an on/off value"},
};

// The item's text without the blanks that pad it to the menu's width.
void trimmed(const char* text, char* out) {
  while (*text == ' ') ++text;
  std::snprintf(out, INST_CHOICE_TEXT, "%s", text);
  for (size_t n = std::strlen(out); n > 0 && out[n - 1] == ' '; --n) out[n - 1] = '\0';
}

void put(InstChoice* c, int16_t code, int16_t value, const char* label) {
  // The value is tried in a copy, so listing choices leaves the live settings as they are.
  Settings s = settings;
  s.*cfg_single_field(code) = value;
  c->value = value;
  cfg_format_value(code, &s, c->form, sizeof c->form);
  char a[INST_CHOICE_TEXT], b[INST_CHOICE_TEXT];
  trimmed(label ? label : "", c->label);
  inst_choice_fold(c->label, a, sizeof a);
  inst_choice_fold(c->form, b, sizeof b);
  // A baud value of 96 has the form "9600"; a menu text of " 9600 " folds to the same, so the
  // label is emptied and a list does not show the value twice.
  if (std::strcmp(a, b) == 0) c->label[0] = '\0';
}

}  // namespace

void inst_choice_fold(const char* text, char* out, size_t size) {
  size_t n = 0;
  for (const char* c = text; *c && n + 1 < size; ++c) {
    if (cfg_char_index(*c, CFG_WHITE) >= 0) continue;
    out[n++] = *c >= 'A' && *c <= 'Z' ? static_cast<char>(*c + 32) : *c;
  }
  out[n] = '\0';
  // Runs after the blanks are gone, so quotes with blanks outside them still count as a pair. A
  // lone quote stays, and "" folds to an empty text.
  if (n >= 2 && out[0] == '"' && out[n - 1] == '"') {
    std::memmove(out, out + 1, n - 2);
    out[n - 2] = '\0';
  }
}


int inst_choices(int16_t code, InstChoice* out) {
  if (code == CFG_SCROLLBAR || code == CFG_MOUSEACC) {
    put(&out[0], code, 1, nullptr);
    put(&out[1], code, 0, nullptr);
    return 2;
  }
  const MenuItem* items = inst_value_items(code);
  int n = 0;
  // The limit is on n, the choices stored, so skipped items use up no room in out.
  for (int i = 0; items && items[i].text && n < INST_CHOICES_MAX; ++i) {
    int16_t value = inst_item_setting(code, items[i].value);
    if (value < 0) continue;  // an item that stores nothing (the mouse port's None)
    put(&out[n++], code, value, code == CFG_PREFIX ? nullptr : items[i].text);
  }
  return n;
}

const char* inst_choice_noun(int16_t code) {
  for (const Noun& n : NOUNS) {
    if (n.code == code) return n.noun;
  }
  return "a value";
}

const InstChoice* inst_choice_of(const char* word, const InstChoice* choices, int count) {
  char given[2 * CFG_TOKEN_SIZE], form[INST_CHOICE_TEXT], label[INST_CHOICE_TEXT];
  inst_choice_fold(word, given, sizeof given);
  for (int i = 0; i < count; ++i) {
    inst_choice_fold(choices[i].form, form, sizeof form);
    inst_choice_fold(choices[i].label, label, sizeof label);
    // Without the test of label[0], an empty word would match the first choice that has no label.
    if (std::strcmp(given, form) == 0 || (label[0] && std::strcmp(given, label) == 0)) {
      return &choices[i];
    }
  }
  return nullptr;
}

void inst_choices_text(const InstChoice* choices, int count, char* out, size_t size) {
  size_t n = 0;
  out[0] = '\0';
  for (int i = 0; i < count && n < size; ++i) {
    const InstChoice& c = choices[i];
    int w = c.label[0] ? std::snprintf(out + n, size - n, "%s%s (%s)", i ? ", " : "", c.form, c.label)
                       : std::snprintf(out + n, size - n, "%s%s", i ? ", " : "", c.form);
    if (w < 0) break;
    // snprintf returns the full length even when it cuts the text, so n can reach size or pass it;
    // the loop then ends before size - n could wrap. The cut list is still terminated.
    n += static_cast<size_t>(w);
  }
}
