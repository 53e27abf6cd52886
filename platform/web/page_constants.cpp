// What the page takes from the core when the site is put together (tools/web.sh fills it into
// page.js), so that neither is written in both languages: the names of the keys the page passes on
// to the game, the alert tone's figures with its loudness a millisecond apart, the device voice's
// pace and the recordings' loudness, and the page's own words from the game's word catalogue. Run
// under node
// at build time; writes them as one JSON object to the file named on its command line.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/common/mixer.h"
#include "platform/common/tone.h"
#include "platform/web/keys.h"
#include "shell/pronunciation.h"
#include "shell/words.h"

namespace {

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// A JSON string of UTF-8 text.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + '"';
}

}  // namespace

int main(int argc, char** argv) {
  using voranka::AlertTone;
  if (argc != 2) {
    std::fprintf(stderr, "usage: page_constants FILE\n");
    return 2;
  }
  std::string json = "{\"KEYS\":[";
  for (const auto& entry : voranka::web::BrowserKeys) {
    if (json.back() != '[') json += ',';
    json += '"' + std::string(entry.name) + '"';
  }
  // The keys that say the last line again, which the page passes on anywhere while the voice is on.
  json += "],\"REPEAT_KEYS\":[";
  for (const auto& entry : voranka::web::BrowserKeys) {
    if (voranka::KeyMeaning(entry.key, false) != voranka::Key::Repeat) continue;
    if (json.back() != '[') json += ',';
    json += '"' + std::string(entry.name) + '"';
  }
  json += "],\"TONE\":{\"frequency\":" + Number(AlertTone::Frequency) +
          ",\"length\":" + Number(AlertTone::Length) + ",\"backlog\":" +
          Number(AlertTone::Backlog) + ",\"loudness\":[";
  const int points = static_cast<int>(AlertTone::Length * 1000 + 0.5);
  for (int ms = 0; ms <= points; ++ms)
    json += (ms ? "," : "") + Number(AlertTone::Loudness(ms / 1000.0));
  using voranka::Named;
  using voranka::Word;
  const std::string game(Named(Word::PageGame));
  // A device's own voice at the recordings' pace; the recordings at the desktops' loudness.
  json += "]},\"VOICE\":{\"rate\":" + Number(voranka::SpokenPace) +
          ",\"level\":" + Number(voranka::Mixer::VoiceLevel) + "},\"WORDS\":{\"game\":" + Quoted(game) + ",\"chooseContainer\":" +
          Quoted(game + ": " + std::string(Named(Word::PageChooseContainer))) +
          ",\"voice\":" + Quoted(Named(Word::PageVoice)) +
          ",\"repeat\":" + Quoted(Named(Word::PageRepeat)) + "}}\n";
  std::FILE* file = std::fopen(argv[1], "w");
  if (!file || std::fputs(json.c_str(), file) < 0 || std::fclose(file) != 0) {
    std::fprintf(stderr, "page_constants: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
