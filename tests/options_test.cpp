// What a teacher may ask for when starting the game: the accessible mode and its tempo, the voice.
#include "platform/common/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace voranka {
namespace {

TEST(Options, TheCommandLine) {
  const struct {
    std::vector<std::string> args;
    bool accessible;
    int tempo;
    bool error;
    bool voice = false;
  } cases[] = {
      {{}, false, 1, false},
      {{"--pristupne"}, true, 2, false},
      {{"--hlas"}, false, 1, false, true},  // in either mode
      {{"--tempo", "3", "--hlas"}, true, 3, false, true},
      {{"--hlas=1"}, false, 1, true},
      {{"--pristupne", "--tempo", "1"}, true, 1, false},
      {{"--tempo", "10"}, true, 10, false},  // a tempo is the accessible mode's
      {{"--tempo=4", "--pristupne"}, true, 4, false},
      {{"--tempo", "11"}, true, 2, true},
      {{"--tempo", "0"}, true, 2, true},
      {{"--tempo", "2x"}, true, 2, true},
      {{"--tempo"}, false, 1, true},
      {{"--pristupny"}, false, 1, true},
      {{"pristupne"}, false, 1, true},
  };
  for (const auto& c : cases) {
    const Options options = ParseCommandLine(c.args);
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    EXPECT_EQ(options.accessible, c.accessible) << line;
    EXPECT_EQ(options.tempo, c.tempo) << line;
    EXPECT_EQ(!options.error.empty(), c.error) << line << options.error;
    EXPECT_EQ(options.voice, c.voice) << line;
  }
  EXPECT_EQ(ParseCommandLine({"--tempo", "3"}).interval(), 81u);
  EXPECT_EQ(ParseCommandLine({}).interval(), 27u);
  EXPECT_TRUE(ParseCommandLine({"--help"}).help);
}

TEST(Options, TheWebAddress) {
  const struct {
    const char* query;
    bool accessible;
    int tempo;
    bool voice = false;
  } cases[] = {
      {"", false, 1},
      {"?hlas", false, 1, true},
      {"?pristupne&hlas&tempo=3", true, 3, true},
      {"?hlasno", false, 1},
      {"?tempo=5", false, 1},  // a tempo alone changes nothing
      {"?pristupne", true, 2},
      {"?pristupne=", true, 2},
      {"?pristupne&tempo=10", true, 10},
      {"?tempo=3&pristupne", true, 3},
      {"?pristupne&tempo=12", true, 2},  // what cannot be read is the default
      {"?pristupne&tempo=-1", true, 2},
      {"?pristupne&tempo", true, 2},
      {"?x=1&pristupne&tempo=7&y", true, 7},
      {"?pristupne&tempo=05", true, 5},
      {"?pristupne=&tempo=3", true, 3},
      {"?pristupne&tempo=2.5", true, 2},
      {"?pristupne&tempo=0x5", true, 2},
      {"?pristupne&tempo=%205", true, 2},
      {"?pristupne&tempo=1e1", true, 2},
      {"?pristupne&tempo=abc", true, 2},
      {"?pristupnejsie", false, 1},
  };
  for (const auto& c : cases) {
    const Options options = ParseQuery(c.query);
    EXPECT_EQ(options.accessible, c.accessible) << c.query;
    EXPECT_EQ(options.tempo, c.tempo) << c.query;
    EXPECT_EQ(options.voice, c.voice) << c.query;
  }
}

}  // namespace
}  // namespace voranka
