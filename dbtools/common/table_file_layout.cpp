#include "dbtools/common/table_file_layout.h"

#include <algorithm>
#include <numeric>

std::vector<KeptRange> kept_ranges(int64_t old_size, const std::vector<ByteRange>& tables) {
  const int64_t size = std::max<int64_t>(old_size, 0);
  auto clipped = [size](ByteRange range) {
    range.begin = std::clamp<int64_t>(range.begin, 0, size);
    range.end = std::clamp<int64_t>(range.end, range.begin, size);
    return range;
  };
  std::vector<size_t> in_file_order(tables.size());
  std::iota(in_file_order.begin(), in_file_order.end(), size_t{0});
  std::stable_sort(in_file_order.begin(), in_file_order.end(), [&](size_t a, size_t b) {
    const ByteRange first = clipped(tables[a]), second = clipped(tables[b]);
    return first.begin != second.begin ? first.begin < second.begin : first.end < second.end;
  });
  std::vector<KeptRange> kept;
  int64_t covered_to = 0;
  for (size_t table : in_file_order) {
    const ByteRange range = clipped(tables[table]);
    if (range.begin > covered_to) kept.push_back({{covered_to, range.begin}, table});
    covered_to = std::max(covered_to, range.end);
  }
  if (covered_to < size) kept.push_back({{covered_to, size}, tables.size()});
  return kept;
}

void OffsetMap::moved(ByteRange old_bytes, int64_t new_begin, int64_t new_length) {
  tables_.push_back({old_bytes, new_begin, new_length});
}

void OffsetMap::kept(ByteRange old_bytes, int64_t new_begin) {
  kept_.push_back({old_bytes, new_begin, old_bytes.length()});
}

int64_t OffsetMap::new_offset(int64_t offset, int64_t old_size, int64_t new_size) const {
  for (const std::vector<Move>* moves : {&kept_, &tables_}) {
    for (const Move& move : *moves) {
      if (offset >= move.old_bytes.begin && offset < move.old_bytes.end) {
        return move.new_begin + std::min(offset - move.old_bytes.begin, move.new_length);
      }
    }
  }
  return offset == old_size ? new_size : offset;
}
