// Voice clips for the tests and the fuzzers: the fixtures in tests/clips, whose sound is known,
// and broken files made from them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace voranka::testing {

// The files tests/clips/NAME.ogg by NAME, compiled in: "ton-8000" holds 250 ms of a 440 Hz tone
// at 8000 Hz, "ton-22050" 400 ms of 660 Hz at 22050 Hz, both mono at an amplitude of 12000.
const std::map<std::string, std::vector<std::uint8_t>>& ClipFixtures();

// Gives every Ogg page of `file` the checksum its bytes make, as far as its pages can be walked,
// so that a change inside a page reaches the decoder behind the checksums.
void SealOggPages(std::vector<std::uint8_t>& file);

struct ClipCase {
  std::string name;
  std::vector<std::uint8_t> file;
  std::string why;  // a part of the reason the decoder gives for refusing it
};

// Files the decoder must refuse: cut short, damaged, not Vorbis, sizes and lengths out of range.
std::vector<ClipCase> MalformedClipCases();

}  // namespace voranka::testing
