// A fuzz target's body run once on each file of its seed corpus, without the fuzzer:
// every build replays the corpus (and the findings kept in it) as a test, so a change
// that breaks a checked property shows in the ordinary suite.
//
// Usage: replay_<target> <file or folder>...  Fails when no input was found.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

// The regular files named, and those inside the folders named, each folder in name order.
std::vector<std::string> inputs(int argc, char** argv) {
  std::vector<std::string> files;
  for (int i = 1; i < argc; i++) {
    std::error_code ec;
    fs::path arg = fs::absolute(argv[i], ec);
    if (fs::is_directory(arg, ec)) {
      std::vector<std::string> in_folder;
      for (const auto& entry : fs::directory_iterator(arg, ec)) {
        if (entry.is_regular_file(ec)) in_folder.push_back(entry.path().string());
      }
      std::sort(in_folder.begin(), in_folder.end());
      files.insert(files.end(), in_folder.begin(), in_folder.end());
    } else if (fs::is_regular_file(arg, ec)) {
      files.push_back(arg.string());
    }
  }
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  // Read every input first: the targets change into their scratch folder.
  std::vector<std::string> files = inputs(argc, argv);
  std::vector<std::string> contents;
  for (const std::string& f : files) contents.push_back(fuzz::get_file(f));
  if (files.empty()) {
    std::fprintf(stderr, "no inputs found\n");
    return 1;
  }
  for (size_t i = 0; i < files.size(); i++) {
    std::printf("%s (%zu bytes)\n", files[i].c_str(), contents[i].size());
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(contents[i].data()), contents[i].size());
  }
  std::printf("%zu inputs passed\n", files.size());
  std::error_code ec;
  fs::current_path("/", ec);
  fs::remove_all(fuzz::scratch_dir(), ec);
  return 0;
}
