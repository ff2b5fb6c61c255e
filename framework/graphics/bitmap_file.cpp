#include "framework/graphics/bitmap_file.h"

#include <limits>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

#include "base/byte_io.h"

namespace {

constexpr uint16_t bitmap_type = 0x4D42;  // "BM"
constexpr uint32_t windows_info_size = 40;
constexpr uint32_t uncompressed = 0;

void read_file_header(ByteReader& in, BitmapHeaders* headers) {
  headers->type = in.u16();
  in.skip(4);  // file size
  in.skip(4);  // reserved
  headers->data_offset = in.u32();
}

void read_info_header(ByteReader& in, BitmapHeaders* headers) {
  headers->info_size = in.u32();
  headers->width = in.i32();
  headers->height = in.i32();
  in.skip(2);  // planes
  headers->bits_per_pixel = in.u16();
  headers->compression = in.u32();
  in.skip(20);  // image size, resolution, colour counts
}

// One component scaled for dimming: c x 9 / 16 + 16 in integers, exactly c x 0.5625 + 16
// truncated.
unsigned dimmed(unsigned c) {
  return ((c * 9) >> 4) + 16;
}

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))

// Thirty-two pixels at a time with byte shuffles: each 128-bit half of a vector takes sixteen
// pixels, whose 48 stored bytes are sorted into a vector of blues, one of greens and one of reds;
// each byte is dimmed through two 16-entry tables of its nibbles, and the high and low bytes of
// the pixels are put together with shifts and masks. Every shift moves 16-bit lanes, and the mask
// after it keeps only bits that came from the same byte.

// The shuffle that picks component `component` of each of sixteen pixels out of stored bytes
// 16 x `part` to 16 x `part` + 15, leaving 0 where the byte lies in another part.
struct Shuffle {
  alignas(16) int8_t index[16];
};
constexpr Shuffle component_shuffle(int component, int part) {
  Shuffle shuffle{};
  for (int i = 0; i < 16; ++i) {
    const int at = 3 * i + component - 16 * part;
    shuffle.index[i] = static_cast<int8_t>(at >= 0 && at < 16 ? at : -128);
  }
  return shuffle;
}
constexpr Shuffle shuffles[3][3] = {
    {component_shuffle(0, 0), component_shuffle(0, 1), component_shuffle(0, 2)},
    {component_shuffle(1, 0), component_shuffle(1, 1), component_shuffle(1, 2)},
    {component_shuffle(2, 0), component_shuffle(2, 1), component_shuffle(2, 2)},
};

// c x 9 / 16 + 16 for c = 16h + l is (9h + 16) + (9l / 16), each a table of one nibble.
constexpr Shuffle dim_high_nibble() {
  Shuffle table{};
  for (int h = 0; h < 16; ++h) table.index[h] = static_cast<int8_t>(9 * h + 16);
  return table;
}
constexpr Shuffle dim_low_nibble() {
  Shuffle table{};
  for (int l = 0; l < 16; ++l) table.index[l] = static_cast<int8_t>((9 * l) >> 4);
  return table;
}
constexpr Shuffle dim_high = dim_high_nibble();
constexpr Shuffle dim_low = dim_low_nibble();

#define KIT_AVX2 __attribute__((target("avx2")))

// The same sixteen bytes in both halves.
KIT_AVX2 __m256i both_halves(const Shuffle& shuffle) {
  return _mm256_broadcastsi128_si256(
      _mm_load_si128(reinterpret_cast<const __m128i*>(shuffle.index)));
}

KIT_AVX2 __m256i gather_component(const __m256i parts[3], int component) {
  const __m256i first = _mm256_shuffle_epi8(parts[0], both_halves(shuffles[component][0]));
  const __m256i second = _mm256_shuffle_epi8(parts[1], both_halves(shuffles[component][1]));
  const __m256i third = _mm256_shuffle_epi8(parts[2], both_halves(shuffles[component][2]));
  return _mm256_or_si256(first, _mm256_or_si256(second, third));
}

KIT_AVX2 __m256i dim_bytes(__m256i c) {
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i high = _mm256_and_si256(_mm256_srli_epi16(c, 4), nibble);
  const __m256i low = _mm256_and_si256(c, nibble);
  return _mm256_add_epi8(_mm256_shuffle_epi8(both_halves(dim_high), high),
                         _mm256_shuffle_epi8(both_halves(dim_low), low));
}

// Stored bytes 16 x part to 16 x part + 15 of pixels 0-15 in the low half, of pixels 16-31 in the
// high half.
KIT_AVX2 __m256i load_part(const uint8_t* row, int part) {
  return _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(row + 48 + 16 * part),
                             reinterpret_cast<const __m128i*>(row + 16 * part));
}

template <bool rgb565, bool dim>
KIT_AVX2 int32_t decode_avx2(const uint8_t* row, int32_t width, uint16_t* pixels) {
  const __m256i low_green_mask = _mm256_set1_epi8(static_cast<char>(0xE0));
  const __m256i blue_mask = _mm256_set1_epi8(0x1F);
  int32_t x = 0;
  for (; x + 32 <= width; x += 32, row += 96) {
    const __m256i parts[3] = {load_part(row, 0), load_part(row, 1), load_part(row, 2)};
    __m256i blue = gather_component(parts, 0);
    __m256i green = gather_component(parts, 1);
    __m256i red = gather_component(parts, 2);
    if constexpr (dim) {
      blue = dim_bytes(blue);
      green = dim_bytes(green);
      red = dim_bytes(red);
    }
    __m256i high;
    __m256i low;
    if constexpr (rgb565) {
      // rrrrrggg gggbbbbb
      high = _mm256_or_si256(_mm256_and_si256(red, _mm256_set1_epi8(static_cast<char>(0xF8))),
                             _mm256_and_si256(_mm256_srli_epi16(green, 5), _mm256_set1_epi8(7)));
      low = _mm256_or_si256(_mm256_and_si256(_mm256_slli_epi16(green, 3), low_green_mask),
                            _mm256_and_si256(_mm256_srli_epi16(blue, 3), blue_mask));
    } else {
      // 0rrrrrgg gggbbbbb
      high = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(red, 1), _mm256_set1_epi8(0x7C)),
                             _mm256_and_si256(_mm256_srli_epi16(green, 6), _mm256_set1_epi8(3)));
      low = _mm256_or_si256(_mm256_and_si256(_mm256_slli_epi16(green, 2), low_green_mask),
                            _mm256_and_si256(_mm256_srli_epi16(blue, 3), blue_mask));
    }
    // Low byte first, as the pixels lie in memory; the unpacks work within each half, which
    // leaves pixels 0-7 and 16-23 in `first`, 8-15 and 24-31 in `second`.
    const __m256i first = _mm256_unpacklo_epi8(low, high);
    const __m256i second = _mm256_unpackhi_epi8(low, high);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + x),
                        _mm256_permute2x128_si256(first, second, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + x + 16),
                        _mm256_permute2x128_si256(first, second, 0x31));
  }
  return x;
}

// The pixels converted in blocks of thirty-two; the caller converts the rest one by one.
int32_t decode_in_blocks(const uint8_t* row, int32_t width, const PixelPacker& packer,
                         uint16_t* pixels) {
  static const bool has_avx2 = __builtin_cpu_supports("avx2");
  if (!has_avx2) return 0;
  if (packer.rgb565)
    return packer.dim ? decode_avx2<true, true>(row, width, pixels)
                      : decode_avx2<true, false>(row, width, pixels);
  return packer.dim ? decode_avx2<false, true>(row, width, pixels)
                    : decode_avx2<false, false>(row, width, pixels);
}

#else

int32_t decode_in_blocks(const uint8_t*, int32_t, const PixelPacker&, uint16_t*) {
  return 0;
}

#endif

}  // namespace

BitmapFault read_bitmap_headers(std::span<const uint8_t> bytes, BitmapHeaders* headers) {
  ByteReader in(bytes);
  read_file_header(in, headers);
  if (!in.ok()) return BitmapFault::short_file_header;
  if (headers->type != bitmap_type) return BitmapFault::not_a_bitmap;
  read_info_header(in, headers);
  if (!in.ok()) return BitmapFault::short_info_header;
  if (headers->info_size != windows_info_size) return BitmapFault::not_a_windows_bitmap;
  if (headers->height <= 0) return BitmapFault::no_positive_height;
  if (headers->width <= 0) return BitmapFault::no_positive_width;
  if (headers->bits_per_pixel != 24) return BitmapFault::not_24_bit;
  // Compressed rows are shorter than raw ones and mean something else byte for byte: read as
  // raw they would give a wrong picture or a misleading "unable to read" report.
  if (headers->compression != uncompressed) return BitmapFault::compressed;
  return BitmapFault::none;
}

uint64_t bitmap_row_stride(int32_t width) {
  const uint64_t w = static_cast<uint64_t>(width);
  return w * 3 + w % 4;
}

BitmapFault bitmap_picture_bytes(int32_t width, int32_t height, int32_t* bytes) {
  const int64_t size = int64_t{width} * height * 2;
  if (width <= 0 || height <= 0 || size > std::numeric_limits<int32_t>::max())
    return BitmapFault::too_large;
  *bytes = static_cast<int32_t>(size);
  return BitmapFault::none;
}

BitmapFault missing_bitmap_component(uint64_t available, int32_t width, int32_t height) {
  const uint64_t stride = bitmap_row_stride(width);
  const uint64_t row_bytes = static_cast<uint64_t>(width) * 3;
  const uint64_t rows = static_cast<uint64_t>(height);
  if (available >= (rows - 1) * stride + row_bytes) return BitmapFault::none;
  const uint64_t into_row = available % stride;
  // Ran out inside the padding: the next read is the first blue of the following row.
  if (into_row >= row_bytes) return BitmapFault::missing_blue;
  switch (into_row % 3) {
    case 0: return BitmapFault::missing_blue;
    case 1: return BitmapFault::missing_green;
    default: return BitmapFault::missing_red;
  }
}

PixelPacker make_pixel_packer(bool rgb565, bool dim) {
  PixelPacker packer;
  packer.rgb565 = rgb565;
  packer.dim = dim;
  for (unsigned value = 0; value < 256; ++value) {
    const unsigned c = dim ? dimmed(value) : value;
    packer.blue[value] = static_cast<uint16_t>(c >> 3);
    packer.green[value] = static_cast<uint16_t>(rgb565 ? (c & 0xFC) << 3 : (c & 0xF8) << 2);
    packer.red[value] = static_cast<uint16_t>(rgb565 ? (c & 0xF8) << 8 : (c & 0xF8) << 7);
  }
  return packer;
}

void decode_bitmap_row(const uint8_t* row, int32_t width, const PixelPacker& packer,
                       uint16_t* pixels) {
  int32_t x = decode_in_blocks(row, width, packer, pixels);
  for (row += 3 * x; x < width; ++x, row += 3)
    pixels[x] = packer.blue[row[0]] | packer.green[row[1]] | packer.red[row[2]];
}
