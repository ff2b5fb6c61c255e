/*
 * Converts guios to compact records and moves these through messages. The sender fills a record,
 * works out which fields are worth sending, and writes the mask followed by those fields; the
 * receiver reads the mask and fills in the same fields. One field walker serves mask building,
 * writing and reading, which keeps the three in agreement. Look-alike indices count within the
 * span of records, so both sides need the same records in the same order.
 */
#include "framework/network/guio_record.h"

#include <cstring>
#include <type_traits>

#include "framework/graphics/pixel_format.h"

namespace {

constexpr char menu_indent[] = "     ";
constexpr size_t menu_indent_length = sizeof menu_indent - 1;
constexpr int shade_percent = 110;

// The colour the guio shows: a menu item whose first drawing is still to shade it goes as the
// shade, so that the receiver draws what the sender draws, whichever of them drew first.
uint16_t shown_colour(const GUIO& guio) {
  return guio.shade_pending ? shade_colour(guio.colour, shade_percent) : guio.colour;
}

// Takes off one indent at most: a menu text with seven leading spaces keeps two, and one with
// fewer than five goes unchanged. The result points into the guio.
const char* sent_text(const GUIO& guio, bool in_menu) {
  if (in_menu && std::strncmp(guio.text, menu_indent, menu_indent_length) == 0)
    return guio.text + menu_indent_length;
  return guio.text;
}

// Each field of `mask` with its width, in the order of the mask's bits.
template <typename Field>
bool for_each_field(uint32_t mask, GuioRecord& record, Field field) {
  // This order is the wire order, and field_mask also derives each bit from it, so a new field
  // needs its place here to match its bit. The first false from `field` stops the walk, leaving
  // later fields untouched.
  return (!(mask & field_flags) || field(record.flags)) &&
         (!(mask & field_style) || field(record.style)) &&
         (!(mask & field_user_buffer) || field(record.user_buffer)) &&
         (!(mask & field_x1) || field(record.x1)) && (!(mask & field_y1) || field(record.y1)) &&
         (!(mask & field_x2) || field(record.x2)) && (!(mask & field_y2) || field(record.y2)) &&
         (!(mask & field_column) || field(record.column)) &&
         (!(mask & field_row) || field(record.row)) &&
         (!(mask & field_colour) || field(record.colour)) &&
         (!(mask & field_highlight_colour) || field(record.highlight_colour)) &&
         (!(mask & field_text_format) || field(record.text_format)) &&
         (!(mask & field_font) || field(record.font)) &&
         (!(mask & field_text_colour) || field(record.text_colour)) &&
         (!(mask & field_text) || field(record.text)) &&
         (!(mask & field_max_length) || field(record.max_length)) &&
         (!(mask & field_action) || field(record.action)) &&
         (!(mask & field_user_data) || field(record.user_data)) &&
         (!(mask & field_area) || field(record.area)) &&
         (!(mask & field_look_alike) || field(record.look_alike));
}

// The fields here, in looks_like and in look_fields must stay the same set, or a look-alike would
// arrive with a field missing or wrong.
void copy_look(GuioRecord& to, const GuioRecord& from) {
  to.flags = from.flags;
  to.style = from.style;
  to.colour = from.colour;
  to.highlight_colour = from.highlight_colour;
  to.text_format = from.text_format;
  to.font = from.font;
  to.text_colour = from.text_colour;
}

}  // namespace

bool GuioRecord::looks_like(const GuioRecord& other) const {
  return flags == other.flags && style == other.style && colour == other.colour &&
         highlight_colour == other.highlight_colour && text_format == other.text_format &&
         font == other.font && text_colour == other.text_colour;
}

GuioRecord record_of(const GUIO& guio, bool in_menu) {
  GuioRecord record;
  record.flags = guio.flags;
  record.style = guio.style;
  record.user_buffer = guio.user_buffer != nullptr ? 1 : 0;
  // The rectangle asked for, so that the receiver's grid places a guio of an area itself.
  record.x1 = int16_t(guio.wanted_x1);
  record.y1 = int16_t(guio.wanted_y1);
  record.x2 = int16_t(guio.wanted_x2);
  record.y2 = int16_t(guio.wanted_y2);
  record.column = uint8_t(guio.column);
  record.row = int16_t(guio.row);
  record.colour = shown_colour(guio);
  record.highlight_colour = guio.highlight_colour;
  record.text_format = guio.text_format;
  record.font = int8_t(guio.font);
  record.text_colour = guio.text_colour;
  copy_guio_text(record.text, sent_text(guio, in_menu));
  record.max_length = int16_t(guio.max_length);
  record.action = guio.action;
  record.user_data = guio.user_data;
  record.area = guio.area;
  return record;
}

uint32_t field_mask(const GuioRecord& record, std::span<const GuioRecord> earlier,
                    int16_t* look_alike) {
  uint32_t mask = 0;
  GuioRecord fields = record;
  // With every field but the look-alike visited, the shifted bit keeps step with GuioField: the
  // first visit stands for 0x1, the third, user_buffer, for 0x4. The lambda returns true even for
  // a zero field, as false would end the walk.
  for_each_field(~field_look_alike, fields, [&mask, bit = 1u](auto& value) mutable {
    bool zero = false;
    if constexpr (std::is_array_v<std::remove_reference_t<decltype(value)>>) {
      zero = value[0] == '\0';
    } else {
      zero = value == 0;
    }
    if (!zero) mask |= bit;
    bit <<= 1;
    return true;
  });
  // A guio with no look of its own sends nothing for it: naming another would only cost more.
  if ((mask & look_fields) == 0) return mask;
  const int nearest = int(earlier.size()) - 1;
  // Nearest first: with 12 earlier records, indices 11 down to 3 are tried.
  for (int back = 0; back < look_back && nearest - back >= 0; ++back) {
    if (!record.looks_like(earlier[nearest - back])) continue;
    *look_alike = int16_t(nearest - back);
    // One index replaces the look fields: a mask of 0x20B (flags, style, x1, colour) becomes
    // 0x80008.
    return (mask & ~look_fields) | field_look_alike;
  }
  return mask;
}

int put_guio_records(NETWORK_MSG& message, std::span<const GuioRecord> records) {
  for (size_t index = 0; index < records.size(); ++index) {
    // A copy, because field_mask fills in look_alike and the caller's records are const. The first
    // record has none before it and so never names another.
    GuioRecord record = records[index];
    const uint32_t mask = field_mask(record, records.first(index), &record.look_alike);
    if (!message.put(mask)) return 0;
    const bool written = for_each_field(mask, record, [&message](auto& value) {
      using Value = std::remove_reference_t<decltype(value)>;
      if constexpr (std::is_array_v<Value>) {
        return message.put_text(value) != 0;
      } else if constexpr (std::is_same_v<Value, uint8_t>) {
        // int8_t is signed char, a type distinct from char; without the cast below it would be
        // promoted to int instead of picking the one-byte overload. The width chosen here must
        // match what the receiver takes for the same field.
        return message.put(static_cast<unsigned char>(value)) != 0;
      } else if constexpr (std::is_same_v<Value, int8_t>) {
        return message.put(static_cast<char>(value)) != 0;
      } else {
        return message.put(value) != 0;
      }
    });
    // The records and fields already written stay in the message.
    if (!written) return 0;
  }
  return 1;
}

bool take_guio_record(ReceivedFields& fields, std::span<GuioRecord> records, int index) {
  GuioRecord& record = records[index];
  // Fields missing from the mask were zero at the sender, so nothing of a former record may
  // remain.
  record = GuioRecord{};
  uint32_t mask = 0;
  if (!fields.take(mask)) return false;
  const bool read = for_each_field(mask, record, [&fields](auto& value) {
    if constexpr (std::is_array_v<std::remove_reference_t<decltype(value)>>) {
      return fields.take_text(value, sizeof value);
    } else {
      return fields.take(value);
    }
  });
  if (!read) return false;
  if (mask & field_look_alike) {
    // Only a lower index is allowed, so the named record has been read and its own look already
    // filled in, even when it was itself a look-alike. Record 0 can name none.
    if (record.look_alike < 0 || record.look_alike >= index) return false;
    copy_look(record, records[record.look_alike]);
  }
  return true;
}
