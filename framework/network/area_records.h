#pragma once
// The records of the creation log as a receiver reads them back: one per add_area call of the
// sender, each checked in full before any area is built from it.

#include <array>
#include <cstdint>
#include <vector>

#include "framework/network/received_fields.h"
#include "framework/screens/area.h"
#include "framework/screens/pool_limits.h"

struct AreaRecord {
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint8_t columns = 0;
  bool has_column_weights = false;
  std::array<uint8_t, grid_limit> column_weights{};
  uint8_t rows = 0;
  bool has_row_weights = false;
  std::array<uint8_t, grid_limit> row_weights{};
  uint32_t flags = 0;
  uint16_t colour = 0;
  int16_t owner = no_object;

  // The add_area request this record replays; the weights point into the record.
  AreaRequest request() const;
};

// Reads the records up to the end of the message (as many as it holds: their number is bounded by
// its size). False when a record is short, has more than 30 columns or rows, or weights whose
// count is not its columns or rows.
bool take_area_records(ReceivedFields& fields, std::vector<AreaRecord>& records);
