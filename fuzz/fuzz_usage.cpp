// The usage log reader, the report and the table of periods on arbitrary logs, with
// and without a day filter, on one thread: the periods add up to the totals, and the
// JSON of the same run parses. fuzz_usage_threads compares the threads against this.
#include <nlohmann/json.hpp>

#include "fuzz/fuzz_usage.h"

namespace {

uint32_t listed_kbytes(const int32_t* per_code) {
  uint32_t sum = 0;
  for (char code : std::string("ZSTYGBXMRC12")) sum += static_cast<uint32_t>(per_code[static_cast<uint8_t>(code)]);
  return sum;
}

// The total row of the periods is the report's totals, in the same 32-bit arithmetic.
void check_periods_total() {
  UsagePeriod t = usage_periods_total();
  if (t.session_seconds != usage_totals.session_seconds || t.online_seconds != usage_totals.online_seconds ||
      t.receive_seconds != usage_totals.receive_seconds || t.send_seconds != usage_totals.send_seconds) {
    fuzz::fail("the periods' times do not add up to the report's");
  }
  if (static_cast<uint32_t>(t.received_kbytes) != listed_kbytes(usage_totals.proto_receive_kbytes) ||
      static_cast<uint32_t>(t.sent_kbytes) != listed_kbytes(usage_totals.proto_send_kbytes)) {
    fuzz::fail("the periods' kilobytes do not add up to the transfer table's");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzz::UsageInput in;
  fuzz::usage_input(data, size, &in);
  int status = 0;
  // The JSON on every eighth input: parsing it costs more than the reading.
  bool json = data[0] % 8 == 1;
  std::string notes;
  std::string printed = fuzz::usage_run(&in, "1", json, &status, &notes);
  if (fuzz::usage_refused(notes)) {
    if (status != 1) fuzz::fail("a UTF-16 log was not refused");
    return 0;
  }
  if (status != 0) fuzz::fail("a readable log gave a failure");
  if (usage_totals.bbs_used >= usage_totals.bbs_slots) fuzz::fail("no free BBS slot after the table");
  if (in.by != USAGE_BY_NONE) check_periods_total();
  if (json && !nlohmann::json::accept(printed)) fuzz::fail("--json printed no JSON (or no UTF-8)");
  return 0;
}
