// The report: time summary, transfer table (only when there was transfer time) and
// the BBS table, on the output stream.
#include "usagestat/usage_impl.h"

namespace {

void print_rule(int width) {
  FILE* out = usage_output();
  for (int i = 0; i < width; i++) fputc('-', out);
  fputc('\n', out);
}

}  // namespace

// Hours are not folded into days and minutes and seconds keep two digits: 90061 prints as "
// 25:01:01". The field is ten characters wide up to 9999 hours; more hours widen it and push later
// columns right.
void usage_print_hms(int32_t seconds) {
  fprintf(usage_output(), "%4d:%02d:%02d", static_cast<int>(seconds / 3600),
          static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
}

void usage_report() {
  FILE* out = usage_output();
  fputs("Session time", out);
  usage_print_hms(usage_totals.session_seconds);
  fputs("\nOnline time ", out);
  usage_print_hms(usage_totals.online_seconds);
  fputs("\nReceive time", out);
  usage_print_hms(usage_totals.receive_seconds);
  fputs("\nSend time   ", out);
  usage_print_hms(usage_totals.send_seconds);
  fputs("\n\n", out);
  usage_report_transfers();
  usage_report_bbs();
}

// Fills *f in either case; the result tells whether the code has anything to show. A count alone
// is enough, so transfers of 0 K bytes still get their row.
bool usage_protocol_figures(char code, UsageProtocolFigures* f) {
  // Plain char may be signed, and a negative code would index before the arrays.
  auto c = static_cast<unsigned char>(code);
  *f = {usage_totals.proto_receive_count[c], usage_totals.proto_receive_kbytes[c],
        usage_totals.proto_send_count[c], usage_totals.proto_send_kbytes[c]};
  return f->received != 0 || f->received_kbytes != 0 || f->sent != 0 || f->sent_kbytes != 0;
}

// Besides printing, this adds the row to the four transfer totals, so each code must come through
// once between their zeroing and the total line in usage_report_transfers.
void usage_report_protocol(const char* label, char code) {
  UsageProtocolFigures f;
  if (!usage_protocol_figures(code, &f)) return;
  int32_t rc = f.received, rk = f.received_kbytes, sc = f.sent, sk = f.sent_kbytes;
  fprintf(usage_output(), "%s %6ld    %8ld    %6ld    %8ld\n", label, static_cast<long>(rc),
          static_cast<long>(rk), static_cast<long>(sc), static_cast<long>(sk));
  usage_add32(&usage_totals.receive_count, rc);
  usage_add32(&usage_totals.receive_kbytes, rk);
  usage_add32(&usage_totals.send_count, sc);
  usage_add32(&usage_totals.send_kbytes, sk);
}

void usage_report_transfers() {
  if (!usage_has_transfer_table()) return;
  // The four totals collect the sums of the printed rows.
  usage_totals.receive_count = usage_totals.receive_kbytes = 0;
  // Zeroed on each call, so that printing the report again does not double the sums.
  usage_totals.send_count = usage_totals.send_kbytes = 0;
  FILE* out = usage_output();
  fputs("Transfer     Receive    Receive    Send       Send\n", out);
  fputs("Protocol     Number     K bytes    Number     K bytes\n", out);
  // 53 is the width of a row: 13 for label and space, then 6 + 4 + 8 + 4 + 6 + 4 + 8. A label must
  // be 12 characters long to line up with the total.
  print_rule(53);
  for (const UsageProtocolRow& row : USAGE_PROTOCOL_ROW) usage_report_protocol(row.label, row.code);
  print_rule(53);
  fprintf(out, "Total:       %6ld    %8ld    %6ld    %8ld\n\n",
          static_cast<long>(usage_totals.receive_count), static_cast<long>(usage_totals.receive_kbytes),
          static_cast<long>(usage_totals.send_count), static_cast<long>(usage_totals.send_kbytes));
}

UsageBbsTotals usage_bbs_totals() {
  UsageBbsTotals t = {0, 0, 0, 0, 0};
  // The first empty name ends the table, or its last slot when it is full; t.count is both the
  // index and the result.
  for (; t.count < usage_totals.bbs_slots && usage_totals.bbs[t.count].name[0] != '\0'; t.count++) {
    const BbsStat* s = &usage_totals.bbs[t.count];
    usage_add32(&t.connections, s->connections);
    usage_add32(&t.online_seconds, s->online_seconds);
    usage_add32(&t.received_kbytes, s->received_kbytes);
    usage_add32(&t.sent_kbytes, s->sent_kbytes);
  }
  return t;
}

void usage_report_bbs() {
  FILE* out = usage_output();
  fputs("BBS Name                     Connection    Time    Receive (K)  Send (K)\n", out);
  print_rule(72);
  UsageBbsTotals t = usage_bbs_totals();
  // The same count bounds the rows and the sums, so the total line covers exactly the rows
  // printed.
  for (int32_t n = 0; n < t.count; n++) {
    const BbsStat* s = &usage_totals.bbs[n];
    fprintf(out, "%-30s%5ld    ", s->name, static_cast<long>(s->connections));
    usage_print_hms(s->online_seconds);
    fprintf(out, "  %10ld%10ld\n", static_cast<long>(s->received_kbytes),
            static_cast<long>(s->sent_kbytes));
  }
  print_rule(72);
  // The connections end at column 35 here (14 + 14 + 7), as in the rows (30 + 5).
  fprintf(out, "Total: %3d BBS              %7ld    ", static_cast<int>(t.count), static_cast<long>(t.connections));
  usage_print_hms(t.online_seconds);
  fprintf(out, "  %10ld%10ld\n", static_cast<long>(t.received_kbytes), static_cast<long>(t.sent_kbytes));
}
