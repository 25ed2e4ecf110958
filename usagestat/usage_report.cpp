// The report: time summary, transfer table (only when there was transfer time) and
// the BBS table, on the output stream.
#include "usagestat/usage_impl.h"

namespace {

struct ProtocolRow {
  const char* label;  // 12 characters
  char code;
};

constexpr ProtocolRow PROTOCOL_ROWS[] = {
    {"Zmodem      ", 'Z'}, {"SEAlink     ", 'S'}, {"Telink      ", 'T'},
    {"Ymodem      ", 'Y'}, {"Ymodem-G    ", 'G'}, {"Batch Ymodem", 'B'},
    {"Xmodem      ", 'X'}, {"Modem7      ", 'M'}, {"Xmodem-Relax", 'R'},
    {"CIS QuickB  ", 'C'}, {"External #1 ", '1'}, {"External #2 ", '2'},
};

void print_rule(int width) {
  FILE* out = usage_output();
  for (int i = 0; i < width; i++) fputc('-', out);
  fputc('\n', out);
}

}  // namespace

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

void usage_report_protocol(const char* label, char code) {
  auto c = static_cast<unsigned char>(code);
  int32_t rc = usage_totals.proto_receive_count[c];
  int32_t rk = usage_totals.proto_receive_kbytes[c];
  int32_t sc = usage_totals.proto_send_count[c];
  int32_t sk = usage_totals.proto_send_kbytes[c];
  if (rc == 0 && rk == 0 && sc == 0 && sk == 0) return;
  fprintf(usage_output(), "%s %6ld    %8ld    %6ld    %8ld\n", label, static_cast<long>(rc),
          static_cast<long>(rk), static_cast<long>(sc), static_cast<long>(sk));
  usage_add32(&usage_totals.receive_count, rc);
  usage_add32(&usage_totals.receive_kbytes, rk);
  usage_add32(&usage_totals.send_count, sc);
  usage_add32(&usage_totals.send_kbytes, sk);
}

void usage_report_transfers() {
  if (usage_totals.receive_seconds == 0 && usage_totals.send_seconds == 0) return;
  // The four totals collect the sums of the printed rows.
  usage_totals.receive_count = usage_totals.receive_kbytes = 0;
  usage_totals.send_count = usage_totals.send_kbytes = 0;
  FILE* out = usage_output();
  fputs("Transfer     Receive    Receive    Send       Send\n", out);
  fputs("Protocol     Number     K bytes    Number     K bytes\n", out);
  print_rule(53);
  for (const ProtocolRow& row : PROTOCOL_ROWS) usage_report_protocol(row.label, row.code);
  print_rule(53);
  fprintf(out, "Total:       %6ld    %8ld    %6ld    %8ld\n\n",
          static_cast<long>(usage_totals.receive_count), static_cast<long>(usage_totals.receive_kbytes),
          static_cast<long>(usage_totals.send_count), static_cast<long>(usage_totals.send_kbytes));
}

void usage_report_bbs() {
  FILE* out = usage_output();
  fputs("BBS Name                     Connection    Time    Receive (K)  Send (K)\n", out);
  print_rule(72);
  int32_t connections = 0, online = 0, received = 0, sent = 0;
  int32_t n = 0;
  for (; n < usage_totals.bbs_slots && usage_totals.bbs[n].name[0] != '\0'; n++) {
    const BbsStat* s = &usage_totals.bbs[n];
    fprintf(out, "%-30s%5ld    ", s->name, static_cast<long>(s->connections));
    usage_print_hms(s->online_seconds);
    fprintf(out, "  %10ld%10ld\n", static_cast<long>(s->received_kbytes),
            static_cast<long>(s->sent_kbytes));
    usage_add32(&connections, s->connections);
    usage_add32(&online, s->online_seconds);
    usage_add32(&received, s->received_kbytes);
    usage_add32(&sent, s->sent_kbytes);
  }
  print_rule(72);
  fprintf(out, "Total: %3d BBS              %7ld    ", static_cast<int>(n), static_cast<long>(connections));
  usage_print_hms(online);
  fprintf(out, "  %10ld%10ld\n", static_cast<long>(received), static_cast<long>(sent));
}
