#pragma once
// The record in which a guio travels: a mask of the fields that are not zero, then only those
// fields. A guio that looks like one of the nine before it (same flags, style, colours, text
// format and font) names that guio instead of repeating the seven fields.

#include <cstdint>
#include <span>

#include "framework/network/network_msg.h"
#include "framework/network/received_fields.h"
#include "framework/screens/guio.h"

enum GuioField : uint32_t {
  field_flags = 0x1,
  field_style = 0x2,
  field_user_buffer = 0x4,
  field_x1 = 0x8,
  field_y1 = 0x10,
  field_x2 = 0x20,
  field_y2 = 0x40,
  field_column = 0x80,
  field_row = 0x100,
  field_colour = 0x200,
  field_highlight_colour = 0x400,
  field_text_format = 0x800,
  field_font = 0x1000,
  field_text_colour = 0x2000,
  field_text = 0x4000,
  field_max_length = 0x8000,
  field_action = 0x10000,
  field_user_data = 0x20000,
  field_area = 0x40000,
  field_look_alike = 0x80000,
};

// The seven fields that a look-alike shares.
constexpr uint32_t look_fields = field_flags | field_style | field_colour | field_highlight_colour |
                                 field_text_format | field_font | field_text_colour;

// How many guios back the sender looks for a look-alike.
constexpr int look_back = 9;

// A guio as it travels, each field at its width on the wire.
struct GuioRecord {
  uint32_t flags = 0;
  uint32_t style = 0;
  uint32_t user_buffer = 0;  // non-zero: the sender's edit box has a buffer
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint8_t column = 0;
  int16_t row = 0;
  uint16_t colour = 0;
  uint16_t highlight_colour = 0;
  uint32_t text_format = 0;
  int8_t font = 0;
  uint16_t text_colour = 0;
  char text[guio_text_capacity] = {};
  int16_t max_length = 0;
  int32_t action = 0;
  int32_t user_data = 0;
  int16_t area = 0;
  int16_t look_alike = 0;  // the earlier guio named by field_look_alike

  bool looks_like(const GuioRecord& other) const;
};

// The record of `guio`. A menu item goes without the five spaces its menu put before its text,
// which the receiver's menu puts back; `in_menu` says whether it is one.
GuioRecord record_of(const GUIO& guio, bool in_menu);

// The mask of the fields `record` sends, given the records before it (nearest last).
uint32_t field_mask(const GuioRecord& record, std::span<const GuioRecord> earlier,
                    int16_t* look_alike);

// Writes `records` in order, each with its mask; 1, or 0 when the message is full.
int put_guio_records(NETWORK_MSG& message, std::span<const GuioRecord> records);

// Reads the next record into `records[index]`; a look-alike takes its seven fields from the
// record it names, which must come before it. False when the record is short or names a guio
// that is not earlier.
bool take_guio_record(ReceivedFields& fields, std::span<GuioRecord> records, int index);
