#pragma once
// The fault plans of the sweeps: each file operation of the dos layer made to fail at
// each of a list of points (the n-th call, or after n bytes), one run per point.
#include <string>
#include <vector>

#include "dos/dosfault.h"

struct FaultPoint {
  DosFaultOp op;
  long count;
};

inline const char* fault_name(DosFaultOp op) {
  switch (op) {
    case DOS_FAULT_OPEN: return "open";
    case DOS_FAULT_READ: return "read";
    case DOS_FAULT_WRITE: return "write";
    case DOS_FAULT_SYNC: return "sync";
    case DOS_FAULT_RENAME: return "rename";
    case DOS_FAULT_REMOVE: return "remove";
    default: return "none";
  }
}

inline std::string describe(const FaultPoint& p) {
  return std::string(fault_name(p.op)) + " fails at " + std::to_string(p.count);
}

// Counted operations fail at their first ..calls-th call; byte-counted ones after each
// of the byte counts given (reads and writes of all files of a run add up).
inline std::vector<FaultPoint> fault_plan(int calls, const std::vector<long>& read_bytes,
                                          const std::vector<long>& write_bytes) {
  std::vector<FaultPoint> plan;
  for (DosFaultOp op : {DOS_FAULT_OPEN, DOS_FAULT_SYNC, DOS_FAULT_RENAME, DOS_FAULT_REMOVE}) {
    for (long n = 0; n < calls; ++n) plan.push_back({op, n});
  }
  for (long n : read_bytes) plan.push_back({DOS_FAULT_READ, n});
  for (long n : write_bytes) plan.push_back({DOS_FAULT_WRITE, n});
  return plan;
}

// Byte counts around the ends of files of the given sizes, read or written one after
// the other: the start, part way, one short of the end, the end.
inline std::vector<long> byte_points(const std::vector<long>& sizes) {
  std::vector<long> points;
  long before = 0;
  for (long size : sizes) {
    for (long at : {0L, 1L, size / 2, size - 1}) {
      if (at >= 0 && at < size) points.push_back(before + at);
    }
    before += size;
  }
  // All bytes pass; a read that then finds the end of the last file still fails.
  points.push_back(before);
  return points;
}

// "old", "new" or "other (n bytes)": which version of a file the bytes are.
inline std::string which(const std::string& bytes, const std::string& old_bytes,
                         const std::string& new_bytes) {
  if (bytes == old_bytes) return "old";
  if (bytes == new_bytes) return "new";
  return "other (" + std::to_string(bytes.size()) + " bytes)";
}
