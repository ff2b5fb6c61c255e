/*
 * Reads the rest of a message as area records, field after field in one fixed order, and turns a
 * record back into an add_area request. The first field that is short or inconsistent ends the
 * reading with false; the vector then still ends in the partly filled record.
 */
#include "framework/network/area_records.h"

namespace {

// A grid size and, when its flag is set, weights counted exactly that size.
bool take_grid(ReceivedFields& fields, uint8_t& size, bool& has_weights,
               std::array<uint8_t, grid_limit>& weights) {
  uint8_t flag = 0;
  if (!fields.take(size) || !fields.take(flag) || size > grid_limit) return false;
  has_weights = flag != 0;
  if (!has_weights) return true;
  uint16_t count = 0;
  // With a size of 3, a block of 2 or 4 weights fails the record.
  return fields.take_block(weights.data(), weights.size(), count) && count == size;
}

bool take_area_record(ReceivedFields& fields, AreaRecord& record) {
  return fields.take(record.x1) && fields.take(record.y1) && fields.take(record.x2) &&
         fields.take(record.y2) &&
         take_grid(fields, record.columns, record.has_column_weights, record.column_weights) &&
         take_grid(fields, record.rows, record.has_row_weights, record.row_weights) &&
         fields.take(record.flags) && fields.take(record.colour) && fields.take(record.owner);
}

}  // namespace

AreaRequest AreaRecord::request() const {
  // A null pointer stands for absent weights. Since the others lead into this record, the request
  // must not outlive it or a reallocation of its vector.
  return {x1,      y1,
          x2,      y2,
          columns, has_column_weights ? column_weights.data() : nullptr,
          rows,    has_row_weights ? row_weights.data() : nullptr,
          flags,   colour,
          owner};
}

bool take_area_records(ReceivedFields& fields, std::vector<AreaRecord>& records) {
  records.clear();
  while (fields.ok() && fields.left() > 0) {
    AreaRecord& record = records.emplace_back();
    if (!take_area_record(fields, record)) return false;
  }
  return fields.ok();
}
