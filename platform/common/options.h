// What a teacher can ask of the game when starting it: the accessible mode (--pristupne on the
// desktop, ?pristupne on the web) and its tempo (--tempo N, &tempo=N), the tick coming N times
// slower, N from 1 to 10, 2 when not given; the voice, which says in Slovak what the game shows
// (--hlas, ?hlas), in either mode. The default game takes no option at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/pacer.h"

namespace voranka {

constexpr int DefaultTempo = 2;
constexpr int SlowestTempo = 10;

struct Options {
  bool accessible = false;
  int tempo = 1;
  bool voice = false;
  bool help = false;
  std::string error;  // what was wrong with the command line, in Slovak; "" when nothing
  // For the real-window tests that play whole games: the ticks this many milliseconds apart.
  std::uint32_t testInterval = 0;

  // The pacer's interval: the game's own 27 ms, times the tempo.
  std::uint32_t interval() const {
    return testInterval ? testInterval : FramePacer::Interval * static_cast<std::uint32_t>(tempo);
  }
};

// A tempo as written: a whole number from 1 to 10, or nothing when it is anything else.
std::optional<int> ParseTempo(std::string_view text);

// The desktop programs' command line, without the program's name: --pristupne, --tempo N (or
// --tempo=N, which also turns the accessible mode on), --hlas, --help.
Options ParseCommandLine(const std::vector<std::string>& args);

// The desktop programs' options: their command line, and for the real-window tests the pace in
// the environment's VORANKA_TEST_INTERVAL (milliseconds between ticks).
Options DesktopOptions(const std::vector<std::string>& args);

// The web page's address query, such as "?pristupne&tempo=3&hlas": a tempo that cannot be read is
// the default one, as a page cannot complain.
Options ParseQuery(std::string_view query);

// The command line's help, in Slovak.
extern const char* const CommandLineHelp;

}  // namespace voranka
