#include "framework/screens/area_creation_log.h"

namespace {

void put_weights(MessageWriter& log, const uint8_t* weights, uint8_t count) {
  log.put_uint8(weights ? 1 : 0);
  if (weights) log.put_block(weights, count);
}

}  // namespace

void log_area_creation(MessageWriter& log, const AreaRequest& request) {
  log.put_int16(int16_t(request.x1));
  log.put_int16(int16_t(request.y1));
  log.put_int16(int16_t(request.x2));
  log.put_int16(int16_t(request.y2));
  log.put_uint8(request.columns);
  put_weights(log, request.column_weights, request.columns);
  log.put_uint8(request.rows);
  put_weights(log, request.row_weights, request.rows);
  log.put_uint32(request.flags);
  log.put_uint16(request.colour);
  log.put_int16(request.owner);
}
