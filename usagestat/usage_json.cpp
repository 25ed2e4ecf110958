// The JSON writer, and the report's figures in it: the four times, the rows and total
// line of the transfer table, the rows and total line of the BBS table, each number
// the value the text report prints for it.
#include "usagestat/usage_json.h"

#include <cstring>
#include <string>

#include "term/cp437.h"
#include "usagestat/usage_impl.h"

namespace {

// The writer's output goes through a buffer of its own, written out when full and at
// the text's end: a list of periods may hold every day of many years, and a write to
// the stream for each piece of each member would cost more than the rest.
// Bytes to where the text goes: its stream, or its string.
void write_out(UsageJson* j, const char* p, size_t n) {
  if (j->out != nullptr) {
    fwrite(p, 1, n, j->out);
  } else {
    j->text->append(p, n);
  }
}

void flush(UsageJson* j) {
  write_out(j, j->buf, j->used);
  j->used = 0;
}

void put_bytes(UsageJson* j, const char* p, size_t n) {
  if (j->used + n > sizeof j->buf) {
    flush(j);
    if (n > sizeof j->buf) return write_out(j, p, n);
  }
  memcpy(j->buf + j->used, p, n);
  j->used += n;
}

void put_text(UsageJson* j, const char* s) { put_bytes(j, s, strlen(s)); }

void put_char(UsageJson* j, char c) { put_bytes(j, &c, 1); }

bool needs_escape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

// The string with '"', '\\' and the control characters escaped; the text between
// them a piece at a time.
void put_escaped(UsageJson* j, const char* s) {
  put_char(j, '"');
  for (;;) {
    size_t plain = 0;
    while (s[plain] != '\0' && !needs_escape(static_cast<unsigned char>(s[plain]))) plain++;
    put_bytes(j, s, plain);
    s += plain;
    if (*s == '\0') break;
    auto c = static_cast<unsigned char>(*s++);
    switch (c) {
      case '"': put_text(j, "\\\""); break;
      case '\\': put_text(j, "\\\\"); break;
      case '\b': put_text(j, "\\b"); break;
      case '\f': put_text(j, "\\f"); break;
      case '\n': put_text(j, "\\n"); break;
      case '\r': put_text(j, "\\r"); break;
      case '\t': put_text(j, "\\t"); break;
      default: {
        char code[8];
        snprintf(code, sizeof code, "\\u%04x", c);
        put_text(j, code);
      }
    }
  }
  put_char(j, '"');
}

void indent(UsageJson* j) {
  static const char SPACES[2 * USAGE_JSON_DEPTH + 1] = "                ";
  put_bytes(j, SPACES, 2 * static_cast<size_t>(j->depth));
}

// What comes before a value: the separator from the one before it, the indentation
// and the key.
void begin_value(UsageJson* j, const char* key) {
  if (j->depth > 0) {
    put_text(j, j->has_members[j->depth - 1] ? ",\n" : "\n");
    j->has_members[j->depth - 1] = true;
    indent(j);
  }
  if (key != nullptr) {
    put_escaped(j, key);
    put_text(j, ": ");
  }
}

// A BBS name of code page 437 as UTF-8.
std::string utf8_name(const char* cp437) {
  std::string text;
  // The text grows by a string per character, since one byte of the name can take several in
  // UTF-8.
  for (const char* p = cp437; *p != '\0'; p++) text += term_cp437_utf8(static_cast<uint8_t>(*p));
  return text;
}

// A label of the transfer table without its padding.
std::string trimmed(const char* label) {
  std::string s = label;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Without transfer time the array is still written, but empty, and transfer_totals is null instead
// of an object, so both keys are present in every report.
void put_transfers(UsageJson* j) {
  bool table = usage_has_transfer_table();
  UsageProtocolFigures total = {0, 0, 0, 0};
  usage_json_open(j, "transfers", '[');
  for (const UsageProtocolRow& row : USAGE_PROTOCOL_ROW) {
    UsageProtocolFigures f;
    if (!table || !usage_protocol_figures(row.code, &f)) continue;
    usage_json_open(j, nullptr, '{');
    usage_json_string(j, "protocol", trimmed(row.label).c_str());
    usage_json_string(j, "code", std::string(1, row.code).c_str());
    usage_json_int(j, "received", f.received);
    usage_json_int(j, "received_kbytes", f.received_kbytes);
    usage_json_int(j, "sent", f.sent);
    usage_json_int(j, "sent_kbytes", f.sent_kbytes);
    usage_json_close(j);
    // The sums wrap at 32 bits. Rows passed over above have four zero figures, so leaving them out
    // does not change the totals.
    usage_add32(&total.received, f.received);
    usage_add32(&total.received_kbytes, f.received_kbytes);
    usage_add32(&total.sent, f.sent);
    usage_add32(&total.sent_kbytes, f.sent_kbytes);
  }
  usage_json_close(j);
  if (!table) {
    usage_json_null(j, "transfer_totals");
    return;
  }
  usage_json_open(j, "transfer_totals", '{');
  usage_json_int(j, "received", total.received);
  usage_json_int(j, "received_kbytes", total.received_kbytes);
  usage_json_int(j, "sent", total.sent);
  usage_json_int(j, "sent_kbytes", total.sent_kbytes);
  usage_json_close(j);
}

// The rows are the first t.count entries of usage_totals.bbs, written in the order they stand;
// nothing is sorted here.
void put_bbs(UsageJson* j) {
  UsageBbsTotals t = usage_bbs_totals();
  usage_json_open(j, "bbs", '[');
  for (int32_t n = 0; n < t.count; n++) {
    const BbsStat* s = &usage_totals.bbs[n];
    usage_json_open(j, nullptr, '{');
    usage_json_string(j, "name", utf8_name(s->name).c_str());
    usage_json_int(j, "connections", s->connections);
    usage_json_int(j, "online_seconds", s->online_seconds);
    usage_json_int(j, "received_kbytes", s->received_kbytes);
    usage_json_int(j, "sent_kbytes", s->sent_kbytes);
    usage_json_close(j);
  }
  usage_json_close(j);
  usage_json_open(j, "bbs_totals", '{');
  usage_json_int(j, "count", t.count);
  usage_json_int(j, "connections", t.connections);
  usage_json_int(j, "online_seconds", t.online_seconds);
  usage_json_int(j, "received_kbytes", t.received_kbytes);
  usage_json_int(j, "sent_kbytes", t.sent_kbytes);
  usage_json_close(j);
}

}  // namespace

void usage_json_start(UsageJson* j, FILE* out) {
  j->out = out;
  j->text = nullptr;
  j->depth = 0;
  j->used = 0;
}

void usage_json_flush(UsageJson* j) { flush(j); }

void usage_json_part(const UsageJson* j, bool after_members, FILE* out, std::string* text, UsageJson* part) {
  part->out = out;
  part->text = text;
  part->depth = j->depth;
  memcpy(part->closer, j->closer, sizeof part->closer);
  memcpy(part->has_members, j->has_members, sizeof part->has_members);
  part->has_members[j->depth - 1] = after_members;
  part->used = 0;
}

void usage_json_went_on(UsageJson* j) { j->has_members[j->depth - 1] = true; }

void usage_json_open(UsageJson* j, const char* key, char bracket) {
  begin_value(j, key);
  put_char(j, bracket);
  j->closer[j->depth] = bracket == '{' ? '}' : ']';
  j->has_members[j->depth] = false;
  j->depth++;
}

void usage_json_close(UsageJson* j) {
  j->depth--;
  if (j->has_members[j->depth]) {
    put_char(j, '\n');
    indent(j);
  }
  put_char(j, j->closer[j->depth]);
  if (j->depth == 0) {
    put_char(j, '\n');
    flush(j);
  }
}

namespace {

// A number's decimal text written to end before end (24 bytes are room for any); its
// first character. Made by hand, two digits a step: a list of periods may hold every
// day of many years.
char* number_before(char* end, int64_t value) {
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char* first = end;
  for (; magnitude >= 100; magnitude /= 100) first = usage_pair_before(first, static_cast<uint32_t>(magnitude % 100));
  if (magnitude >= 10) {
    first = usage_pair_before(first, static_cast<uint32_t>(magnitude));
  } else {
    *--first = static_cast<char>('0' + magnitude);
  }
  if (value < 0) *--first = '-';
  return first;
}

}  // namespace

void usage_json_int(UsageJson* j, const char* key, int64_t value) {
  begin_value(j, key);
  char text[24];
  char* first = number_before(text + sizeof text, value);
  put_bytes(j, first, static_cast<size_t>(text + sizeof text - first));
}

void usage_json_ints(UsageJson* j, const UsageJsonInt* members, int count) {
  constexpr size_t KEY_MAX = 64;
  char text[16 * (2 + 2 * USAGE_JSON_DEPTH + KEY_MAX + 4 + 24)];
  size_t n = 0;
  size_t indentation = 2 * static_cast<size_t>(j->depth);
  for (int k = 0; k < count; k++) {
    if (n + 2 + indentation + KEY_MAX + 4 + 24 > sizeof text) {
      put_bytes(j, text, n);
      n = 0;
    }
    bool& has = j->has_members[j->depth - 1];
    text[n++] = has ? ',' : '\n';
    if (has) text[n++] = '\n';
    has = true;
    memset(text + n, ' ', indentation);
    n += indentation;
    text[n++] = '"';
    size_t key_len = strnlen(members[k].key, KEY_MAX);
    memcpy(text + n, members[k].key, key_len);
    n += key_len;
    memcpy(text + n, "\": ", 3);
    n += 3;
    char digits[24];
    char* first = number_before(digits + sizeof digits, members[k].value);
    auto len = static_cast<size_t>(digits + sizeof digits - first);
    memcpy(text + n, first, len);
    n += len;
  }
  put_bytes(j, text, n);
}

void usage_json_string(UsageJson* j, const char* key, const char* utf8) {
  begin_value(j, key);
  put_escaped(j, utf8);
}

void usage_json_null(UsageJson* j, const char* key) {
  begin_value(j, key);
  put_text(j, "null");
}

void usage_report_json() {
  UsageJson j;
  usage_json_start(&j, usage_output());
  usage_json_open(&j, nullptr, '{');
  usage_json_int(&j, "session_seconds", usage_totals.session_seconds);
  usage_json_int(&j, "online_seconds", usage_totals.online_seconds);
  usage_json_int(&j, "receive_seconds", usage_totals.receive_seconds);
  usage_json_int(&j, "send_seconds", usage_totals.send_seconds);
  put_transfers(&j);
  put_bbs(&j);
  usage_json_close(&j);
}
