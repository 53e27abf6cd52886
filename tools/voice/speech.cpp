#include "speech.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "shell/pronunciation.h"
#include "shell/text.h"

extern char** environ;

namespace voranka::voice {

namespace {

// The length of the UTF-8 sequence that `lead` starts.
size_t SequenceLength(char lead) {
  const auto byte = static_cast<unsigned char>(lead);
  return byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
}

// A letter of a Slovak word: ASCII's, and the accented Latin ones (Latin-1 and Latin Extended-A
// and -B, without the signs × and ÷ among them).
bool IsLetter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

// The small letter of a capital, for the letters of Slovak words.
char32_t Lower(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  // Latin Extended-A pairs each capital with the small letter after it: at even code points,
  // except from Ĺ to Ň and from Ź to Ž, where the capitals stand at odd ones.
  const bool oddCapitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
  if (c >= 0x100 && c <= 0x17F && (c % 2 == 1) == oddCapitals) return c + 1;
  return c;
}

// Runs a program found on PATH with `args`, and gives what it wrote on its standard output; its
// errors go to ours. Throws when it cannot be started or fails.
std::string Run(const std::vector<std::string>& args) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw VoiceError("Cannot make a pipe: " + std::string(strerror(errno)));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  const int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (started != 0) {
    close(pipeEnds[0]);
    throw VoiceError("Cannot run " + args[0] + ": " + strerror(started) +
                     (started == ENOENT ? " (Debian's package " + args[0] + ")" : ""));
  }
  std::string output;
  char buffer[65536];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    output.append(buffer, static_cast<size_t>(n));
  }
  close(pipeEnds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw VoiceError(args[0] + " failed on \"" + args.back() + "\"");
  return output;
}

// espeak-ng's Slovak voice over UTF-8 text, and the line as the last argument.
std::vector<std::string> Espeak(std::initializer_list<std::string> options, std::string_view text) {
  std::vector<std::string> args{"espeak-ng", "-v", "sk", "-b", "1"};
  args.insert(args.end(), options);
  args.emplace_back(MendedText(text));
  return args;
}

std::uint32_t Little(const std::string& bytes, size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
  return value;
}

// The mono 16-bit samples of the WAV stream espeak-ng writes on its standard output, whose
// lengths it cannot know: the data run to the stream's end.
Speech ReadWav(const std::string& wav) {
  if (wav.size() < 12 || wav.compare(0, 4, "RIFF") != 0 || wav.compare(8, 4, "WAVE") != 0)
    throw VoiceError("espeak-ng wrote no WAV stream");
  Speech speech;
  for (size_t at = 12; at + 8 <= wav.size();) {
    const std::string id = wav.substr(at, 4);
    const std::uint32_t size = Little(wav, at + 4, 4);
    at += 8;
    if (id == "fmt " && at + 16 <= wav.size()) {
      if (Little(wav, at, 2) != 1 || Little(wav, at + 2, 2) != 1 || Little(wav, at + 14, 2) != 16)
        throw VoiceError("espeak-ng's speech is not mono 16-bit PCM");
      speech.rate = static_cast<int>(Little(wav, at + 4, 4));
    } else if (id == "data" && speech.rate > 0) {
      for (size_t i = at; i + 1 < wav.size(); i += 2)
        speech.samples.push_back(static_cast<std::int16_t>(Little(wav, i, 2)));
      return speech;
    }
    at += size + (size & 1);
  }
  throw VoiceError("espeak-ng's WAV stream holds no speech");
}

// The speech from a little before its first sound to a little after its last. espeak-ng pads a
// line with half a second of silence, which would only delay what comes next.
void Trim(Speech& speech) {
  constexpr int Quiet = 256;  // about -42 dBFS: below the quietest sound of a word
  const auto loud = [](std::int16_t s) { return s > Quiet || s < -Quiet; };
  const auto first = std::find_if(speech.samples.begin(), speech.samples.end(), loud);
  if (first == speech.samples.end()) throw VoiceError("espeak-ng's speech is silent");
  const auto last = std::find_if(speech.samples.rbegin(), speech.samples.rend(), loud).base();
  const auto before = std::min<std::ptrdiff_t>(first - speech.samples.begin(), speech.rate / 100);
  const auto after = std::min<std::ptrdiff_t>(speech.samples.end() - last, speech.rate / 25);
  speech.samples = std::vector<std::int16_t>(first - before, last + after);
}

// The speech at `rate`, through a windowed sinc low-pass below the new rate's Nyquist frequency.
void Resample(Speech& speech, int rate) {
  const std::vector<std::int16_t>& in = speech.samples;
  const double step = static_cast<double>(speech.rate) / rate;  // input samples per output sample
  const double cutoff = 0.9 * std::min(1.0, 1.0 / step);        // of the input's Nyquist frequency
  constexpr int Half = 32;                                      // taps on each side
  std::vector<std::int16_t> out(static_cast<size_t>(static_cast<double>(in.size()) / step));
  for (size_t k = 0; k < out.size(); ++k) {
    const double t = static_cast<double>(k) * step;
    const auto centre = static_cast<std::ptrdiff_t>(t);
    double sum = 0;
    for (std::ptrdiff_t i = std::max<std::ptrdiff_t>(centre - Half + 1, 0);
         i <= centre + Half && i < static_cast<std::ptrdiff_t>(in.size()); ++i) {
      const double x = t - static_cast<double>(i);
      const double sinc = x == 0 ? cutoff : std::sin(M_PI * cutoff * x) / (M_PI * x);
      sum += in[static_cast<size_t>(i)] * sinc * (0.5 + 0.5 * std::cos(M_PI * x / Half));
    }
    out[k] = static_cast<std::int16_t>(std::clamp(std::lround(sum), -32768L, 32767L));
  }
  speech.samples = std::move(out);
  speech.rate = rate;
}

}  // namespace

std::string MendedText(std::string_view text) {
  // The text's characters in small letters, and the byte where each starts.
  std::u32string lower;
  std::vector<size_t> starts;
  for (size_t at = 0; at < text.size();) {
    const size_t next = std::min(text.size(), at + SequenceLength(text[at]));
    lower += Lower(DecodeUtf8(text.substr(at, next - at))[0]);
    starts.push_back(at);
    at = next;
  }
  starts.push_back(text.size());
  const auto letter = [&](size_t i) { return i < lower.size() && IsLetter(lower[i]); };
  std::string mended;
  size_t copied = 0;  // the characters before this one are in `mended`
  for (size_t i = 0; i < lower.size(); ++i) {
    if (!letter(i) || (i > 0 && letter(i - 1))) continue;  // not where a word starts
    for (const PronunciationMend& mend : PronunciationMends) {
      const std::u32string words = DecodeUtf8(mend.words);
      if (lower.compare(i, words.size(), words) != 0 || letter(i + words.size())) continue;
      mended.append(text.substr(starts[copied], starts[i] - starts[copied]));
      mended.append(mend.spoken);
      copied = i + words.size();
      i = copied - 1;
      break;
    }
  }
  mended.append(text.substr(starts[copied]));
  return mended;
}

std::string Phonemes(std::string_view text) {
  const std::string output = Run(Espeak({"-q", "-x"}, text));
  std::string joined;
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    std::string_view clause(output.data() + start, end - start);
    while (!clause.empty() && (clause.front() == ' ' || clause.front() == '\r'))
      clause.remove_prefix(1);
    while (!clause.empty() && (clause.back() == ' ' || clause.back() == '\r'))
      clause.remove_suffix(1);
    if (!clause.empty()) {
      if (!joined.empty()) joined += " | ";
      joined += clause;
    }
    start = end + 1;
  }
  return joined;
}

Speech Speak(std::string_view text) {
  Speech speech = ReadWav(Run(Espeak({"-s", std::to_string(SpokenWordsPerMinute), "--stdout"}, text)));
  Trim(speech);
  Resample(speech, ClipRate);
  return speech;
}

std::vector<std::uint8_t> EncodeVorbis(const Speech& speech, std::uint32_t serial) {
  // libvorbis's lowest quality: about 17 kbit/s for this voice at 16 kHz, and clear.
  constexpr float Quality = -0.1f;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 1, speech.rate, Quality) != 0) {
    vorbis_info_clear(&info);
    throw VoiceError("The Vorbis encoder refuses " + std::to_string(speech.rate) + " Hz");
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, static_cast<int>(serial));

  std::vector<std::uint8_t> file;
  ogg_page page;
  const auto put = [&] {
    file.insert(file.end(), page.header, page.header + page.header_len);
    file.insert(file.end(), page.body, page.body + page.body_len);
  };
  ogg_packet identification, comments, codebooks;
  vorbis_analysis_headerout(&dsp, &comment, &identification, &comments, &codebooks);
  ogg_stream_packetin(&stream, &identification);
  ogg_stream_packetin(&stream, &comments);
  ogg_stream_packetin(&stream, &codebooks);
  // The audio starts on a page of its own, as the format asks.
  while (ogg_stream_flush(&stream, &page) != 0) put();

  constexpr size_t Chunk = 4096;
  for (size_t at = 0;; at += Chunk) {
    const size_t n = std::min(Chunk, speech.samples.size() - std::min(at, speech.samples.size()));
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) buffer[0][i] = speech.samples[at + i] / 32768.0f;
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));  // 0: the end of the speech
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) put();
      }
    }
    if (n == 0) break;
  }
  while (ogg_stream_flush(&stream, &page) != 0) put();

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return file;
}

}  // namespace voranka::voice
