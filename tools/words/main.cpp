// Writes the game's words for what is made from them at build time:
//   voranka_words page    the web page's words, as a JavaScript object literal for page.js
//   voranka_words clips   every clip the game can say: its name, a tab and its words, a line each
#include <cstdio>
#include <string>
#include <string_view>

#include "shell/words.h"

namespace {

using voranka::Named;
using voranka::Word;

// A JavaScript string literal of UTF-8 text.
std::string Quoted(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "'";
}

void Page() {
  const std::string game(Named(Word::PageGame));
  std::printf("{ game: %s, chooseContainer: %s }\n", Quoted(game).c_str(),
              Quoted(game + ": " + std::string(Named(Word::PageChooseContainer))).c_str());
}

void Clips() {
  for (const voranka::SpokenClip& clip : voranka::SpokenClips())
    std::printf("%.*s\t%.*s\n", static_cast<int>(clip.name.size()), clip.name.data(),
                static_cast<int>(clip.text.size()), clip.text.data());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view what = argc == 2 ? argv[1] : "";
  if (what == "page") {
    Page();
  } else if (what == "clips") {
    Clips();
  } else {
    std::fputs("usage: voranka_words page|clips\n", stderr);
    return 2;
  }
  return 0;
}
