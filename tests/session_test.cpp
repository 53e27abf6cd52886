// The session every backend drives: ticks only while the window is active and the game not
// paused, a failed tick's error box holding every report and tick back until it is closed, and
// the neutral keys' meaning in the accessible mode, each through a backend that only records what
// the session asks of its platform.
#include "platform/common/session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/common/fonts.h"
#include "tests/clip_cases.h"
#include "tests/harness.h"

namespace voranka::testing {
namespace {

class RecordingBackend final : public Session {
 public:
  using Session::Session;
  void present(const Surface& /*surface*/) override { ++frames; }

  // A line handed to the platform: its words and the lengths of the clips found for it.
  struct Handed {
    std::string text;
    std::vector<int> ms;
    friend bool operator==(const Handed&, const Handed&) = default;
  };

  int frames = 0;
  int beeps = 0;
  std::vector<bool> holds;          // every hold taken (true) and let go (false)
  std::vector<std::string> errors;  // every failure shown in the error box
  std::vector<Handed> spoken;
  std::vector<std::string> logged;

 private:
  void play(Sound /*sound*/) override { ++beeps; }
  void speak(const Utterance& line, std::span<const Clip* const> clips) override {
    Handed said{line.text, {}};
    for (const Clip* clip : clips) said.ms.push_back(clip->LengthMs());
    spoken.push_back(said);
  }
  void log(const std::string& message) override { logged.push_back(message); }
  void hold(bool on) override { holds.push_back(on); }
  void showError(const std::string& failure) override { errors.push_back(failure); }
};

// A backend and its game on the pictures in `root`, the window active from the start at 0 ms.
struct Driven {
  explicit Driven(const Options& options, const std::filesystem::path& root = FixturePictures())
      : backend(options), game(backend, FindFontFile, root) {
    backend.attach(game);
    backend.setActive(true, now);
  }
  ~Driven() { backend.detach(); }

  // The next tick, at the time it falls due.
  Session::Tick tick() {
    now += backend.untilTick(now).value_or(FramePacer::Interval);
    return backend.tickIfDue(now);
  }
  // The mouse moved to `at`, then the next tick.
  Session::Tick pointTo(Point at) {
    backend.pointerMove(Device::Mouse, 0, at, true);
    return tick();
  }
  bool key(NeutralKey key, bool repeated = false) { return backend.keyDown(key, repeated, now); }

  std::uint32_t now = 0;
  RecordingBackend backend;
  Game game;
};

Options Accessible() {
  Options options;
  options.accessible = true;
  return options;
}

Options WithVoice(bool accessible = false) {
  Options options;
  options.accessible = accessible;
  options.voice = true;
  return options;
}

// The menu's two buttons, and a place on it where neither lights.
constexpr Point OnPexeso{500, 300}, OnSorting{500, 550}, OnNothing{700, 100};

// A folder with the fixture pictures and, in hlas, the memory button's clip: 250 ms of a tone.
struct VoiceFolder {
  VoiceFolder() {
    WriteFixturePictures(dir.path());
    std::filesystem::create_directories(dir.path() / ClipFolderName);
    const std::vector<std::uint8_t>& tone = ClipFixtures().at("ton-8000");
    std::ofstream(dir.path() / ClipFolderName / (std::string(Say(Word::MemoryGame).clips[0]) + ".ogg"),
                  std::ios::binary)
        .write(reinterpret_cast<const char*>(tone.data()), static_cast<std::streamsize>(tone.size()));
  }
  TempDir dir;
};

TEST(Session, TicksRunWhileTheWindowIsActiveAndTheGameNotPausedAndPHeldDownPausesOnce) {
  Driven run(Accessible());
  EXPECT_EQ(run.backend.untilTick(run.now), FramePacer::Interval);
  EXPECT_EQ(run.tick(), Session::Tick::Ran);
  EXPECT_EQ(run.game.ScreenState, ScreenMenu);

  EXPECT_TRUE(run.key(NeutralKey::P));
  EXPECT_EQ(run.backend.untilTick(run.now), std::nullopt);
  EXPECT_EQ(run.backend.tickIfDue(run.now + 1000), Session::Tick::NotDue);
  EXPECT_FALSE(run.key(NeutralKey::P, true));  // still held down: still paused
  EXPECT_EQ(run.backend.untilTick(run.now), std::nullopt);
  EXPECT_TRUE(run.key(NeutralKey::P));
  EXPECT_EQ(run.backend.untilTick(run.now), FramePacer::Interval);

  // A window that is not active runs nothing, and lets go of the pointer it held.
  run.backend.pointerDown(Device::Mouse, 0, Input::Button::Left, {10, 10});
  run.backend.setActive(false, run.now);
  EXPECT_EQ(run.backend.untilTick(run.now), std::nullopt);
  EXPECT_EQ(run.backend.holds, (std::vector<bool>{true, false}));
  run.backend.setActive(true, run.now);
  EXPECT_EQ(run.tick(), Session::Tick::Ran);
}

TEST(Session, AFailedTickIsShownAndItsBoxHoldsEveryReportAndTickBackUntilItIsClosed) {
  TempDir dir;  // no pictures yet
  Driven run(Accessible(), dir.path());
  run.backend.pointerDown(Device::Mouse, 0, Input::Button::Left, {10, 10});
  EXPECT_EQ(run.tick(), Session::Tick::Failed);
  EXPECT_EQ(run.backend.errors, std::vector<std::string>{"Cannot open file " + PictureFileName(0)});
  EXPECT_EQ(run.backend.holds, (std::vector<bool>{true, false}));
  ASSERT_TRUE(run.backend.boxOpen());

  // While the box is open nothing reaches the game and no tick is due.
  const std::int32_t x = run.game.MouseX;
  EXPECT_FALSE(run.backend.pointerMove(Device::Mouse, 0, {400, 300}, true));
  run.backend.pointerDown(Device::Touch, 1, Input::Button::Left, {400, 300});
  EXPECT_FALSE(run.key(NeutralKey::Tab));
  EXPECT_EQ(run.game.MouseX, x);
  EXPECT_EQ(run.backend.holds.size(), 2u);
  EXPECT_EQ(run.backend.untilTick(run.now), std::nullopt);
  EXPECT_EQ(run.backend.tickIfDue(run.now + 1000), Session::Tick::NotDue);

  // Closed, with the pictures in place: the next tick retries, and the reports go through.
  WriteFixturePictures(dir.path());
  run.backend.boxClosed();
  EXPECT_EQ(run.backend.untilTick(run.now + 1000), 0u);
  EXPECT_EQ(run.tick(), Session::Tick::Ran);
  EXPECT_EQ(run.game.ScreenState, ScreenMenu);
  EXPECT_TRUE(run.backend.pointerMove(Device::Mouse, 0, {400, 300}, true));
  EXPECT_EQ(run.backend.errors.size(), 1u);
}

// The neutral keys on the menu's two buttons, from the first: where the focus goes, or which
// screen a press opens. In the default game no key does anything.
TEST(Session, TheKeysMoveTheFocusAndPressAsTheKeyMapSays) {
  using K = NeutralKey;
  const struct {
    std::vector<K> keys;
    const char* focus;  // after the keys, before a tick
    std::uint8_t screen;
  } cases[] = {
      {{K::Tab, K::Tab}, "triedenie", ScreenMenu},
      {{K::Tab, K::Right}, "triedenie", ScreenMenu},
      {{K::Tab, K::Down}, "triedenie", ScreenMenu},
      {{K::Tab, K::ShiftTab}, "triedenie", ScreenMenu},  // round the start
      {{K::Tab, K::Left}, "triedenie", ScreenMenu},
      {{K::Tab, K::Up, K::Up}, "pexeso", ScreenMenu},
      {{K::Tab, K::Enter}, "pexeso", ScreenMemory},
      {{K::Tab, K::Tab, K::Space}, "triedenie", ScreenSortIntro},
      {{K::Tab, K::Digit1, K::P, K::P}, "pexeso", ScreenMenu},  // no item to drop on the menu
  };
  for (const auto& c : cases) {
    Driven run(Accessible());
    run.tick();
    for (K key : c.keys) run.key(key);
    EXPECT_EQ(run.backend.input().focused(), c.focus) << c.focus;
    run.tick();
    EXPECT_EQ(run.game.ScreenState, c.screen) << c.focus;
  }
  Driven plain(Options{});
  plain.tick();
  for (K key : {K::Tab, K::Enter, K::Space, K::Digit1, K::P, K::Z}) EXPECT_FALSE(plain.key(key));
  plain.tick();
  EXPECT_EQ(plain.game.ScreenState, ScreenMenu);
  EXPECT_EQ(plain.backend.untilTick(plain.now), FramePacer::Interval);
}

// With the voice on, each line goes to the platform with the clips found beside the pictures, and
// lasts as long as they play: the memory button's name, 250 ms, is not said again over itself
// within ten ticks, but is after them (a voice's estimate would hold it for 26). A clip that is
// missing makes a silent line that lasts no time, and is told of once.
TEST(Session, TheVoiceSaysEachLineWithItsClipsAndTellsOnceOfEachOneMissing) {
  VoiceFolder folder;
  Driven run(WithVoice(), folder.dir.path());
  run.tick();
  const std::string sorting(Spoken(Word::SortingGame));
  run.pointTo(OnPexeso);
  run.pointTo(OnNothing);
  run.pointTo(OnPexeso);  // still being said
  for (int i = 0; i < 7; ++i) run.pointTo(OnNothing);
  run.pointTo(OnPexeso);  // ten ticks after it began
  run.pointTo(OnSorting);
  run.pointTo(OnNothing);
  run.pointTo(OnSorting);  // said again at once: it lasted no time
  using Handed = RecordingBackend::Handed;
  EXPECT_EQ(run.backend.spoken, (std::vector<Handed>{
                                    {"Pexeso", {250}}, {"Pexeso", {250}}, {sorting, {}}, {sorting, {}}}));
  const std::string missing(Say(Word::SortingGame).clips[0]);
  EXPECT_EQ(run.backend.logged, std::vector<std::string>{"Cannot open file hlas/" + missing +
                                                         ".ogg: that line is silent"});

  // Without the folder every line is silent, the game goes on, and that is told once.
  TempDir bare;
  WriteFixturePictures(bare.path());
  Driven silent(WithVoice(true), bare.path());
  silent.tick();
  for (Point at : {OnPexeso, OnSorting, OnPexeso}) EXPECT_EQ(silent.pointTo(at), Session::Tick::Ran);
  EXPECT_EQ(silent.backend.spoken,
            (std::vector<Handed>{{"Pexeso", {}}, {sorting, {}}, {"Pexeso", {}}}));
  EXPECT_EQ(silent.backend.logged,
            std::vector<std::string>{"No folder hlas with the voice's clips: the voice is silent"});
  // Nothing is handed on, and nothing looked for, while the voice is off.
  Driven quiet(Options{}, folder.dir.path());
  quiet.tick();
  for (Point at : {OnPexeso, OnSorting}) quiet.pointTo(at);
  EXPECT_TRUE(quiet.backend.spoken.empty());
  EXPECT_EQ(quiet.backend.clips(), nullptr);
  // Turned on while the game runs (the web page's Hlas), it says the next line with its clip;
  // turned off again, nothing.
  quiet.backend.setVoice(true);
  quiet.pointTo(OnNothing);
  quiet.pointTo(OnPexeso);
  quiet.backend.setVoice(false);
  quiet.pointTo(OnNothing);
  quiet.pointTo(OnSorting);
  EXPECT_EQ(quiet.backend.spoken, (std::vector<Handed>{{"Pexeso", {250}}}));
}

// Z says the last line again while the voice is on, in the default game and in the accessible
// mode; held down, it says it once. With the voice off it does nothing, in either mode.
TEST(Session, TheRepeatKeySaysTheLastLineAgainWhileTheVoiceIsOn) {
  VoiceFolder folder;
  for (const bool accessible : {false, true}) {
    for (const bool voice : {false, true}) {
      SCOPED_TRACE(std::string(accessible ? "accessible" : "default") + (voice ? ", voice" : ""));
      Options options = WithVoice(accessible);
      options.voice = voice;
      Driven run(options, folder.dir.path());
      run.tick();
      run.pointTo(OnPexeso);
      EXPECT_EQ(run.key(NeutralKey::Z), voice);
      EXPECT_FALSE(run.key(NeutralKey::Z, true));
      run.tick();
      using Handed = RecordingBackend::Handed;
      const std::vector<Handed> said{{"Pexeso", {250}}, {"Pexeso", {250}}};
      EXPECT_EQ(run.backend.spoken, voice ? said : std::vector<Handed>{});
      EXPECT_EQ(run.game.ScreenState, ScreenMenu);
    }
  }
}

}  // namespace
}  // namespace voranka::testing
