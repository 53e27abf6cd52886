// The voice's generator: the pronunciation list's mends, and the clips it writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "shell/clips.h"
#include "shell/words.h"
#include "speech.h"
#include "tests/harness.h"

namespace voranka::voice {
namespace {

TEST(Voice, MendsWholeWordsWhateverTheirCapitals) {
  const struct {
    const char* text;
    const char* mended;
  } cases[] = {
      {"Vyhrali ste!", "Vyhrali [[ste]]!"},
      {"STE", "[[ste]]"},
      {"JEDENÁSŤ", "[[j'edena:st;]]"},  // capitals with accents and carons
      {"Batéria.", "[[b'ate:Rija]]."},
      {"Chyby: dve Z TROCH", "Chyby: dve [[stR'ox]]"},  // words that go together
      {"z trochu", "z trochu"},                         // ... only as whole words
      {"úste stež stena", "úste stež stena"},           // part of a word is not the word
      {"kontajner, kontajnera", "[[k'ontajneR]], [[k'ontajn,eRa]]"},
  };
  for (const auto& c : cases) EXPECT_EQ(MendedText(c.text), c.mended) << c.text;
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Generate(const std::filesystem::path& dir, const std::string& names = "") {
  const std::string command =
      std::string(VORANKA_VOICE) + " '" + dir.string() + "' " + names + " >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Every line the game can say becomes a clip the game can play, all within their budget, and the
// same bytes on every run.
TEST(Voice, EveryLineIsAClipTheGameDecodesTheSameOnEveryRun) {
  testing::TempDir dir;
  const std::filesystem::path all = dir.path() / "all", again = dir.path() / "again";
  std::filesystem::create_directories(all);
  std::ofstream(all / "stary.ogg") << "a line the game no longer says";
  Generate(all);
  std::uintmax_t bytes = 0;
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(all)) {
    ++files;
    bytes += entry.file_size();
  }
  EXPECT_EQ(files, SpokenClips().size());
  EXPECT_LE(bytes, 500u * 1000u);
  for (const SpokenClip& line : SpokenClips()) {
    SCOPED_TRACE(line.name);
    std::string why;
    const std::optional<Clip> clip =
        DecodeClip(ReadFile(all / (std::string(line.name) + ".ogg")), why);
    ASSERT_TRUE(clip) << why;
    EXPECT_EQ(clip->rate, ClipRate);
    // Trimmed of espeak-ng's silence: sound within 20 ms of the start and 60 ms of the end.
    const auto loud = [](std::int16_t s) { return s > 256 || s < -256; };
    ASSERT_GT(clip->samples.size(), size_t{ClipRate / 10});
    EXPECT_TRUE(std::any_of(clip->samples.begin(), clip->samples.begin() + ClipRate / 50, loud));
    EXPECT_TRUE(std::any_of(clip->samples.end() - ClipRate * 6 / 100, clip->samples.end(), loud));
  }
  // A second run, of the first and the last line (the generator's state between lines counts).
  const std::string first(SpokenClips().front().name), last(SpokenClips().back().name);
  Generate(again, first + " " + last);
  for (const std::string& name : {first, last})
    EXPECT_EQ(ReadFile(again / (name + ".ogg")), ReadFile(all / (name + ".ogg"))) << name;
}

}  // namespace
}  // namespace voranka::voice
