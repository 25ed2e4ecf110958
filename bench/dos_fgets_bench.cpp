// Reads a text file line by line through dos_fgets, as the programs read their DOS
// text files, and prints the number of lines.
//
//   dos_fgets_bench <file> [line buffer bytes, default 255] [b: binary mode]
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "dos/dosfile.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: dos_fgets_bench <file> [buffer bytes] [b]\n");
    return 2;
  }
  int size = argc > 2 ? atoi(argv[2]) : 255;
  DosFile* f = dos_fopen(argv[1], argc > 3 ? "rb" : "r");
  if (!f || size < 2) {
    perror(argv[1]);
    return 1;
  }
  std::vector<char> line(static_cast<size_t>(size));
  long lines = 0;
  while (dos_fgets(line.data(), size, f)) lines++;
  printf("%ld\n", lines);
  return dos_fclose(f) == 0 ? 0 : 1;
}
