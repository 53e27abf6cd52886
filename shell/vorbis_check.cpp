/*
 * Walks an Ogg Vorbis file before any decoder sees it and returns a reason for rejecting it, or an
 * empty string when it passes. CheckVorbisFile checks each page's bounds, stream serial and
 * checksum, and gathers the first three packets from the lacing values. It then hands them in
 * order to CheckIdentification, CheckComments and CheckSetup, and the channel count read by the
 * first feeds the coupling checks of the last. Each header check reads through a Bits reader,
 * which turns a read past the packet's end into a zero and a failure that stays set; the checks
 * test it at their ends.
 */
#include "shell/vorbis_check.h"

#include <cmath>
#include <string_view>
#include <vector>

namespace voranka {

namespace {

// The reasons CheckVorbisFile returns; every fault found at the page layer, from a missing byte to
// a wrong checksum, is reported as CutShort.
const std::string CutShort = "it is cut short or damaged";
const std::string NotVorbis = "it is not Ogg Vorbis";
const std::string BadComments = "its comments are out of bounds";
const std::string BadSetup = "its setup is out of bounds";

// A codebook's entries times its dimensions at most: the decoder's tables of a codebook take a
// few bytes for each, counted in an int (libvorbis's largest books have a few thousand).
constexpr std::uint32_t MostCodebookValues = 1u << 20;
// The comments header at most: a vendor and a few tags (libvorbis writes 60 bytes).
constexpr std::size_t MostCommentBytes = 4096;
// Tags at most in the comments header, checked before the loop so that a huge count read from the
// file never drives it.
constexpr std::uint32_t MostComments = 64;

// Reads four bytes little-endian from `at`; callers make sure they lie within the span.
std::uint32_t Le32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 |
         std::uint32_t{bytes[at + 2]} << 16 | std::uint32_t{bytes[at + 3]} << 24;
}

// A header packet's bits, the lowest of each byte first; reading past its end is a fault.
class Bits {
 public:
  // Holds a reference, so the packet must outlive the reader.
  explicit Bits(const std::vector<std::uint8_t>& packet) : packet_(packet) {}
  // Turns false on the first read or skip past the end and never turns back, so a check may read
  // on blindly and test once at the end.
  bool ok() const { return ok_; }
  // The next `count` bits, at most 32, as a number.
  std::uint32_t read(int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
      // Past the end it returns 0 at once, and the bits already gathered are dropped.
      if (at_ >= packet_.size() * 8) {
        ok_ = false;
        return 0;
      }
      // Bit `at_ % 8` of the current byte becomes bit `i` of the result, so the first bit read is
      // the lowest.
      value |= static_cast<std::uint32_t>((packet_[at_ / 8] >> (at_ % 8)) & 1) << i;
      ++at_;
    }
    return value;
  }
  void skip(std::uint64_t count) {
    // An overrun clamps the position to the end, so every later read fails as well instead of
    // reading on.
    if (count > packet_.size() * 8 - at_) ok_ = false;
    at_ = ok_ ? at_ + count : packet_.size() * 8;
  }
  // The packet's type and the bytes "vorbis".
  bool header(int type) {
    // The type byte is 1, 3 or 5 for the identification, comments and setup headers.
    if (read(8) != static_cast<std::uint32_t>(type)) return false;
    for (char c : std::string_view("vorbis"))
      if (read(8) != static_cast<unsigned char>(c)) return false;
    return true;
  }

 private:
  const std::vector<std::uint8_t>& packet_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

// The bits that hold any number up to `value`.
int BitsFor(std::uint32_t value) {
  // Counts the bits up to the highest set one; 5 (binary 101) gives 3 and 0 gives 0.
  int bits = 0;
  for (; value != 0; value >>= 1) ++bits;
  return bits;
}

// The largest r with r to the power `dimensions` at most `entries`.
std::uint32_t Lookup1Values(std::uint32_t entries, std::uint32_t dimensions) {
  // Multiplies in 64 bits and stops as soon as the power passes `entries`, so even many dimensions
  // never overflow.
  const auto fits = [&](std::uint64_t r) {
    std::uint64_t power = 1;
    for (std::uint32_t d = 0; d < dimensions; ++d)
      if ((power *= r) > entries) return false;
    return true;
  };
  // The floating-point root can land one off either way, so the two loops correct it. For 81
  // entries in 2 dimensions it starts at 9: 9*9 = 81 fits and 10*10 = 100 does not, giving 9.
  auto r = static_cast<std::uint32_t>(std::pow(entries, 1.0 / dimensions));
  while (r > 1 && !fits(r)) --r;
  while (fits(r + 1)) ++r;
  return r;
}

// Only an identification packet of exactly 30 bytes is accepted. Its version must be 0, with at
// least one channel, a nonzero rate, block-size exponents with 6 <= small <= large <= 13, and the
// framing bit set.
bool CheckIdentification(const std::vector<std::uint8_t>& packet, std::uint32_t& channels) {
  Bits bits(packet);
  if (packet.size() != 30 || !bits.header(1) || bits.read(32) != 0) return false;
  channels = bits.read(8);
  const std::uint32_t rate = bits.read(32);
  bits.skip(32 * 3);  // bit rates
  const std::uint32_t small = bits.read(4), large = bits.read(4);
  return channels >= 1 && rate > 0 && small >= 6 && small <= large && large <= 13 && bits.read(1);
}

// The vendor length and each tag length are first held to the packet's size, so the bit count
// handed to skip fits in 64 bits. Any overrun is left to the final ok().
bool CheckComments(const std::vector<std::uint8_t>& packet) {
  Bits bits(packet);
  if (packet.size() > MostCommentBytes || !bits.header(3)) return false;
  const std::uint32_t vendor = bits.read(32);
  if (vendor > packet.size()) return false;
  bits.skip(std::uint64_t{vendor} * 8);
  const std::uint32_t count = bits.read(32);
  if (count > MostComments) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t length = bits.read(32);
    if (length > packet.size()) return false;
    bits.skip(std::uint64_t{length} * 8);
  }
  return bits.read(1) == 1 && bits.ok();
}

// The setup header, read through field by field as the stream declares it: codebooks, time
// placeholders, floors, residues, mappings and modes, each count and index held to its bounds.
bool CheckSetup(const std::vector<std::uint8_t>& packet, std::uint32_t channels) {
  Bits bits(packet);
  if (!bits.header(5)) return false;
  // Counts are stored one less than their value, so 1 to 256 codebooks.
  const std::uint32_t codebooks = bits.read(8) + 1;
  // The `bits.ok()` test ends the loop once the packet runs out, instead of walking a count of
  // codebooks read as zeros.
  for (std::uint32_t b = 0; b < codebooks && bits.ok(); ++b) {
    const std::uint32_t sync = bits.read(24), dimensions = bits.read(16), entries = bits.read(24);
    // Besides the sync pattern, the product cap keeps the decoder's per-codebook tables within the
    // bound of MostCodebookValues.
    if (sync != 0x564342 || dimensions == 0 || entries == 0 ||
        std::uint64_t{dimensions} * entries > MostCodebookValues)
      return false;
    // Ordered lengths come as runs: each run is read in as many bits as the entries left need and
    // may not go past them. With 10 entries and 3 taken, a run is read in BitsFor(7) = 3 bits.
    if (bits.read(1)) {  // ordered lengths
      bits.read(5);
      for (std::uint32_t entry = 0; entry < entries && bits.ok();) {
        const std::uint32_t run = bits.read(BitsFor(entries - entry));
        if (run > entries - entry) return false;
        entry += run;
      }
    } else {
      // Sparse books carry a one-bit flag before each length, so only flagged entries have a 5-bit
      // length.
      const bool sparse = bits.read(1);
      for (std::uint32_t entry = 0; entry < entries && bits.ok(); ++entry)
        if (!sparse || bits.read(1)) bits.read(5);
    }
    const std::uint32_t lookup = bits.read(4);
    // Lookup types above 2 are rejected.
    if (lookup > 2) return false;
    if (lookup > 0) {
      bits.skip(32 + 32);  // the smallest value and the step
      const std::uint32_t valueBits = bits.read(4) + 1;
      bits.read(1);
      // Type 1 stores one value per step of the per-dimension grid, and type 2 stores one per
      // entry and dimension; both counts stay within MostCodebookValues.
      const std::uint32_t values =
          lookup == 1 ? Lookup1Values(entries, dimensions) : entries * dimensions;
      bits.skip(std::uint64_t{values} * valueBits);
    }
  }
  const std::uint32_t times = bits.read(6) + 1;
  // The time-domain placeholders must all read as zero.
  for (std::uint32_t t = 0; t < times; ++t)
    if (bits.read(16) != 0) return false;

  const std::uint32_t floors = bits.read(6) + 1;
  for (std::uint32_t f = 0; f < floors && bits.ok(); ++f) {
    // Each floor must be of type 1 with at most 31 partitions, matching the size of classOf.
    // Classes are 4-bit values, so at most 16, matching dimensionsOf.
    if (bits.read(16) != 1) return false;  // floor 0 is not decoded
    const std::uint32_t partitions = bits.read(5);
    std::uint32_t classOf[31], classes = 0;
    for (std::uint32_t p = 0; p < partitions; ++p) {
      classOf[p] = bits.read(4);
      if (classOf[p] + 1 > classes) classes = classOf[p] + 1;
    }
    std::uint32_t dimensionsOf[16];
    for (std::uint32_t c = 0; c < classes; ++c) {
      dimensionsOf[c] = bits.read(3) + 1;
      const std::uint32_t subclasses = bits.read(2);
      // The master book is read only when there are subclasses. Subclass books are stored one
      // higher, with 0 meaning none, hence `book - 1`.
      if (subclasses > 0 && bits.read(8) >= codebooks) return false;
      for (std::uint32_t s = 0; s < (1u << subclasses); ++s)
        if (const std::uint32_t book = bits.read(8); book != 0 && book - 1 >= codebooks)
          return false;
    }
    bits.read(2);
    // The X-list values use this width; their count comes from each partition's class dimensions.
    const int rangeBits = static_cast<int>(bits.read(4));
    for (std::uint32_t p = 0; p < partitions; ++p)
      for (std::uint32_t d = 0; d < dimensionsOf[classOf[p]]; ++d) bits.read(rangeBits);
  }

  const std::uint32_t residues = bits.read(6) + 1;
  for (std::uint32_t r = 0; r < residues && bits.ok(); ++r) {
    // Residue types 0 to 2 only, and the range must not run backwards.
    if (bits.read(16) > 2) return false;
    const std::uint32_t begin = bits.read(24), end = bits.read(24);
    bits.read(24);  // partition size
    const std::uint32_t classifications = bits.read(6) + 1;
    if (begin > end || bits.read(8) >= codebooks) return false;
    // At most 64 classifications (6 bits plus one), matching the array. Each cascade is a low
    // 3-bit part plus an optional high 5-bit part, one bit per pass, and each set bit names a book
    // to check.
    std::uint32_t cascade[64];
    for (std::uint32_t c = 0; c < classifications; ++c) {
      cascade[c] = bits.read(3);
      if (bits.read(1)) cascade[c] |= bits.read(5) << 3;
    }
    for (std::uint32_t c = 0; c < classifications; ++c)
      for (int pass = 0; pass < 8; ++pass)
        if ((cascade[c] >> pass & 1) && bits.read(8) >= codebooks) return false;
  }

  const std::uint32_t mappings = bits.read(6) + 1;
  for (std::uint32_t m = 0; m < mappings && bits.ok(); ++m) {
    // Only mapping type 0 is accepted.
    if (bits.read(16) != 0) return false;
    const std::uint32_t submaps = bits.read(1) ? bits.read(4) + 1 : 1;
    if (submaps > 15) return false;  // the decoder holds 15
    if (bits.read(1)) {
      const std::uint32_t steps = bits.read(8) + 1;
      // Channel numbers in coupling steps take the bits of the highest channel. With one channel
      // that is 0 bits, so magnitude and angle both read 0 and are rejected as equal.
      const int channelBits = BitsFor(channels - 1);
      for (std::uint32_t s = 0; s < steps; ++s) {
        const std::uint32_t magnitude = bits.read(channelBits), angle = bits.read(channelBits);
        if (magnitude == angle || magnitude >= channels || angle >= channels) return false;
      }
    }
    // The reserved field must be zero.
    if (bits.read(2) != 0) return false;
    if (submaps > 1)
      for (std::uint32_t c = 0; c < channels; ++c)
        if (bits.read(4) >= submaps) return false;
    // Each submap's first byte is an unused time slot, skipped. The floor and residue numbers must
    // name ones declared above.
    for (std::uint32_t s = 0; s < submaps; ++s) {
      bits.read(8);
      if (bits.read(8) >= floors || bits.read(8) >= residues) return false;
    }
  }

  const std::uint32_t modes = bits.read(6) + 1;
  // A mode's window and transform types must be zero and its mapping must exist. The closing
  // framing bit and ok() confirm that the packet was read to its end.
  for (std::uint32_t m = 0; m < modes; ++m) {
    bits.read(1);
    if (bits.read(16) != 0 || bits.read(16) != 0 || bits.read(8) >= mappings) return false;
  }
  return bits.read(1) == 1 && bits.ok();
}

}  // namespace

// CRC-32 with the polynomial 0x04C11DB7, not reflected, from 0.
std::uint32_t OggPageChecksum(std::span<const std::uint8_t> page) {
  // Most significant bit first, one bit at a time. The checksum field at bytes 22 to 25 is fed in
  // as zeros, so a stored page can be checked as it stands.
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < page.size(); ++i) {
    crc ^= static_cast<std::uint32_t>(i >= 22 && i < 26 ? 0 : page[i]) << 24;
    for (int bit = 0; bit < 8; ++bit) crc = (crc << 1) ^ ((crc & 0x80000000u) ? 0x04C11DB7u : 0);
  }
  return crc;
}

// `headers` holds the packet being gathered at its back. It begins with one empty packet, and a
// new one is opened each time a packet ends.
std::string CheckVorbisFile(std::span<const std::uint8_t> file) {
  // Ogg pages of one stream from the file's first byte to its last, the last one marked as the
  // stream's end, and the first three packets gathered from them.
  std::vector<std::vector<std::uint8_t>> headers(1);
  bool last = false;
  for (std::size_t at = 0; at < file.size();) {
    constexpr std::size_t Header = 27;
    // The subtractions compare remaining sizes rather than adding to `at`, so they cannot wrap. A
    // page after the end-of-stream page is also rejected, as is one whose serial (bytes 14 to 17)
    // differs from the first page's.
    if (last || file.size() - at < Header || Le32(file, at) != 0x5367674F /* "OggS" */ ||
        Le32(file, at + 14) != Le32(file, 14))
      return CutShort;
    // Byte 26 holds the segment count, followed by that many lacing bytes whose sum is the body
    // size.
    const std::size_t segments = file[at + 26];
    if (file.size() - at - Header < segments) return CutShort;
    std::size_t size = Header + segments;
    for (std::size_t k = 0; k < segments; ++k) size += file[at + Header + k];
    // Bytes 22 to 25 hold the stored checksum.
    if (file.size() - at < size || OggPageChecksum(file.subspan(at, size)) != Le32(file, at + 22))
      return CutShort;
    for (std::size_t k = 0, body = at + Header + segments; k < segments; ++k) {
      const std::uint8_t lacing = file[at + Header + k];
      // While fewer than three packets are complete, each segment's bytes join the current packet.
      // A lacing value of 255 carries the packet on, even across pages; anything shorter ends it.
      if (headers.size() <= 3)
        headers.back().insert(headers.back().end(), file.begin() + body,
                              file.begin() + body + lacing);
      // When the third packet ends a fourth, empty one is opened, the size reaches 4, and
      // gathering stops for the rest of the file.
      if (lacing < 255 && headers.size() <= 3) headers.emplace_back();
      body += lacing;
    }
    // Bit 2 of the header-type byte marks the stream's last page.
    last = (file[at + 5] & 4) != 0;
    at += size;
  }
  // A file that ends without that mark is taken as cut short.
  if (!last) return CutShort;
  std::uint32_t channels = 0;
  if (headers.size() < 4 || !CheckIdentification(headers[0], channels)) return NotVorbis;
  if (!CheckComments(headers[1])) return BadComments;
  if (!CheckSetup(headers[2], channels)) return BadSetup;
  return "";
}

}  // namespace voranka
