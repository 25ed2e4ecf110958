// The JSON writer, and the report's figures in it: the four times, the rows and total
// line of the transfer table, the rows and total line of the BBS table, each number
// the value the text report prints for it.
#include "usagestat/usage_json.h"

#include <string>

#include "term/cp437.h"
#include "usagestat/usage_impl.h"

namespace {

// The string with '"', '\' and the control characters escaped.
void put_escaped(FILE* out, const char* s) {
  fputc('"', out);
  for (; *s != '\0'; s++) {
    auto c = static_cast<unsigned char>(*s);
    switch (c) {
      case '"': fputs("\\\"", out); break;
      case '\\': fputs("\\\\", out); break;
      case '\b': fputs("\\b", out); break;
      case '\f': fputs("\\f", out); break;
      case '\n': fputs("\\n", out); break;
      case '\r': fputs("\\r", out); break;
      case '\t': fputs("\\t", out); break;
      default:
        if (c < 0x20) {
          fprintf(out, "\\u%04x", c);
        } else {
          fputc(c, out);
        }
    }
  }
  fputc('"', out);
}

void indent(UsageJson* j) {
  for (int i = 0; i < j->depth; i++) fputs("  ", j->out);
}

// What comes before a value: the separator from the one before it, the indentation
// and the key.
void begin_value(UsageJson* j, const char* key) {
  // The text's own bracket, at depth 0, has nothing before it. A container's first member gets
  // only a line break and later ones a comma as well, so no comma is left hanging before a closing
  // bracket.
  if (j->depth > 0) {
    fputs(j->has_members[j->depth - 1] ? ",\n" : "\n", j->out);
    // The flag belongs to the enclosing container; usage_json_close reads it to choose where the
    // bracket goes.
    j->has_members[j->depth - 1] = true;
    indent(j);
  }
  if (key != nullptr) {
    put_escaped(j->out, key);
    fputs(": ", j->out);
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

// closer and has_members stay unset: usage_json_open fills an entry before depth counts it.
void usage_json_start(UsageJson* j, FILE* out) {
  j->out = out;
  j->depth = 0;
}

// Needs depth below USAGE_JSON_DEPTH on entry, as it indexes both arrays. The report goes three
// deep: the object, an array, a row. The key is written before depth grows, so it is indented at
// the parent's level.
void usage_json_open(UsageJson* j, const char* key, char bracket) {
  begin_value(j, key);
  fputc(bracket, j->out);
  j->closer[j->depth] = bracket == '{' ? '}' : ']';
  j->has_members[j->depth] = false;
  j->depth++;
}

// Each call must match an earlier usage_json_open. Lowering depth first makes it the index of the
// container being closed and indents the bracket like the line that opened it: a row of bbs opens
// at depth 2, and its closing brace gets the same four spaces. An empty container closes on its
// own line, as [].
void usage_json_close(UsageJson* j) {
  j->depth--;
  if (j->has_members[j->depth]) {
    fputc('\n', j->out);
    indent(j);
  }
  fputc(j->closer[j->depth], j->out);
  if (j->depth == 0) fputc('\n', j->out);
}

void usage_json_int(UsageJson* j, const char* key, int64_t value) {
  begin_value(j, key);
  fprintf(j->out, "%lld", static_cast<long long>(value));
}

void usage_json_string(UsageJson* j, const char* key, const char* utf8) {
  begin_value(j, key);
  put_escaped(j->out, utf8);
}

void usage_json_null(UsageJson* j, const char* key) {
  begin_value(j, key);
  fputs("null", j->out);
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
