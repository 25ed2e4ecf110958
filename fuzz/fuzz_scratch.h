#pragma once
// A private scratch folder for one fuzz process (made on first use, the current
// directory from then on) and a helper that puts the input bytes into a file there.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "dos/dosfile.h"
#include "dos/dostext.h"

namespace fuzz {

// The scratch folder; the process changes into it, so that whatever the programs
// write relative to the current directory lands there.
inline const std::string& scratch_dir() {
  static std::string dir = [] {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/qvfuzz.XXXXXX";
    if (!mkdtemp(tmpl.data())) std::abort();
    if (chdir(tmpl.c_str()) != 0) std::abort();
    return tmpl;
  }();
  return dir;
}

// Writes data to name in the scratch folder; returns the full path.
inline std::string put_file(const char* name, const uint8_t* data, size_t size) {
  std::string path = scratch_dir() + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  if (std::fclose(f) != 0) std::abort();
  return path;
}

// The whole content of a file, or "" when it cannot be read.
inline std::string get_file(const std::string& path) {
  std::string s;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return s;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  std::fclose(f);
  return s;
}

// True when the file holds UTF-16 text as the readers see it, which they refuse.
inline bool is_utf16(const std::string& path) {
  DosFile* f = dos_fopen(path.c_str(), "r");
  if (!f) return false;
  bool utf16 = dos_text_begin(f) == DOS_TEXT_UTF16;
  dos_fclose(f);
  return utf16;
}

// Lines ended by CR alone, which the readers refuse before anything is read.
inline bool has_cr_lines(const std::string& path) {
  DosFile* f = dos_fopen(path.c_str(), "r");
  if (!f) return false;
  bool cr = dos_text_cr_lines(f);
  dos_fclose(f);
  return cr;
}

// A failed property: print why and abort, so that libFuzzer keeps the input.
[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "property failed: %s\n", what);
  std::abort();
}

}  // namespace fuzz
