// What a clip's file must be before stb_vorbis reads it. stb_vorbis reads the pages without their
// checksums, stops quietly where a file is cut short, and trusts lengths and counts in the headers
// that it uses for its memory (Debian 12's copy has the faults of CVE-2023-45675 to -45681 among
// them). So the file is walked here first: whole Ogg pages of one stream, each with its checksum
// right, and the stream's three Vorbis headers read to their last bit with every length, count and
// index kept within what the format allows and what the decoder's arrays hold.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace voranka {

// Ogg's page checksum over a whole page (its own checksum field counted as zero).
std::uint32_t OggPageChecksum(std::span<const std::uint8_t> page);

// The reason the file is not such a stream, or "" when it is.
std::string CheckVorbisFile(std::span<const std::uint8_t> file);

}  // namespace voranka
