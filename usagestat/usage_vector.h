#pragma once
// The byte searches of the reader, 64 bytes a step, in two widths: the baseline (SSE2,
// which every x86-64 processor has; elsewhere a plain loop), and AVX2 where the
// processor has it. The loops that use them are built once for each width
// (usage_read.cpp, usage_blocks.cpp), and usage_wide() chooses at run time.
#include <cstddef>
#include <cstdint>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define USAGE_HAS_WIDE 1
#endif

// Bit i of a step set where byte i is a line feed (at aligned to 64 bytes), or where
// it is a "(" or a zero byte (at as it comes).
struct UsageBaseline {
  static uint64_t line_feeds(const char* at) {
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n');
    uint64_t bits = 0;
    for (int i = 0; i < 64; i += 16) {
      __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(at + i));
      bits |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))) << i;
    }
    return bits;
#else
    uint64_t bits = 0;
    for (int i = 0; i < 64; i++) bits |= static_cast<uint64_t>(at[i] == '\n') << i;
    return bits;
#endif
  }

  static uint64_t parens(const char* at) {
#ifdef __SSE2__
    uint64_t bits = 0;
    for (int i = 0; i < 64; i += 16) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + i));
      __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('(')), _mm_cmpeq_epi8(v, _mm_setzero_si128()));
      bits |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(hit))) << i;
    }
    return bits;
#else
    uint64_t bits = 0;
    for (int i = 0; i < 64; i++) bits |= static_cast<uint64_t>(at[i] == '(' || at[i] == '\0') << i;
    return bits;
#endif
  }
};

#ifdef USAGE_HAS_WIDE
#define USAGE_WIDE_TARGET gnu::target("avx2,bmi,bmi2,popcnt")

struct UsageWide {
  [[USAGE_WIDE_TARGET]] static uint64_t line_feeds(const char* at) {
    const __m256i lf = _mm256_set1_epi8('\n');
    __m256i lo = _mm256_cmpeq_epi8(_mm256_load_si256(reinterpret_cast<const __m256i*>(at)), lf);
    __m256i hi = _mm256_cmpeq_epi8(_mm256_load_si256(reinterpret_cast<const __m256i*>(at + 32)), lf);
    return static_cast<uint32_t>(_mm256_movemask_epi8(lo)) |
           static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(hi))) << 32;
  }

  [[USAGE_WIDE_TARGET]] static uint64_t parens(const char* at) {
    const __m256i paren = _mm256_set1_epi8('(');
    const __m256i zero = _mm256_setzero_si256();
    __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
    lo = _mm256_or_si256(_mm256_cmpeq_epi8(lo, paren), _mm256_cmpeq_epi8(lo, zero));
    hi = _mm256_or_si256(_mm256_cmpeq_epi8(hi, paren), _mm256_cmpeq_epi8(hi, zero));
    return static_cast<uint32_t>(_mm256_movemask_epi8(lo)) |
           static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(hi))) << 32;
  }
};

#endif

// Set by usage_set_baseline: the baseline width even where the processor has the wide one.
extern bool usage_baseline_only;

#ifdef USAGE_HAS_WIDE
// True when the processor has what UsageWide and the loops built for it use, and the
// baseline is not asked for.
inline bool usage_wide() {
  static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                           __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
  return wide && !usage_baseline_only;
}
#endif
