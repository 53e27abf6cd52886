// A long run of seeded random input over all four screens: voranka_soak TICKS [SEED] [--pristupne].
// The run's invariants hold after every tick, and the heap does not grow after the first 10,000
// ticks. In the accessible mode, keys and a finger's taps come beside the mouse. The voice is on,
// which changes no frame, so that what the game says is played through too. Prints what it
// played and the heap's size; exits non-zero on any fault.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "platform/common/fonts.h"
#include "tests/player.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORANKA_ASAN 1
#endif
#endif
#ifdef VORANKA_ASAN
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace {

using voranka::testing::PlayerEvent;

std::int64_t HeapBytes() {
#ifdef VORANKA_ASAN
  return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
  return static_cast<std::int64_t>(mallinfo2().uordblks);
#endif
}

// Where a player aims on the screen that runs: its buttons, its cards or its items, and now and
// then anywhere, inside the window or beyond it.
struct Aim {
  std::mt19937 random;
  int x = 0, y = 0;

  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

  void next(const voranka::Game& game) {
    const auto at = [&](int cx, int cy) {
      x = cx + between(-25, 25);
      y = cy + between(-25, 25);
    };
    if (between(0, 9) == 0) return at(between(-150, 1170), between(-150, 910));
    switch (game.ScreenState) {
      case voranka::ScreenMenu:
        return between(0, 1) ? at(500, 340) : at(500, 545);
      case voranka::ScreenMemory: {
        const int pick = between(0, 29);
        if (pick < 24) return at(98 + 120 * (pick % 8), 345 + 120 * (pick / 8));
        return pick < 27 ? at(500, 480) : at(60, 725);
      }
      case voranka::ScreenSortIntro:
        return between(0, 5) ? at(520, 722) : at(60, 725);
      default: {
        const auto& items = game.sorting.FallingItems;
        const int pick = between(0, 19);
        if (pick < 10 && !items.empty()) {
          const std::size_t i =
              static_cast<std::size_t>(between(0, static_cast<int>(items.size()) - 1));
          return at(items.ItemX[i] + 53, items.ItemY[i] + 53);
        }
        static const int drops[4][2] = {{98, 312}, {104, 552}, {909, 320}, {914, 559}};
        if (pick < 17) return at(drops[pick % 4][0], drops[pick % 4][1]);
        return pick == 17 ? at(900, 47) : at(500, 480);
      }
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4 || (argc == 4 && std::string(argv[3]) != "--pristupne")) {
    std::fprintf(stderr, "usage: voranka_soak TICKS [SEED] [--pristupne]\n");
    return 2;
  }
  const std::int64_t total = std::atoll(argv[1]);
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 1u;
  const bool accessible = argc > 3;
  voranka::testing::TempDir folder;
  voranka::testing::WriteFixturePictures(folder.path());
  voranka::testing::Player player(folder.path(), voranka::FindFontFile, accessible, true);
  Aim aim{std::mt19937(seed)};
  const auto start = std::chrono::steady_clock::now();
  constexpr std::int64_t Settled = 10000;
  std::int64_t settledHeap = -1, mostHeap = 0, mostLater = 0;

  const auto fail = [&](const std::string& what) {
    std::fprintf(stderr, "voranka_soak: tick %lld: %s\n", static_cast<long long>(player.ticks),
                 what.c_str());
    std::exit(1);
  };
  // Two failed first ticks before the pictures are found.
  for (int i = 0; i < 2; ++i) {
    if (std::string broken = player.apply({PlayerEvent::FailingTick}); !broken.empty())
      fail(broken);
  }
  while (player.ticks < total) {
    const int inputs = aim.between(0, 3);
    for (int i = 0; i < inputs; ++i) {
      PlayerEvent event{PlayerEvent::Move};
      const int roll = aim.between(0, 99);
      if (accessible && roll < 25) {
        event = {PlayerEvent::Key, aim.between(0, 15) ? aim.between(0, 6) : 7};  // pauses rarely
      } else if (roll < 50) {
        aim.next(player.game);
        event = {PlayerEvent::Move, aim.x, aim.y};
      } else if (roll < 70) {
        event.kind = accessible && aim.between(0, 2) == 0 ? PlayerEvent::PressTouch
                     : aim.between(0, 4)                  ? PlayerEvent::PressLeft
                                                          : PlayerEvent::PressOther;
      } else if (roll < 99) {
        event.kind = accessible && aim.between(0, 2) == 0 ? PlayerEvent::ReleaseTouch
                     : aim.between(0, 4)                  ? PlayerEvent::ReleaseLeft
                                                          : PlayerEvent::ReleaseOther;
      } else {
        event.kind = PlayerEvent::Focus;  // lost now, and regained at the next such roll
      }
      if (std::string broken = player.apply(event); !broken.empty()) fail(broken);
    }
    if (std::string broken = player.apply({PlayerEvent::Tick}); !broken.empty()) fail(broken);
    if (player.ticks == Settled && settledHeap < 0) settledHeap = HeapBytes();
    if (player.ticks > Settled && player.ticks % 1000 == 0) {
      mostHeap = std::max(mostHeap, HeapBytes());
      if (player.ticks > 10 * Settled) mostLater = std::max(mostLater, HeapBytes());
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "%lld ticks in %.1f s (seed %u): menu %lld, memory %lld, sorting intro %lld, sorting game "
      "%lld\n",
      static_cast<long long>(player.ticks), seconds, seed,
      static_cast<long long>(player.screenTicks[voranka::ScreenMenu]),
      static_cast<long long>(player.screenTicks[voranka::ScreenMemory]),
      static_cast<long long>(player.screenTicks[voranka::ScreenSortIntro]),
      static_cast<long long>(player.screenTicks[voranka::ScreenSortGame]));
  for (std::int64_t count : player.screenTicks) {
    if (count == 0) fail("a screen never ran");
  }
  if (settledHeap >= 0) {
    std::printf("heap after %lld ticks: %lld bytes; largest after: %lld bytes (%+lld)\n",
                static_cast<long long>(Settled), static_cast<long long>(settledHeap),
                static_cast<long long>(mostHeap), static_cast<long long>(mostHeap - settledHeap));
    if (mostLater > 0)
      std::printf("largest after %lld ticks: %lld bytes (%+lld)\n",
                  static_cast<long long>(10 * Settled), static_cast<long long>(mostLater),
                  static_cast<long long>(mostLater - settledHeap));
    // The glyph caches may still meet a digit or two; anything more is growth.
    if (mostHeap - settledHeap > 64 * 1024) fail("the heap grew after the first ticks");
  }
  return 0;
}
