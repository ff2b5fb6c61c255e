/*
 * Writes an area request field by field in a fixed order, which a reader has to follow exactly.
 */
#include "framework/screens/area_creation_log.h"

namespace {

void put_weights(NETWORK_MSG& log, const uint8_t* weights, uint8_t count) {
  // This byte says whether weights follow; how many is the count put just before, so count and
  // weights must stay together.
  log.put(static_cast<unsigned char>(weights ? 1 : 0));
  if (weights) log.put_block(weights, count);
}

}  // namespace

void log_area_creation(NETWORK_MSG& log, const AreaRequest& request) {
  log.put(int16_t(request.x1));
  log.put(int16_t(request.y1));
  log.put(int16_t(request.x2));
  log.put(int16_t(request.y2));
  log.put(static_cast<unsigned char>(request.columns));
  put_weights(log, request.column_weights, request.columns);
  log.put(static_cast<unsigned char>(request.rows));
  put_weights(log, request.row_weights, request.rows);
  log.put(request.flags);
  log.put(request.colour);
  log.put(request.owner);
}
