// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/png_encoder.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace aerimon::chart {
namespace {

// --- checksums ---------------------------------------------------------------

std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0) {
  // Built on the first call and kept. Entry n is what eight shifts of the reflected polynomial
  // make of byte n, so the loop below handles a whole byte per lookup.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // Inverted here and again on return, so passing an earlier result as crc continues that checksum
  // over further bytes.
  crc = ~crc;
  for (const char b : bytes) crc = table[(crc ^ static_cast<unsigned char>(b)) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::uint32_t Adler32(const std::vector<unsigned char>& bytes) {
  std::uint32_t a = 1, b = 0;
  for (const unsigned char v : bytes) {
    // Reducing at each byte keeps both sums below 65521, so they cannot overflow and each fits its
    // 16-bit half of the result.
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

void PutBigEndian(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift));
}

// --- deflate with the fixed codes ----------------------------------------------

class BitWriter {
 public:
  // `count` bits of `value`, least significant first (deflate's order for
  // everything but Huffman codes).
  void Bits(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) Bit((value >> i) & 1);
  }
  // A Huffman code, most significant bit first.
  void Code(std::uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1);
  }
  // Pads the last partial byte with zero bits and moves the buffer out, so the writer is spent
  // afterwards.
  std::string Finish() {
    if (filled_ > 0) out_.push_back(static_cast<char>(current_));
    return std::move(out_);
  }

 private:
  // Fills each byte from its lowest bit upwards; Bits and Code differ only in the order in which
  // they hand their bits over.
  void Bit(std::uint32_t bit) {
    current_ |= bit << filled_;
    if (++filled_ == 8) {
      out_.push_back(static_cast<char>(current_));
      current_ = 0;
      filled_ = 0;
    }
  }
  std::string out_;
  std::uint32_t current_ = 0;
  int filled_ = 0;
};

// The fixed code has four ranges of symbols with lengths of 8, 9, 7 and 8 bits. Literal 65 becomes
// 0x71 in 8 bits, and the end marker 256 becomes seven zero bits.
void LiteralOrLength(BitWriter& w, int symbol) {
  if (symbol < 144) w.Code(0x30 + symbol, 8);
  else if (symbol < 256) w.Code(0x190 + symbol - 144, 9);
  else if (symbol < 280) w.Code(symbol - 256, 7);
  else w.Code(0xC0 + symbol - 280, 8);
}

// Entry i of the base and extra tables belongs to length symbol 257 + i: the base is the shortest
// length it covers, and the extra bits carry the offset from it.
constexpr int kLengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistanceBase[] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                 33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                 1025, 1537, 2049, 3073, 4097, 6145,  8193,  12289, 16385, 24577};
constexpr int kDistanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                  6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void Match(BitWriter& w, int length, int distance) {
  // Searches down for the largest base not above the length, which must be at least 3 or the index
  // would run below zero. Length 20 stops at base 19, index 12: symbol 269, then offset 1 in two
  // bits.
  int l = 28;
  while (kLengthBase[l] > length) --l;
  LiteralOrLength(w, 257 + l);
  w.Bits(static_cast<std::uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
  // The same search for the distance, which must be at least 1. Distance 100 stops at base 97,
  // code 13, with offset 3 in five extra bits.
  int d = 29;
  while (kDistanceBase[d] > distance) --d;
  w.Code(static_cast<std::uint32_t>(d), 5);
  w.Bits(static_cast<std::uint32_t>(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

// One final block with the fixed codes; repeats found through a hash of
// each three bytes, the longest of the last few candidates taken.
std::string Deflate(const std::vector<unsigned char>& data) {
  constexpr int kWindow = 32768, kMinMatch = 3, kMaxMatch = 258, kChain = 48;
  constexpr int kHashBits = 15;
  // head holds the latest position for each hash and previous links each position to the one
  // before it with that hash; -1 ends a chain. previous has one slot per window position, so old
  // links are overwritten as the data advances.
  std::vector<int> head(1 << kHashBits, -1), previous(kWindow, -1);
  const int n = static_cast<int>(data.size());
  auto hash = [&](int at) {
    return ((data[at] << 10) ^ (data[at + 1] << 5) ^ data[at + 2]) & ((1 << kHashBits) - 1);
  };
  auto insert = [&](int at) {
    // The hash reads three bytes, so the last two positions cannot be entered.
    if (at + kMinMatch > n) return;
    const int h = hash(at);
    previous[at % kWindow] = head[h];
    head[h] = at;
  };
  BitWriter w;
  w.Bits(1, 1);  // the last block
  w.Bits(1, 2);  // fixed Huffman codes
  int at = 0;
  while (at < n) {
    int bestLength = 0, bestDistance = 0;
    if (at + kMinMatch <= n) {
      const int limit = std::min(kMaxMatch, n - at);
      int candidate = head[hash(at)];
      // The walk ends at the end of the chain, beyond the window's reach, or after 48 candidates,
      // which bounds the time spent on repetitive data.
      for (int chain = 0; candidate >= 0 && at - candidate <= kWindow && chain < kChain; ++chain) {
        // The compared bytes may run past `at` into those being coded: five equal bytes become one
        // literal and a match of length 4 at distance 1.
        int length = 0;
        while (length < limit && data[candidate + length] == data[at + length]) ++length;
        if (length > bestLength) {
          bestLength = length;
          bestDistance = at - candidate;
          if (length == limit) break;
        }
        const int next = previous[candidate % kWindow];
        if (next >= candidate) break;  // the slot was reused by a later position
        candidate = next;
      }
    }
    if (bestLength >= kMinMatch) {
      Match(w, bestLength, bestDistance);
      // Positions inside the match are entered too, so a later repeat can begin at any of them.
      for (int k = 0; k < bestLength; ++k) insert(at + k);
      at += bestLength;
    } else {
      LiteralOrLength(w, data[at]);
      insert(at);
      ++at;
    }
  }
  LiteralOrLength(w, 256);  // end of block
  return w.Finish();
}

void PutChunk(std::string& png, std::string_view type, std::string_view data) {
  PutBigEndian(png, static_cast<std::uint32_t>(data.size()));
  // The CRC covers the type and the data but not the length, so those two are joined first.
  std::string body(type);
  body += data;
  png += body;
  PutBigEndian(png, Crc32(body));
}

// The PNG filter of a row that leaves the smallest sum of its bytes taken
// as signed: none, the byte to the left (Sub) or the byte above (Up).
int ChooseFilter(const unsigned char* row, const unsigned char* above, std::size_t size,
                 int bytesPerPixel) {
  // Taken as signed, a byte of 250 costs 6, since small differences either way tend to compress
  // well.
  long sums[3] = {0, 0, 0};
  for (std::size_t i = 0; i < size; ++i) {
    const int left = i >= static_cast<std::size_t>(bytesPerPixel) ? row[i - bytesPerPixel] : 0;
    const int up = above ? above[i] : 0;
    sums[0] += std::abs(static_cast<signed char>(row[i]));
    sums[1] += std::abs(static_cast<signed char>(static_cast<unsigned char>(row[i] - left)));
    sums[2] += std::abs(static_cast<signed char>(static_cast<unsigned char>(row[i] - up)));
  }
  // The index is also the PNG filter number written before the row; a tie keeps the lower one.
  int best = 0;
  for (int f = 1; f < 3; ++f) {
    if (sums[f] < sums[best]) best = f;
  }
  return best;
}

}  // namespace

std::string EncodePng(int width, int height, const std::vector<std::uint32_t>& pixels) {
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  std::vector<unsigned char> rows(rowBytes * static_cast<std::size_t>(height));
  // Stops at the shorter of the two: missing pixels stay zero, and surplus ones are ignored.
  for (std::size_t i = 0; i < pixels.size() && i * 4 < rows.size(); ++i) {
    const std::uint32_t p = pixels[i];
    const std::uint32_t a = p >> 24;
    // PNG keeps colours apart from their alpha.
    auto straight = [a](std::uint32_t c) {
      // Adding half of alpha rounds to nearest: 64 at alpha 128 becomes (16320 + 64) / 128 = 128.
      // Alpha 0 is taken apart to avoid dividing by zero.
      return static_cast<unsigned char>(a == 0 ? 0 : a == 255 ? c : (c * 255 + a / 2) / a);
    };
    rows[4 * i] = straight((p >> 16) & 0xFF);
    rows[4 * i + 1] = straight((p >> 8) & 0xFF);
    rows[4 * i + 2] = straight(p & 0xFF);
    rows[4 * i + 3] = static_cast<unsigned char>(a);
  }
  std::vector<unsigned char> filtered;
  filtered.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = rows.data() + rowBytes * y;
    const unsigned char* above = y > 0 ? row - rowBytes : nullptr;
    const int filter = ChooseFilter(row, above, rowBytes, 4);
    filtered.push_back(static_cast<unsigned char>(filter));
    // Differences are taken from the unfiltered rows, so one row's choice of filter does not
    // affect the next.
    for (std::size_t i = 0; i < rowBytes; ++i) {
      const unsigned char left = i >= 4 ? row[i - 4] : 0;
      const unsigned char up = above ? above[i] : 0;
      filtered.push_back(static_cast<unsigned char>(row[i] - (filter == 1 ? left : filter == 2 ? up : 0)));
    }
  }
  std::string zlib = {'\x78', '\x01'};  // deflate, 32 KiB window, no dictionary
  zlib += Deflate(filtered);
  // The zlib checksum covers the bytes before compression, filter bytes included.
  PutBigEndian(zlib, Adler32(filtered));

  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  // Built from a list of characters because a plain string literal would end at its first zero
  // byte.
  header += std::string{'\x08', '\x06', '\0', '\0', '\0'};  // 8 bits, RGBA, deflate, filtered, not interlaced
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", zlib);
  PutChunk(png, "IEND", {});
  return png;
}

}  // namespace aerimon::chart
