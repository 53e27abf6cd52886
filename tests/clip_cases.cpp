/*
 * Builds broken Ogg Vorbis files from the 8000 Hz fixture for the decoder tests and fuzzers. Pages
 * walks a file's Ogg pages from its start. SealOggPages uses that walk to write a fresh checksum
 * into each page, so an edit inside a page reaches the Vorbis decoder instead of failing the
 * page's checksum. MalformedClipCases cuts, pads or edits copies of the fixture and pairs each one
 * with part of the reason the decoder must give for refusing it.
 */
#include "tests/clip_cases.h"

#include <algorithm>
#include <string_view>

#include "shell/clips.h"
#include "shell/vorbis_check.h"

namespace voranka::testing {

namespace {

struct Page {
  size_t at = 0;
  size_t size = 0;
};

// The file's pages, as far as they can be walked.
std::vector<Page> Pages(const std::vector<std::uint8_t>& file) {
  std::vector<Page> pages;
  // The walk stops at the first spot that does not begin with "Og", or whose 27-byte header,
  // segment table or body runs past the file's end. A page's body length is the sum of its segment
  // table's bytes.
  for (size_t at = 0; at + 27 <= file.size() && file[at] == 'O' && file[at + 1] == 'g';) {
    const size_t segments = file[at + 26];
    if (at + 27 + segments > file.size()) break;
    size_t size = 27 + segments;
    for (size_t k = 0; k < segments; ++k) size += file[at + 27 + k];
    if (at + size > file.size()) break;
    pages.push_back({at, size});
    at += size;
  }
  return pages;
}

size_t Le32(const std::vector<std::uint8_t>& file, size_t at) {
  // The top byte is widened first: shifted as a promoted int, a value of 128 or more would
  // overflow.
  return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | size_t{file[at + 3]} << 24;
}

size_t Find(const std::vector<std::uint8_t>& file, std::string_view text) {
  return static_cast<size_t>(std::search(file.begin(), file.end(), text.begin(), text.end()) -
                             file.begin());
}

}  // namespace

void SealOggPages(std::vector<std::uint8_t>& file) {
  for (const Page& page : Pages(file)) {
    const std::uint32_t crc = OggPageChecksum(std::span(file).subspan(page.at, page.size));
    for (int i = 0; i < 4; ++i)
      file[page.at + 22 + static_cast<size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
  }
}

std::vector<ClipCase> MalformedClipCases() {
  const std::vector<std::uint8_t>& tone = ClipFixtures().at("ton-8000");
  const std::vector<Page> pages = Pages(tone);
  // The three headers, whose fields named here stand on whole bytes.
  const size_t identification = Find(tone, "\x01vorbis"), comments = Find(tone, "\x03vorbis"),
               setup = Find(tone, "\x05vorbis");
  std::vector<ClipCase> cases;
  const std::string cut = "cut short or damaged";
  // A change inside the pages, whose checksums are made again: the decoder must refuse it.
  const auto changed = [&](std::string name, size_t at, std::vector<std::uint8_t> bytes,
                           std::string why) {
    std::vector<std::uint8_t> file = tone;
    // Overwrites bytes in place, so the file keeps its length and its page boundaries.
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
    SealOggPages(file);
    cases.push_back({std::move(name), std::move(file), std::move(why)});
  };

  cases.push_back({"empty", {}, cut});
  cases.push_back({"cut in half",
                   {tone.begin(), tone.begin() + static_cast<std::ptrdiff_t>(tone.size() / 2)},
                   cut});
  cases.push_back({"one byte short", {tone.begin(), tone.end() - 1}, cut});
  std::vector<std::uint8_t> file = tone;
  file.push_back(0);
  cases.push_back({"a byte after the end", file, cut});
  file = tone;
  file[2] = 'X';
  cases.push_back({"not Ogg", file, cut});
  file = tone;
  // Not resealed, so the last page's checksum no longer matches and the file counts as damaged.
  file[file.size() - 20] ^= 0x10;
  cases.push_back({"a bit flipped in the sound", file, cut});
  file.assign(3000, 0);
  // A fixed seed, so the garbage is the same bytes on every run.
  std::uint32_t random = 12345;
  for (std::uint8_t& byte : file)
    byte = static_cast<std::uint8_t>((random = random * 1103515245u + 12345u) >> 24);
  cases.push_back({"garbage", file, cut});
  file.assign(MaxClipFileBytes + 1, 0);
  cases.push_back({"larger than the limit", file, "larger than 512 KiB"});

  // Offset 6 from the packet type byte is the last letter of the "vorbis" signature.
  changed("not Vorbis", identification + 6, {'z'}, "not Ogg Vorbis");
  changed("two channels", identification + 11, {2}, "2 channels");
  changed("a rate of 0 Hz", identification + 12, {0, 0, 0, 0}, "not Ogg Vorbis");
  changed("a rate of 96000 Hz", identification + 12, {0x00, 0x77, 0x01, 0x00}, "rate of 96000 Hz");
  changed("a rate of 4294967295 Hz", identification + 12, {0xFF, 0xFF, 0xFF, 0xFF},
          "rate of 4294967295 Hz");
  // Lengths and counts that the decoder would trust with its memory.
  changed("a vendor of 4294967295 bytes", comments + 7, {0xFF, 0xFF, 0xFF, 0xFF},
          "comments are out of bounds");
  // The vendor length is read from the unchanged fixture, so the comment count is found right
  // after the vendor string.
  const size_t vendor = Le32(tone, comments + 7);
  changed("a billion comments", comments + 11 + vendor, {0x00, 0xCA, 0x9A, 0x3B},
          "comments are out of bounds");
  // Per the Vorbis setup layout, these five bytes are the first codebook's 16-bit dimension count
  // and the low three bytes of its entry count, just after the codebook count and the 3-byte sync
  // pattern.
  changed("a codebook of 16 million entries", setup + 11, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
          "setup is out of bounds");

  // The headers alone, ended there.
  file.assign(tone.begin(), tone.begin() + static_cast<std::ptrdiff_t>(pages[2].at));
  // Bit 4 of the header-type byte marks the end of the stream. Setting it on the second page ends
  // the stream before any sound page.
  file[pages[1].at + 5] |= 4;
  SealOggPages(file);
  cases.push_back({"no sound", file, "holds no sound"});
  // The sound's pages again and again, 31.25 s long, the last of them ending the stream.
  file.assign(tone.begin(), tone.begin() + static_cast<std::ptrdiff_t>(pages[2].at));
  // 125 copies of the fixture's 250 ms make 31.25 s. The end-of-stream bit is cleared on every
  // copy except the last, so the stream ends only once.
  for (int copy = 0; copy < 125; ++copy) {
    for (size_t p = 2; p < pages.size(); ++p) {
      const size_t at = file.size();
      file.insert(file.end(), tone.begin() + static_cast<std::ptrdiff_t>(pages[p].at),
                  tone.begin() + static_cast<std::ptrdiff_t>(pages[p].at + pages[p].size));
      if (copy < 124) file[at + 5] &= static_cast<std::uint8_t>(~4u);
    }
  }
  SealOggPages(file);
  cases.push_back({"31 seconds", file, "longer than 30 s"});
  return cases;
}

}  // namespace voranka::testing
