// The usage log reader and the report on arbitrary logs, with and without a day filter,
// on one thread and on several with small blocks.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_scratch.h"
#include "usagestat/usage.h"

namespace {

// The program's output and its notes for the arguments, with threads (a QV_THREADS
// value) reading.
std::string run(int argc, char** argv, const char* threads, int* status, std::string* notes) {
  setenv("QV_THREADS", threads, 1);
  char* text = nullptr;
  char* told = nullptr;
  size_t size = 0, told_size = 0;
  FILE* out = open_memstream(&text, &size);
  FILE* err = open_memstream(&told, &told_size);
  if (!out || !err) std::abort();
  usage_set_output(out);
  usage_set_errors(err);
  *status = usage_main(argc, argv);
  usage_set_output(nullptr);
  usage_set_errors(nullptr);
  std::fclose(out);
  std::fclose(err);
  std::string printed(text, size);
  *notes = std::string(told, told_size);
  std::free(text);
  std::free(told);
  return printed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the filter: 0 none, else the last n days of a fixed today.
  std::string path = fuzz::put_file("usage.log", data + 1, size - 1);
  std::string filter = "/" + std::to_string(data[0] % 64);
  const UsageDate today = {1995, 6, 15};
  const UsageTime noon = {12, 0, 0, 0};
  usage_set_now(&today, &noon);
  char* argv[] = {const_cast<char*>("qvstat"), path.data(), filter.data(), nullptr};
  int argc = data[0] % 64 ? 3 : 2;
  int status = 0, threaded_status = 0;
  std::string notes, threaded_notes;
  usage_set_block_size(0);
  std::string one = run(argc, argv, "1", &status, &notes);
  // UTF-16 text is the one log refused for what it holds.
  bool refused = notes.find("UTF-16 text") != std::string::npos;
  if (status != (refused ? 1 : 0)) fuzz::fail("a readable log gave a failure");
  if (!refused && usage_totals.bbs_used >= usage_totals.bbs_slots) fuzz::fail("no free BBS slot after the table");
  // Blocks of 1 to 64 bytes, by the size of the input: the cuts fall everywhere.
  usage_set_block_size(static_cast<int64_t>(1 + size % 64));
  std::string threaded = run(argc, argv, "3", &threaded_status, &threaded_notes);
  usage_set_block_size(0);
  unsetenv("QV_THREADS");
  if (threaded_status != status || threaded != one || threaded_notes != notes)
    fuzz::fail("the report on several threads differs from one thread's");
  return 0;
}
