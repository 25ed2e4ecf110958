#pragma once
// Lines of the usage log as DOS text: a CR LF pair ends a line like a lone LF, a
// Ctrl-Z ends the log, and only the first USAGE_LINE_MAX - 1 characters of a line
// are kept; the rest of a longer line is dropped, whatever it begins with.
//
// The log is read in large binary blocks and handed out in spans of whole lines:
// from a stream one span after the other (usage_lines_start, usage_next_span), or a
// block of a regular file at a time on several threads (usage_blocks.cpp). The lines
// of a span are read in place, without a copy, so the log is read at close to the
// speed of the disk cache.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "dos/dosfile.h"
#include "usagestat/usage.h"
#include "usagestat/usage_vector.h"

// Bytes that may be read (never used) past a line, so that a line can be searched a
// whole word or vector at a time.
constexpr int USAGE_LINE_SLACK = 64;
// Characters kept of a line.
constexpr int32_t USAGE_LINE_PIECE = USAGE_LINE_MAX - 1;
// Bytes looked at per step of the line feed search.
constexpr size_t USAGE_LF_STEP = 64;
// Room a span's buffer needs behind the span's end: a step with no line feed in it,
// then the slack of a line read there.
constexpr size_t USAGE_SPAN_ROOM = USAGE_LF_STEP + USAGE_LINE_SLACK;

constexpr char USAGE_CTRL_Z = 0x1A;

// The most a span of a stream holds: its block, read past the stream's buffer,
// straight into place.
constexpr size_t USAGE_STREAM_SPAN = 256 * 1024;

// Whole lines, from pos to end. Every line ends with its line feed, except that the
// bytes after the last line feed, if any, are a line of their own: the log's last
// line without a line end, or the kept piece of an over-long line. The span's buffer
// is aligned to USAGE_LF_STEP bytes and may be read from its start; the first
// USAGE_LF_STEP bytes at end hold no line feed, and USAGE_SPAN_ROOM bytes there may
// be read.
struct UsageSpan {
  const char* pos;  // the next line
  const char* end;
};

// Calls on_line(text, len, next) for each line of a span, in order: its text cut to
// the kept piece, without its line end (CR LF reads as LF), not terminated; what
// follows it is its line end or more of the line, and USAGE_LINE_SLACK bytes may be
// read there. next is where the line after it starts (the span's end after the
// last), so that a caller can begin on that line's first bytes early; USAGE_LINE_SLACK
// bytes may be read there too. The line feeds are found a step at a time, in aligned
// steps, and the lines taken one after the other from the bits of a step, in the
// width V (usage_vector.h).
template <class V = UsageBaseline, class OnLine>
inline void usage_span_lines(UsageSpan* span, OnLine&& on_line) {
  const char* line = span->pos;
  const char* end = span->end;
  auto piece = [](ptrdiff_t chars) {
    return static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(chars), USAGE_LINE_PIECE));
  };
  const char* step = reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(line) & ~(USAGE_LF_STEP - 1));
  uint64_t lfs = V::line_feeds(step) & (~uint64_t{0} << (line - step));
  for (;;) {
    while (lfs == 0) {
      step += USAGE_LF_STEP;
      if (step >= end) {
        // The bytes after the last line feed: the last line, or an over-long piece.
        if (line < end) on_line(line, piece(end - line), end);
        span->pos = span->end;
        return;
      }
      lfs = V::line_feeds(step);
    }
    const char* lf = step + std::countr_zero(lfs);
    lfs &= lfs - 1;
    ptrdiff_t chars = lf - line;
    if (chars > 0 && lf[-1] == '\r') chars--;
    on_line(line, piece(chars), lf + 1);
    line = lf + 1;
  }
}

// Starts reading spans of an open stream (any mode; it is read in binary blocks).
void usage_lines_start(DosFile* file);

// The next span of the stream, valid until the next call. False at the end of the
// log (the end of the file, or a Ctrl-Z) or after a read error.
bool usage_next_span(UsageSpan* span);
