// The voice's clips: decoding them, refusing broken ones, and the library that loads them when
// first asked for and says once why one is silent.
#include "shell/clips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "tests/clip_cases.h"
#include "tests/harness.h"

namespace voranka::testing {
namespace {

void WriteClip(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  // Written in binary mode, so the bytes reach the file unchanged.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

TEST(Clips, TheFixturesDecodeToTheirTones) {
  struct Tone {
    const char* name;
    int rate, ms;
    double hz;
  };
  for (const Tone& tone : {Tone{"ton-8000", 8000, 250, 440}, Tone{"ton-22050", 22050, 400, 660}}) {
    SCOPED_TRACE(tone.name);
    std::string why;
    const std::optional<Clip> clip = DecodeClip(ClipFixtures().at(tone.name), why);
    ASSERT_TRUE(clip) << why;
    EXPECT_EQ(clip->rate, tone.rate);
    EXPECT_EQ(clip->LengthMs(), tone.ms);
    // Its loudness (an amplitude of 12000 is 8485 RMS) and its pitch, from its sign changes.
    double square = 0;
    int changes = 0;
    for (size_t i = 0; i < clip->samples.size(); ++i) {
      // The sum is kept in double: squares of 16-bit samples added across a whole clip would
      // overflow an int.
      square += static_cast<double>(clip->samples[i]) * clip->samples[i];
      if (i > 0 && (clip->samples[i - 1] < 0) != (clip->samples[i] < 0)) ++changes;
    }
    // A tolerance of 850 is about 10% of the expected RMS.
    EXPECT_NEAR(std::sqrt(square / static_cast<double>(clip->samples.size())), 8485, 850);
    // A sine crosses zero twice per cycle. 440 Hz over 250 ms is 110 cycles, or 220 changes; 660
    // Hz over 400 ms gives 528.
    EXPECT_NEAR(changes, 2 * tone.hz * tone.ms / 1000, 4);
  }
}

TEST(Clips, BrokenFilesAreRefusedWithTheirReason) {
  for (const ClipCase& c : MalformedClipCases()) {
    std::string why;
    EXPECT_FALSE(DecodeClip(c.file, why)) << c.name;
    // The decoder's reason must contain the case's part of it; the rest of the wording is free.
    EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
  }
}

TEST(ClipLibrary, EachClipIsLoadedOnceAndEachTroubleSaidOnce) {
  TempDir dir;
  ClipLibrary clips(dir.path());
  // Neither call finds the missing folder, yet the message below appears only once.
  EXPECT_EQ(clips.Find("ano"), nullptr);
  EXPECT_EQ(clips.Find("nie"), nullptr);
  EXPECT_EQ(clips.TakeMessages(),
            std::vector<std::string>{"No folder hlas with the voice's clips: the voice is silent"});

  const std::filesystem::path folder = dir.path() / "hlas";
  // A folder named like a clip, so opening it as a file fails.
  std::filesystem::create_directories(folder / "priecinok.ogg");
  const std::vector<std::uint8_t>& tone = ClipFixtures().at("ton-8000");
  WriteClip(folder / "ano.ogg", tone);
  // The fixture minus its last 100 bytes, refused as cut short.
  WriteClip(folder / "zle.ogg", {tone.begin(), tone.end() - 100});
  const Clip* ano = clips.Find("ano");
  ASSERT_NE(ano, nullptr);
  EXPECT_EQ(ano->LengthMs(), 250);
  // The same pointer again: the clip was decoded once and kept.
  EXPECT_EQ(clips.Find("ano"), ano);
  // Only clips that decoded count, at two bytes per sample.
  EXPECT_EQ(clips.DecodedBytes(), ano->samples.size() * sizeof(std::int16_t));
  // Each silent name is asked for twice, yet each gets exactly one message below.
  for (int twice = 0; twice < 2; ++twice) {
    for (const char* silent : {"zle", "chyba", "priecinok"}) EXPECT_EQ(clips.Find(silent), nullptr);
  }
  EXPECT_EQ(clips.TakeMessages(),
            (std::vector<std::string>{"Voice clip hlas/zle.ogg cannot be played, it is cut short "
                                      "or damaged: that line is silent",
                                      "Cannot open file hlas/chyba.ogg: that line is silent",
                                      "Cannot open file hlas/priecinok.ogg: that line is silent"}));

  // A clip that comes later, as the browser fetches them after the start, is found then.
  WriteClip(folder / "chyba.ogg", ClipFixtures().at("ton-22050"));
  // A name that failed before is tried again, so a file that arrives later is loaded.
  const Clip* chyba = clips.Find("chyba");
  ASSERT_NE(chyba, nullptr);
  EXPECT_EQ(chyba->LengthMs(), 400);
  EXPECT_EQ(clips.DecodedBytes(),
            (ano->samples.size() + chyba->samples.size()) * sizeof(std::int16_t));
  EXPECT_TRUE(clips.TakeMessages().empty());

  // Read from another folder than the working directory, a file is named with that folder.
  ClipLibrary beside(dir.path(), ShownNames::WithRoot);
  // With WithRoot, messages name the file by its full path instead of by the path relative to the
  // root folder.
  EXPECT_EQ(beside.Find("nie"), nullptr);
  // The UTF-8 path is copied byte by byte into a std::string to build the expected message.
  const std::u8string path = (folder / "nie.ogg").u8string();
  EXPECT_EQ(beside.TakeMessages(),
            std::vector<std::string>{"Cannot open file " + std::string(path.begin(), path.end()) +
                                     ": that line is silent"});
}

}  // namespace
}  // namespace voranka::testing
