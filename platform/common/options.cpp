#include "platform/common/options.h"

#include <charconv>
#include <cstdlib>

namespace voranka {

const char* const CommandLineHelp =
    "VORANKA – hra pre deti o triedení odpadu\n"
    "\n"
    "  voranka                 bežná hra\n"
    "  voranka --pristupne     prístupný režim: klávesnica, klikanie namiesto ťahania,\n"
    "                          akcia až po pustení tlačidla, pomalšie tempo, pauza\n"
    "  voranka --tempo N       prístupný režim s tempom N: hra ide N-krát pomalšie\n"
    "                          (N od 1 do 10, bez tejto voľby 2)\n"
    "  voranka --hlas          hra hovorí: po slovensky povie, čo ukazuje (aj spolu\n"
    "                          s prístupným režimom); kláves Z zopakuje, čo povedala\n"
    "                          naposledy\n"
    "\n"
    "Klávesy v prístupnom režime: Tab a Shift+Tab (aj šípky) prechádzajú po ovládacích\n"
    "prvkoch, Enter alebo medzerník ich stlačí; pri triedení Enter na predmete ho zoberie\n"
    "a Enter na kontajneri ho tam vhodí, klávesy 1 až 4 ho vhodia rovno do kontajnera\n"
    "1 až 4 (ľavý horný, ľavý dolný, pravý horný, pravý dolný); P hru zastaví a spustí.\n";

std::optional<int> ParseTempo(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > SlowestTempo)
    return std::nullopt;
  return value;
}

Options ParseCommandLine(const std::vector<std::string>& args) {
  Options options;
  std::optional<int> tempo;
  const auto fail = [&](const std::string& text) {
    if (options.error.empty()) options.error = text;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--pristupne") {
      options.accessible = true;
    } else if (arg == "--hlas") {
      options.voice = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--tempo" || arg.rfind("--tempo=", 0) == 0) {
      std::string_view value;
      if (arg == "--tempo") {
        if (i + 1 == args.size()) {
          fail("pri --tempo chýba číslo od 1 do 10");
          continue;
        }
        value = args[++i];
      } else {
        value = std::string_view(arg).substr(8);
      }
      tempo = ParseTempo(value);
      if (!tempo) fail("tempo má byť celé číslo od 1 do 10, nie " + std::string(value));
      options.accessible = true;
    } else {
      fail("neznáma voľba " + arg);
    }
  }
  if (options.accessible) options.tempo = tempo.value_or(DefaultTempo);
  return options;
}

Options DesktopOptions(const std::vector<std::string>& args) {
  Options options = ParseCommandLine(args);
  if (const char* interval = std::getenv("VORANKA_TEST_INTERVAL"); interval && *interval)
    options.testInterval = static_cast<std::uint32_t>(std::strtoul(interval, nullptr, 10));
  return options;
}

Options ParseQuery(std::string_view query) {
  Options options;
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  std::optional<int> tempo;
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view part = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    const size_t eq = part.find('=');
    const std::string_view name = part.substr(0, eq);
    if (name == "pristupne") options.accessible = true;
    if (name == "hlas") options.voice = true;
    if (name == "tempo" && eq != std::string_view::npos) tempo = ParseTempo(part.substr(eq + 1));
  }
  if (options.accessible) options.tempo = tempo.value_or(DefaultTempo);
  return options;
}

}  // namespace voranka
