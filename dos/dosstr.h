#pragma once
// The string helpers of the DOS C library, with their exact semantics.
#include <cstddef>
#include <cstdint>

// Case-insensitive compare: letters compared as upper case, then by character code
// (unsigned); a text that is a prefix of the other comes first. <0, 0, >0.
int dos_stricmp(const char* a, const char* b);
// The same for at most n characters, stopping at a zero byte.
int dos_strnicmp(const char* a, const char* b, size_t n);
// Upper-cases / lower-cases the letters a-z / A-Z in place; returns s.
char* dos_strupr(char* s);
char* dos_strlwr(char* s);

// atoi/atol: leading blanks (white space) skipped, an optional sign, then decimal
// digits up to the first other character; 0 when there are none. dos_atoi wraps to
// 16 bits as DOS's int does; dos_atol wraps to 32 bits.
int16_t dos_atoi(const char* s);
int32_t dos_atol(const char* s);
