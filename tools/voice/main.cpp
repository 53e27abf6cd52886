// The voice's generator: speaks every line the game can say with espeak-ng's Slovak voice, at a
// child's pace and with the pronunciation list's mends, into one Ogg Vorbis file per line.
//   voranka_voice DIR            writes DIR/NAME.ogg for every line, and removes any other .ogg;
//                                prints each line's name, length, bytes and words, and the total
//   voranka_voice DIR NAME...    writes the named lines' clips alone
//   voranka_voice --phonemes     prints NAME<tab>PHONEMES for every line, as espeak-ng reads it
//   voranka_voice --check TABLE  compares that with the reviewed TABLE, and names every line that
//                                differs, with both phoneme strings
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <string>

#include "shell/words.h"
#include "speech.h"

namespace {

using voranka::SpokenClip;
using voranka::SpokenClips;

// Each line's own stream serial number, from its name: the same on every run.
std::uint32_t Serial(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

// Writes the named lines, or every line and then no other .ogg file.
int Write(const std::filesystem::path& dir, const std::vector<std::string>& names) {
  std::vector<SpokenClip> lines;
  for (const std::string& name : names) {
    const auto clip = std::find_if(SpokenClips().begin(), SpokenClips().end(),
                                   [&](const SpokenClip& c) { return c.name == name; });
    if (clip == SpokenClips().end())
      throw voranka::voice::VoiceError("The game says no line " + name);
    lines.push_back(*clip);
  }
  if (names.empty()) lines.assign(SpokenClips().begin(), SpokenClips().end());
  std::filesystem::create_directories(dir);
  std::set<std::filesystem::path> written;
  std::uintmax_t bytes = 0;
  double seconds = 0;
  for (const SpokenClip& clip : lines) {
    const voranka::voice::Speech speech = voranka::voice::Speak(clip.text);
    const std::vector<std::uint8_t> file = voranka::voice::EncodeVorbis(speech, Serial(clip.name));
    const std::filesystem::path path = dir / (std::string(clip.name) + ".ogg");
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    if (!out.flush()) throw voranka::voice::VoiceError("Cannot write " + path.string());
    written.insert(path);
    bytes += file.size();
    seconds += static_cast<double>(speech.samples.size()) / speech.rate;
    std::printf("%-28.*s %5.0f ms %6zu bytes  %.*s\n", static_cast<int>(clip.name.size()),
                clip.name.data(), 1000.0 * static_cast<double>(speech.samples.size()) / speech.rate,
                file.size(), static_cast<int>(clip.text.size()), clip.text.data());
  }
  // A line the game no longer says leaves no clip behind.
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (names.empty() && entry.path().extension() == ".ogg" && !written.count(entry.path()))
      std::filesystem::remove(entry.path());
  std::printf("%zu clips, %.1f s of speech, %ju bytes in %s\n", lines.size(), seconds, bytes,
              dir.string().c_str());
  return 0;
}

int PrintPhonemes() {
  std::printf(
      "# Every spoken line as espeak-ng reads it with the pronunciation list "
      "(shell/pronunciation.h)\n"
      "# applied: the clip's name, a tab, and its phonemes (espeak-ng -x, its clauses joined by \" "
      "| \").\n"
      "# Each line was reviewed for its Slovak. The test voice.phonemes fails when espeak-ng says "
      "a\n"
      "# line otherwise: listen to it, mend the list where needed, and write this table again "
      "with\n"
      "#   build/voranka_voice --phonemes >tests/voice_phonemes.txt\n");
  for (const SpokenClip& clip : SpokenClips())
    std::printf("%.*s\t%s\n", static_cast<int>(clip.name.size()), clip.name.data(),
                voranka::voice::Phonemes(clip.text).c_str());
  return 0;
}

int Check(const std::filesystem::path& tablePath) {
  std::ifstream in(tablePath);
  if (!in) throw voranka::voice::VoiceError("Cannot read " + tablePath.string());
  std::map<std::string, std::string, std::less<>> table;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    table[line.substr(0, tab)] = tab == std::string::npos ? "" : line.substr(tab + 1);
  }
  int faults = 0;
  for (const SpokenClip& clip : SpokenClips()) {
    const std::string said = voranka::voice::Phonemes(clip.text);
    const auto reviewed = table.find(clip.name);
    if (reviewed == table.end()) {
      std::printf("%.*s (\"%.*s\") is not in the table; espeak-ng says\n  %s\n",
                  static_cast<int>(clip.name.size()), clip.name.data(),
                  static_cast<int>(clip.text.size()), clip.text.data(), said.c_str());
      ++faults;
      continue;
    }
    if (reviewed->second != said) {
      std::printf("%.*s (\"%.*s\"): espeak-ng says\n  %s\nwhere the reviewed table has\n  %s\n",
                  static_cast<int>(clip.name.size()), clip.name.data(),
                  static_cast<int>(clip.text.size()), clip.text.data(), said.c_str(),
                  reviewed->second.c_str());
      ++faults;
    }
    table.erase(reviewed);
  }
  for (const auto& [name, phonemes] : table) {
    std::printf("%s is in the table but the game says no such line\n", name.c_str());
    ++faults;
  }
  if (faults > 0)
    std::printf(
        "%d lines differ from %s: listen to them, mend the pronunciation list, and write "
        "the table again with voranka_voice --phonemes\n",
        faults, tablePath.string().c_str());
  return faults == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  try {
    if (argc == 2 && first == "--phonemes") return PrintPhonemes();
    if (argc == 3 && first == "--check") return Check(argv[2]);
    if (argc >= 2 && !first.starts_with("-"))
      return Write(first, std::vector<std::string>(argv + 2, argv + argc));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "voranka_voice: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr, "usage: voranka_voice DIR [NAME...] | --phonemes | --check TABLE\n");
  return 2;
}
