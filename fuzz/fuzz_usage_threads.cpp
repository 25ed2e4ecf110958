// The usage log reader on several threads with small blocks against one thread, on
// arbitrary logs: the report, or the table of periods, is the same byte for byte, and
// so are the notes on standard error.
// Starting threads for every input makes it the slow one of the two usage targets;
// fuzz_usage reads on one thread at many times its rate.
#include "fuzz/fuzz_usage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzz::UsageInput in;
  fuzz::usage_input(data, size, &in);
  int status = 0, threaded_status = 0;
  usage_set_block_size(0);
  std::string notes, threaded_notes;
  std::string one = fuzz::usage_run(&in, "1", false, &status, &notes);
  if (status != (fuzz::usage_refused(notes) ? 1 : 0)) fuzz::fail("a readable log gave a failure");
  // Blocks of 1 to 64 bytes, by the size of the input: the cuts fall everywhere.
  usage_set_block_size(static_cast<int64_t>(1 + size % 64));
  std::string threaded = fuzz::usage_run(&in, "3", false, &threaded_status, &threaded_notes);
  usage_set_block_size(0);
  unsetenv("QV_THREADS");
  // The notes too: what the filter dropped and what counted are summed over the blocks.
  if (threaded_status != status || threaded != one || threaded_notes != notes)
    fuzz::fail("the output on several threads differs from one thread's");
  return 0;
}
