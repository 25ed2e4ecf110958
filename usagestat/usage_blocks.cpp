// Reading regular files on several threads. Each log of a run is cut into blocks of
// one size (its last block shorter); the blocks of the logs are numbered on from one
// log to the next, so the run is one sequence of blocks whatever the logs. Each worker
// takes the next block, reads it with a positional read and scans its lines into the
// records of a slot (stage 1); this thread folds the slots' records block after block,
// in log order (stage 2), and frees each slot for a later block.
//
// A block owns the lines that start in it: a line starts at the log's first byte or
// after a line feed. A block's last line is read whole, past the block's end, as far
// as its kept piece goes; the rest of an over-long line is passed over by the blocks
// it runs into, since no line starts there. A Ctrl-Z in a block ends its log: the
// rest of that log's blocks are not folded, and the next log's first block follows.
#include <atomic>
#include <mutex>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include "usagestat/usage_periods.h"
#include "usagestat/usage_rules.h"
#include "usagestat/usage_scan.h"

namespace {

constexpr int32_t MAX_THREADS = 64;       // the most QV_THREADS may ask for
constexpr int32_t MACHINE_THREADS = 12;   // the most taken from the machine's processors:
                                          // more would mostly wait for the fold
constexpr int64_t BLOCK = 512 * 1024;     // a block of a large log, cache-sized
constexpr int64_t PARALLEL_FROM = 8 << 20;  // smaller logs are read on one thread
constexpr int32_t BLOCKS_PER_THREAD = 4;  // with QV_THREADS: blocks of a small log per thread
constexpr int32_t SLOTS_PER_THREAD = 2;   // blocks scanned ahead of the fold, per thread
// The most memory the workers' buffers and the slots may take: each worker reads a
// block into a buffer of its own, and each of its slots holds less than 2 bytes per
// byte of a block (16 bytes of records per 24, 32 bytes of keys per 32), and less
// than 2 more when the figures are kept by period (32 bytes of runs per 24).
constexpr int64_t MEMORY = 48 << 20;
int64_t memory_per_block_byte() { return 1 + SLOTS_PER_THREAD * (usage_by != USAGE_BY_NONE ? 4 : 2); }
constexpr int32_t MAX_BLOCKS = 1 << 30;
constexpr int32_t SPIN_TURNS = 40000;     // a worker's turns of waiting (a pause each) before it sleeps
// Bytes read after a block for its last line: all of its kept piece and the line end.
constexpr int64_t LAST_LINE_BYTES = USAGE_LINE_PIECE + 1;

int64_t fixed_block = 0;  // usage_set_block_size

struct Plan {
  int32_t workers;  // threads of stage 1; this thread folds
  int64_t block;
  int32_t blocks;
};

// QV_THREADS as a thread count, 0 when unset or not a positive number.
int32_t threads_asked() {
  const char* v = getenv("QV_THREADS");
  if (v == nullptr || *v == '\0') return 0;
  int64_t n = 0;
  for (const char* p = v; *p != '\0'; p++) {
    if (!usage_is_digit(*p)) return 0;
    n = n * 10 + (*p - '0');
    if (n > MAX_THREADS) n = MAX_THREADS;
  }
  return static_cast<int32_t>(n);
}

// The processors this process may run on (taskset, a container's cpuset), which can be
// fewer than the machine has online; the online count where the set cannot be read.
int32_t usable_processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  long usable = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set)
                                                             : sysconf(_SC_NPROCESSORS_ONLN);
  return usable < 1 ? 1 : usable > MAX_THREADS ? MAX_THREADS : static_cast<int32_t>(usable);
}

int32_t machine_threads() {
  int32_t usable = usable_processors();
  return usable < MACHINE_THREADS ? usable : MACHINE_THREADS;
}

}  // namespace

int32_t usage_large_log_threads() {
  int32_t asked = threads_asked();
  return asked > 0 ? asked : machine_threads();
}

namespace {

// The threads and blocks for a log of the given size: as many threads as the machine
// has processors, up to MACHINE_THREADS (one of them folds), but one for a small
// log, where a thread costs more than it saves, unless QV_THREADS asks for more: then
// even a small log is cut into blocks small enough for every thread to get several.
// No workers: the log is read on this thread alone.
Plan plan_for(int64_t bytes) {
  int32_t asked = threads_asked();
  int32_t threads = asked > 0 ? asked : bytes >= PARALLEL_FROM ? machine_threads() : 1;
  Plan p = {threads - 1, BLOCK, 0};
  // Many threads get smaller blocks, so that all their memory stays within bounds.
  if (p.workers > 0 && MEMORY / (p.workers * memory_per_block_byte()) < p.block) {
    p.block = MEMORY / (p.workers * memory_per_block_byte());
  }
  if (asked > 1) {
    int64_t share = (bytes + p.workers * BLOCKS_PER_THREAD - 1) / (p.workers * BLOCKS_PER_THREAD);
    if (share < p.block) p.block = share > 0 ? share : 1;
  }
  if (fixed_block > 0) p.block = fixed_block;
  // Block numbers are the words the threads wait on, 32 bits.
  if (bytes / p.block >= MAX_BLOCKS) p.block = bytes / MAX_BLOCKS + 1;
  p.blocks = static_cast<int32_t>((bytes + p.block - 1) / p.block);
  if (p.workers > p.blocks) p.workers = p.blocks;
  return p;
}

// A block's records, handed from a worker to the fold. Block i goes to slot i modulo
// the slots, once the fold is done with the block before it there. A slot has cache
// lines of its own: workers write into neighbouring slots at the same time.
struct alignas(64) Slot {
  std::atomic<int32_t> ready;  // the block whose records it holds, -1 none yet
  UsageBatch batch;
  bool runs_to_add;  // folded, counted, and its runs not yet added to the periods
};

struct Worker {
  pthread_t thread;
  char* buffer;
};

// A log of the run and where its blocks stand in the run's sequence.
struct RunLog {
  UsageLogFile* source;
  int64_t start;        // offset of the log's first byte: where the stream stands
  int64_t end;          // offset behind its last byte
  int32_t first_block;  // the number of its first block in the run
};

// The one run in progress.
struct Run {
  RunLog* logs;
  int32_t log_count;
  Plan plan;
  int32_t slot_count;
  Slot* slots;
  Worker* workers;
  std::atomic<int32_t> next;    // the next block to be taken
  std::atomic<int32_t> folded;  // blocks folded; MAX_BLOCKS once no more are needed
  std::atomic<int32_t> go;      // set once every worker has been started
  int32_t wake_every;           // blocks folded between wakes of the sleeping workers
  int32_t spin_turns;           // SPIN_TURNS, or 0 with more threads than processors
  std::mutex periods;           // held by a worker adding a block's runs to the periods
};

Run run;

size_t window_bytes() { return static_cast<size_t>(run.plan.block + 1 + LAST_LINE_BYTES); }

// The log that block i belongs to: the last one whose blocks start at or before it
// (a log with no bytes has no block, and its successor starts where it would).
int32_t log_of_block(int32_t i) {
  int32_t lo = 0, hi = run.log_count - 1;
  while (lo < hi) {
    int32_t mid = (lo + hi + 1) / 2;
    if (run.logs[mid].first_block <= i) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return lo;
}

// The stretch of the window buf (the block at a of log with the byte before it, and
// what follows it) that holds the lines starting in the block; sets ends_log when a
// Ctrl-Z ends the log in it. from is the window's offset, got its bytes.
UsageSpan lines_of_block(const RunLog* log, char* buf, int64_t from, int64_t got, int64_t a, UsageBatch* out) {
  char* data_end = buf + got;
  int64_t b = a + run.plan.block < log->end ? a + run.plan.block : log->end;
  char* block_end = buf + (b - from < got ? b - from : got);
  char* end = block_end;
  if (auto* z = static_cast<char*>(memchr(buf, USAGE_CTRL_Z, static_cast<size_t>(block_end - buf)))) {
    end = z;
    out->ends_log = true;
  } else if (end > buf && end[-1] != '\n') {
    // The last line goes on past the block: up to its line end, a Ctrl-Z, or its piece.
    while (end < data_end && *end != '\n' && *end != USAGE_CTRL_Z) end++;
    if (end < data_end && *end == '\n') end++;
  }
  // The first line that starts in the block: at the log's start, or after the first
  // line feed from the byte before the block on (one at the block's last byte starts
  // the next block's first line).
  char* first = buf;
  if (from < a) {
    size_t look = static_cast<size_t>(b - a);
    if (look > static_cast<size_t>(end - buf)) look = static_cast<size_t>(end - buf);
    auto* lf = static_cast<char*>(memchr(buf, '\n', look));
    first = lf != nullptr ? lf + 1 : end;
  }
  memset(end, 0, USAGE_LF_STEP);  // no line feed behind the span for a search to see
  return {first, end};
}

// The output of stage 1 on a worker: the records and keys of a block. When the figures
// are kept by period (DATED), the records of the lines that complete a figure carry
// the key of the period the scan named for them.
template <bool DATED>
struct BatchOut {
  UsageRecord* record;
  NameKey* key;
  int32_t period;
  void put(UsageRecord rec, const NameKey* name) {
    if constexpr (DATED) {
      if (rec.keyword == KW_END_SESSION || rec.keyword == KW_OFFLINE) rec.number = period;
      if (rec.keyword == KW_RECEIVE || rec.keyword == KW_SEND) {
        rec.value = usage_transfer_value(usage_transfer_duration(&rec), period);
      }
    }
    *record++ = rec;
    if (name != nullptr) *key++ = *name;
  }
  void to_period(int32_t p) { period = p; }
};

// The figures that a block gives on its own by period, from its records once they are
// all made: in a loop of their own, the scan's loop has nothing of them in it.
[[gnu::flatten, gnu::noinline]] void find_runs(UsageBatch* out) {
  UsageRunList list = {out->runs, 0, false};
  out->synced_from = usage_period_runs(out->records, out->count, &list);
  out->run_count = list.count;
  out->far_runs = list.far;
}

// The transfers' records carry their days only when the figures are kept by period.
template <class V, bool FILTERED, bool DATED>
void scan_lines_as(UsageScanner* scanner, UsageSpan* span, UsageBatch* out) {
  BatchOut<DATED> records = {out->records, out->keys, scanner->date_period};
  int64_t filtered_out = scanner->filtered_out;
  scanner->overflow.count = 0;
  usage_scan_lines<V, FILTERED, DATED>(scanner, span, &records);
  out->count = static_cast<int32_t>(records.record - out->records);
  out->filtered_out = scanner->filtered_out - filtered_out;
  out->overflow.count = 0;
  usage_overflow_add(&out->overflow, &scanner->overflow);
}

// Flattened: the whole scan in one loop, in each width and for each way of reading a
// function of its own (usage_scan_lines).
template <bool FILTERED, bool DATED>
[[gnu::flatten]] void scan_lines_baseline(UsageScanner* scanner, UsageSpan* span, UsageBatch* out) {
  scan_lines_as<UsageBaseline, FILTERED, DATED>(scanner, span, out);
}

#ifdef USAGE_HAS_WIDE
template <bool FILTERED, bool DATED>
[[gnu::flatten, USAGE_WIDE_TARGET]] void scan_lines_wide(UsageScanner* scanner, UsageSpan* span, UsageBatch* out) {
  scan_lines_as<UsageWide, FILTERED, DATED>(scanner, span, out);
}
#endif

template <bool FILTERED, bool DATED>
void scan_lines_in(UsageScanner* scanner, UsageSpan* span, UsageBatch* out) {
#ifdef USAGE_HAS_WIDE
  if (usage_wide()) return scan_lines_wide<FILTERED, DATED>(scanner, span, out);
#endif
  scan_lines_baseline<FILTERED, DATED>(scanner, span, out);
}

void scan_lines(UsageScanner* scanner, UsageSpan* span, UsageBatch* out) {
  bool dated = usage_by != USAGE_BY_NONE;
  if (usage_filter.days != 0) {
    return dated ? scan_lines_in<true, true>(scanner, span, out) : scan_lines_in<true, false>(scanner, span, out);
  }
  dated ? scan_lines_in<false, true>(scanner, span, out) : scan_lines_in<false, false>(scanner, span, out);
}

// Stage 1 of block i into a batch.
void scan_block(int32_t i, char* buf, UsageScanner* scanner, UsageBatch* out) {
  out->count = 0;
  out->filtered_out = 0;
  out->overflow.count = 0;
  out->ends_log = out->failed = false;
  const RunLog* log = &run.logs[log_of_block(i)];
  int64_t a = log->start + int64_t{i - log->first_block} * run.plan.block;
  int64_t from = a == log->start ? a : a - 1;
  int64_t to = a + run.plan.block + LAST_LINE_BYTES;
  if (to > log->end) to = log->end;
  int64_t got = dos_fpread(log->source->file, buf, static_cast<size_t>(to - from), from);
  if (got < 0) {
    out->failed = true;
    out->error = errno;
    return;
  }
  UsageSpan span = lines_of_block(log, buf, from, got, a, out);
  scan_lines(scanner, &span, out);
  if (usage_by != USAGE_BY_NONE) find_runs(out);
}

// Waits until block i may use its slot; false when the fold needs no more blocks.
// A worker waits for the fold a while before it sleeps, about as long as the fold
// takes for the blocks it can be ahead by: the fold would have to wake a sleeping
// worker with a system call, and it is the slower stage. With more threads than
// processors, a waiting worker sleeps at once and leaves its processor to the others.
bool wait_for_slot(int32_t i) {
  int32_t turns = 0;
  for (int32_t folded; (folded = run.folded.load(std::memory_order_acquire)) <= i - run.slot_count;) {
    if (++turns < run.spin_turns) {
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
      continue;
    }
    run.folded.wait(folded, std::memory_order_acquire);
  }
  return run.folded.load(std::memory_order_acquire) < MAX_BLOCKS;
}

// The runs of the block the fold was last done with in a slot, into the periods: on
// the workers, one at a time, so that the fold has only the records to go through.
void add_runs(Slot* s) {
  if (!s->runs_to_add) return;
  std::lock_guard<std::mutex> hold(run.periods);
  usage_period_add_runs(s->batch.runs, s->batch.run_count, false);
  s->runs_to_add = false;
}

void* work(void* arg) {
  auto* w = static_cast<Worker*>(arg);
  // Until the last worker has been made, the first ones would fault in their memory
  // and hold up the making of the others.
  run.go.wait(0);
  UsageScanner scanner;
  usage_scan_start(&scanner);
  for (;;) {
    int32_t i = run.next.fetch_add(1, std::memory_order_relaxed);
    if (i >= run.plan.blocks || !wait_for_slot(i)) break;
    Slot* s = &run.slots[i % run.slot_count];
    add_runs(s);
    scan_block(i, w->buffer, &scanner, &s->batch);
    s->ready.store(i, std::memory_order_release);
    s->ready.notify_all();
  }
  return nullptr;
}

// The first block after the blocks of log k: the next log's first, or the run's end.
int32_t blocks_end(int32_t k) { return k + 1 < run.log_count ? run.logs[k + 1].first_block : run.plan.blocks; }

// Stage 2 over the blocks in log order, as their records come in. Workers that went
// to sleep waiting for a slot are woken every few blocks, not at each: a wake costs
// the fold a system call, and the fold is mostly the slower stage. They are woken at
// once when the fold itself has to wait, so that the block it waits for gets its slot.
// The blocks after a Ctrl-Z up to the end of its log are waited for, so that their
// slots are freed in turn, and passed over.
int fold_blocks() {
  int32_t k = 0;             // the log of block i
  int32_t passed_until = 0;  // blocks before it are after a Ctrl-Z of their log
  for (int32_t i = 0; i < run.plan.blocks; i++) {
    Slot* s = &run.slots[i % run.slot_count];
    if (s->ready.load(std::memory_order_acquire) != i) {
      run.folded.notify_all();
      for (int32_t v; (v = s->ready.load(std::memory_order_acquire)) != i;) s->ready.wait(v);
    }
    while (i >= blocks_end(k)) k++;
    UsageBatch* batch = &s->batch;
    if (i >= passed_until) {
      if (batch->failed) {
        errno = batch->error;
        return 0;  // the stream's error state tells
      }
      usage_lines_filtered_out += batch->filtered_out;
      run.logs[k].source->lines += batch->count + batch->filtered_out;
      usage_overflow_add(&run.logs[k].source->overflow, &batch->overflow);
      if (usage_fold(batch) != 0) return -1;
      s->runs_to_add = usage_by != USAGE_BY_NONE;
      if (batch->ends_log) {
        passed_until = blocks_end(k);
        if (passed_until == run.plan.blocks) return 0;
      }
    }
    run.folded.store(i + 1, std::memory_order_release);
    if ((i + 1) % run.wake_every == 0) run.folded.notify_all();
  }
  return 0;
}

void release() {
  if (run.slots != nullptr) {
    for (int32_t k = 0; k < run.slot_count; k++) {
      free(run.slots[k].batch.records);
      free(run.slots[k].batch.keys);
      free(run.slots[k].batch.runs);
    }
  }
  if (run.workers != nullptr) {
    for (int32_t k = 0; k < run.plan.workers; k++) free(run.workers[k].buffer);
  }
  delete[] run.slots;
  delete[] run.workers;
  run.slots = nullptr;
  run.workers = nullptr;
}

// The slots and the workers' buffers; false when memory runs short.
bool allocate() {
  run.slot_count = run.plan.workers * SLOTS_PER_THREAD;
  run.slots = new (std::nothrow) Slot[static_cast<size_t>(run.slot_count)]();
  run.workers = new (std::nothrow) Worker[static_cast<size_t>(run.plan.workers)]();
  if (run.slots == nullptr || run.workers == nullptr) return false;
  size_t window = window_bytes();
  for (int32_t k = 0; k < run.slot_count; k++) {
    Slot* s = &run.slots[k];
    s->ready.store(-1, std::memory_order_relaxed);
    UsageBatch* b = &s->batch;
    b->records = static_cast<UsageRecord*>(malloc(usage_records_for(window) * sizeof(UsageRecord)));
    b->keys = static_cast<NameKey*>(malloc(usage_keys_for(window) * sizeof(NameKey)));
    if (b->records == nullptr || b->keys == nullptr) return false;
    // A run per record at most; pages that no run reaches are never touched.
    if (usage_by != USAGE_BY_NONE) {
      b->runs = static_cast<UsagePeriod*>(malloc(usage_records_for(window) * sizeof(UsagePeriod)));
      if (b->runs == nullptr) return false;
    }
  }
  for (int32_t k = 0; k < run.plan.workers; k++) {
    // Aligned: the line feeds are looked for in aligned steps.
    run.workers[k].buffer = static_cast<char*>(aligned_alloc(64, (window + USAGE_SPAN_ROOM + 63) / 64 * 64));
    if (run.workers[k].buffer == nullptr) return false;
  }
  return true;
}

// Starts the workers; how many started.
int32_t start_workers() {
  int32_t started = 0;
  for (int32_t k = 0; k < run.plan.workers; k++) {
    if (pthread_create(&run.workers[k].thread, nullptr, work, &run.workers[k]) != 0) break;
    started++;
  }
  run.go.store(1);
  run.go.notify_all();
  return started;
}

}  // namespace

void usage_set_block_size(int64_t bytes) { fixed_block = bytes > 0 ? bytes : 0; }

bool usage_blocks_readable(DosFile* log) { return dos_fsize(log) >= 0 && dos_ftell(log) >= 0; }

namespace {

// The logs' places and their blocks' numbers for the plan; false when there are
// more blocks than their numbers can count.
bool number_blocks(RunLog* logs, UsageLogFile* files, int32_t count) {
  int64_t block = 0;
  for (int32_t k = 0; k < count; k++) {
    RunLog* log = &logs[k];
    log->source = &files[k];
    log->end = dos_fsize(files[k].file);
    log->start = dos_ftell(files[k].file);
    if (log->start > log->end) log->start = log->end;
    log->first_block = static_cast<int32_t>(block);
    block += (log->end - log->start + run.plan.block - 1) / run.plan.block;
    if (block >= MAX_BLOCKS) return false;
  }
  run.plan.blocks = static_cast<int32_t>(block);
  if (run.plan.workers > run.plan.blocks) run.plan.workers = run.plan.blocks;
  return true;
}

}  // namespace

int usage_read_blocks(UsageLogFile* files, int32_t count) {
  int64_t bytes = 0;
  for (int32_t k = 0; k < count; k++) bytes += dos_fsize(files[k].file) - dos_ftell(files[k].file);
  if (bytes <= 0) return 1;
  run.plan = plan_for(bytes);
  if (run.plan.workers < 1) return 1;
  auto* logs = new (std::nothrow) RunLog[static_cast<size_t>(count)];
  if (logs == nullptr) return 1;
  run.logs = logs;
  run.log_count = count;
  if (!number_blocks(logs, files, count) || run.plan.workers < 1) {
    delete[] logs;
    return 1;
  }
  run.next.store(0);
  run.folded.store(0);
  run.go.store(0);
  run.wake_every = run.plan.workers > 1 ? run.plan.workers / 2 : 1;
  run.spin_turns = run.plan.workers < usable_processors() ? SPIN_TURNS : 0;
  if (!allocate()) {
    release();
    return 1;  // the reader of one thread needs no more memory than it has
  }
  int32_t started = start_workers();
  int result = 1;
  if (started > 0) result = fold_blocks();
  run.folded.store(MAX_BLOCKS, std::memory_order_release);  // no more blocks are needed
  run.folded.notify_all();
  for (int32_t k = 0; k < started; k++) pthread_join(run.workers[k].thread, nullptr);
  for (int32_t k = 0; k < run.slot_count; k++) add_runs(&run.slots[k]);  // the last blocks'
  release();
  delete[] logs;
  run.logs = nullptr;
  return result;
}
