// The usage log reader and the report on arbitrary logs, with and without a day filter.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_scratch.h"
#include "usagestat/usage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FILE* sink = std::fopen("/dev/null", "w");
  if (!sink) std::abort();
  if (size == 0) return 0;
  // The first byte picks the filter: 0 none, else the last n days of a fixed today.
  std::string path = fuzz::put_file("usage.log", data + 1, size - 1);
  std::string filter = "/" + std::to_string(data[0] % 64);
  const UsageDate today = {1995, 6, 15};
  const UsageTime noon = {12, 0, 0, 0};
  usage_set_now(&today, &noon);
  usage_set_output(sink);
  char* argv[] = {const_cast<char*>("qvstat"), path.data(), filter.data(), nullptr};
  int status = usage_main(data[0] % 64 ? 3 : 2, argv);
  if (status != 0) fuzz::fail("a readable log gave a failure");
  if (usage_totals.bbs_used >= usage_totals.bbs_slots) fuzz::fail("no free BBS slot after the table");
  return 0;
}
