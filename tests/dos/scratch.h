#pragma once
// A scratch folder per test, and small file helpers.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "dos/dosfault.h"

struct Scratch {
  std::string dir;
  Scratch() {
    char tmpl[] = "/tmp/qv-dos-XXXXXX";
    dir = mkdtemp(tmpl);
  }
  ~Scratch() {
    dos_fault_clear();
    std::filesystem::remove_all(dir);
  }
  std::string path(const std::string& name) const { return dir + "/" + name; }
};

inline void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Names in a folder, sorted, to see what a save left behind.
inline std::string list_dir(const std::string& dir) {
  std::string names;
  std::vector<std::string> all;
  for (auto& e : std::filesystem::directory_iterator(dir)) all.push_back(e.path().filename());
  std::sort(all.begin(), all.end());
  for (auto& n : all) names += n + " ";
  return names;
}
