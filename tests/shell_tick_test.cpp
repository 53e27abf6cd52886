// The frame tick's first-tick initialisation, the picture catalogue with its failures and full
// retries, and the mouse latch.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <fstream>
#include <future>

#include "platform/common/fonts.h"
#include "platform/common/paced.h"
#include "tests/bitmap_cases.h"
#include "tests/harness.h"

namespace voranka::testing {
namespace {

class CountingHost : public RecordingHost {
 public:
  std::uint64_t timeOfDayMs() override {
    ++seeds;
    return RecordingHost::timeOfDayMs();
  }
  int seeds = 0;
};

// The open error for picture k, its name written with the system's own separator.
std::string CannotOpen(int k) {
  return "Cannot open file " + PictureFileName(k);
}

void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A game whose obr folder the test fills itself.
struct BareGame {
  TempDir dir;
  CountingHost host;
  Game game{host, FindFontFile, dir.path()};

  FramePacer pacer;
  std::uint32_t now = 0;

  // Runs one tick as a platform does and returns its error text, or "" when it succeeded.
  std::string tick() {
    now += FramePacer::Interval;
    return PacedTick(pacer, game, now).value_or("");
  }
};

TEST(FirstTick, LoadsPicturesAndShowsTheMenuInTheSameTick) {
  Harness h;
  h.press();  // a press reported before the first tick has no effect
  EXPECT_EQ(h.tick(), 1);
  EXPECT_TRUE(h.game.AssetsLoaded);
  EXPECT_EQ(h.game.ScreenState, ScreenMenu);
  EXPECT_FALSE(h.game.MousePressed);
  EXPECT_EQ(h.game.canvas().font.name, "Tahoma");
  EXPECT_EQ(h.host.at(500, 100), FixtureColour(0));
  auto& items = h.game.DXImageList1.Items;
  ASSERT_EQ(items.size(), 35u);
  for (int k = 0; k < PictureCount; ++k) {
    auto& entry = items[static_cast<size_t>(k)];
    const bool keyed = k == 19 || k >= 22;
    EXPECT_EQ(entry.prepared->keyed, keyed) << k;
    if (keyed) {
      EXPECT_EQ(entry.prepared->key, KeyColour) << k;
    }
    EXPECT_EQ(entry.prepared->width, FixtureSize(k).width) << k;
    // The tick made the pixels of the menu's background; the rest wait for their first draw, but
    // for the unused picture of one pixel, whose file is larger than its pixels.
    EXPECT_EQ(entry.prepared->pixels.empty(), k != MenuBackground && k != UnusedPicture) << k;
    EXPECT_EQ(entry.Picture().pixels.back(), FixtureColour(k)) << k;
    EXPECT_TRUE(entry.file.empty()) << k;
  }
}

// Every file is checked whole by the first tick, though its pixels are made later: a broken one
// is refused there, and a picture whose file is larger than its pixels is decoded at once.
TEST(FirstTick, EveryFileIsCheckedWholeAndOnlyASmallOneWaitsForItsFirstDraw) {
  BareGame g;
  WriteFixturePictures(g.dir.path());
  const auto item = g.dir.path() / "obr/v13.bmp";
  // An item in runs of one colour, without the marker at its end.
  const std::vector<std::uint8_t> indices(107 * 107, 0);
  const std::vector<Pixel> colour = {FixtureColour(PictureCount - 1)};
  std::vector<std::uint8_t> bytes = EncodeBmpRuns(107, 107, colour, indices.data());
  bytes.resize(bytes.size() - 2);
  WriteBytes(item, bytes);
  EXPECT_EQ(g.tick(), "Bitmap image is not valid");
  EXPECT_EQ(g.host.flips, 0);

  // Whole, with 60 kB after it: more than its 45,796 bytes of pixels.
  bytes.insert(bytes.end(), {0, 1});
  bytes.resize(60000, 0);
  WriteBytes(item, bytes);
  EXPECT_EQ(g.tick(), "");
  const auto& items = g.game.DXImageList1.Items;
  const auto& last = items[PictureCount - 1];
  EXPECT_TRUE(last.file.empty());
  EXPECT_EQ(last.prepared->pixels.back(), FixtureColour(PictureCount - 1));
  const auto& one = items[PictureCount - 2];  // v12, no larger than its pixels: kept
  EXPECT_TRUE(one.prepared->pixels.empty());
  EXPECT_FALSE(one.file.empty());
}

TEST(FirstTick, PictureFileNames) {
#ifdef _WIN32
  const std::string obr = "obr\\";
#else
  const std::string obr = "obr/";
#endif
  EXPECT_EQ(PictureFileName(0), obr + "0.bmp");
  EXPECT_EQ(PictureFileName(21), obr + "21.bmp");
  EXPECT_EQ(PictureFileName(22), obr + "v1.bmp");
  EXPECT_EQ(PictureFileName(34), obr + "v13.bmp");
}

TEST(FirstTick, WithoutPicturesEveryTickFailsAtTheFirstFileAndFlipsNothing) {
  BareGame g;
  g.game.DXDraw1MouseDown();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(g.tick(), CannotOpen(0));
  EXPECT_EQ(g.host.flips, 0);
  EXPECT_EQ(g.host.seeds, 3);  // every attempt seeds afresh
  EXPECT_FALSE(g.game.AssetsLoaded);
  EXPECT_EQ(g.game.ScreenState, 0);
  EXPECT_TRUE(g.game.MousePressed);  // the failed tick leaves the latch as it was

  WriteFixturePictures(g.dir.path());
  EXPECT_EQ(g.tick(), "");
  EXPECT_EQ(g.host.flips, 1);
  EXPECT_EQ(g.game.ScreenState, ScreenMenu);
  EXPECT_FALSE(g.game.MousePressed);
}

TEST(FirstTick, AFailedRunStopsAtItsPictureAndTheNextRunLoadsEveryPictureIntoItsOwnEntry) {
  BareGame g;
  WriteFixturePictures(g.dir.path());
  const auto five = g.dir.path() / "obr/5.bmp";
  const auto item = g.dir.path() / "obr/v1.bmp";
  std::filesystem::remove(five);
  std::ofstream(item) << "not a bitmap";  // never reached: the loading stops at picture 5
  EXPECT_EQ(g.tick(), CannotOpen(5));
  EXPECT_EQ(g.game.DXImageList1.Items.size(), 6u);

  WriteBitmap(five, FlatBitmap(1, 1, FixtureColour(5)));
  EXPECT_EQ(g.tick(), "Bitmap image is not valid");  // now the loading reaches v1.bmp
  EXPECT_EQ(g.game.DXImageList1.Items.size(), 6u + 23u);

  WriteBitmap(item, FlatBitmap(107, 107, FixtureColour(22)));
  EXPECT_EQ(g.tick(), "");
  auto& items = g.game.DXImageList1.Items;
  ASSERT_EQ(items.size(), 6u + 23u + 35u);
  for (int k = 0; k < PictureCount; ++k) {
    EXPECT_EQ(items[static_cast<size_t>(k)].Picture().pixels.back(), FixtureColour(k)) << k;
  }
  for (size_t k = PictureCount; k < items.size(); ++k) EXPECT_FALSE(items[k].prepared) << k;
  EXPECT_EQ(g.host.at(10, 10), FixtureColour(0));
}

TEST(FirstTick, APictureOfAnotherSizeIsDrawnAtItsOwnSize) {
  BareGame g;
  WriteFixturePictures(g.dir.path());
  WriteBitmap(g.dir.path() / "obr/0.bmp", FlatBitmap(300, 200, RGB(1, 2, 3)));
  EXPECT_EQ(g.tick(), "");
  EXPECT_EQ(g.host.at(299, 199), RGB(1, 2, 3));
  EXPECT_EQ(g.host.at(300, 199), Black);  // the surface as it started, black
}

// Only regular files are read. A named pipe would block the open until some program wrote to it.
TEST(FirstTick, APictureThatIsNoRegularFileCannotBeOpened) {
#ifdef __EMSCRIPTEN__
  // The browser build has no threads to watch a stuck loader from, and its pictures come from
  // the page's own in-memory files, where no pipe or device can stand.
  GTEST_SKIP() << "no threads in the browser build";
#endif
  const std::vector<std::pair<const char*, std::function<void(const std::filesystem::path&)>>>
      cases = {
          {"a folder", [](const auto& p) { std::filesystem::create_directory(p); }},
#ifndef _WIN32
          // Windows keeps its pipes and devices out of folders, and links need a privilege.
          {"a named pipe", [](const auto& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
          {"a device", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); }},
          {"a link to nowhere",
           [](const auto& p) { std::filesystem::create_symlink("gone.bmp", p); }},
#endif
      };
  for (const auto& [what, make] : cases) {
    BareGame g;
    WriteFixturePictures(g.dir.path());
    const auto five = g.dir.path() / "obr/5.bmp";
    std::filesystem::remove(five);
    make(five);
    auto result = std::async(std::launch::async, [&] { return g.tick(); });
    if (result.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
#ifndef _WIN32
      // Lets a loader stuck on the pipe go on, so that the test can end.
      const int writer = open(five.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) close(writer);
#endif
      ADD_FAILURE() << what << ": the tick did not end";
    }
    EXPECT_EQ(result.get(), CannotOpen(5)) << what;
    EXPECT_EQ(g.host.flips, 0) << what;
  }
}

// Writes a small file that claims a picture of 8192 x `rows` pixels: one row at 1 bit, claimed
// `rows` times, in 1024 bytes a row.
void WriteClaim(const std::filesystem::path& file, int rows) {
  auto bytes = testing::EncodeBmp({.width = 8192, .height = 1, .bits = 1},
                                  Bitmap{8192, 1, std::vector<Pixel>(8192, 0)});
  Put32(bytes, 22, static_cast<std::uint32_t>(rows));
  bytes.resize(bytes.size() + static_cast<size_t>(rows - 1) * 1024, 0);
  WriteBytes(file, bytes);
}

// A picture file over 64 MiB is refused by its size, before it is read; one of 64 MiB is read.
// (Both are a valid picture followed by zeros, which the decoder passes over.)
TEST(FirstTick, APictureFileOver64MiBIsRefusedByItsSize) {
  for (const auto& [bytes, expected] :
       {std::pair{(std::uintmax_t{64} << 20) + 1, "Bitmap image is not valid"},
        std::pair{std::uintmax_t{64} << 20, ""}}) {
    BareGame g;
    WriteFixturePictures(g.dir.path());
    std::filesystem::resize_file(g.dir.path() / "obr/5.bmp", bytes);
    EXPECT_EQ(g.tick(), expected) << bytes;
  }
}

// Small files that claim huge pictures: the catalogue holds at most 256 MB of pixels, two such
// pictures, and refuses the next one from its header before anything is allocated for it.
TEST(FirstTick, TheCatalogueKeepsToItsBudget) {
  {
    BareGame g;
    WriteFixturePictures(g.dir.path());
    // 2^25 pixels in 4 MB each.
    for (const char* name : {"obr/0.bmp", "obr/1.bmp", "obr/2.bmp"})
      WriteClaim(g.dir.path() / name, 4096);
    EXPECT_EQ(g.tick(), "Bitmap image is not valid");
    auto& items = g.game.DXImageList1.Items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].Picture().pixels.size(), 8192u * 4096u);
    EXPECT_FALSE(items[2].prepared);

    // The next run replaces each picture in turn rather than adding to what the last run left.
    WriteFixturePictures(g.dir.path());
    WriteClaim(g.dir.path() / "obr/0.bmp", 4096);
    EXPECT_EQ(g.tick(), "");
    EXPECT_EQ(g.host.flips, 1);
  }
  {
    // Nor does a picture that a failed run left in an entry that this run has yet to reach count:
    // it is replaced before the loading completes. The failed run leaves 2^22 pixels in entry 5;
    // the next, with pictures 0 and 1 grown to 8192 x 3800, fills 65,652,026 of the budget's
    // 67,108,864 pixels, which the old picture 5 would pass.
    BareGame g;
    WriteFixturePictures(g.dir.path());
    WriteClaim(g.dir.path() / "obr/5.bmp", 512);
    std::filesystem::remove(g.dir.path() / "obr/6.bmp");
    EXPECT_EQ(g.tick(), CannotOpen(6));
    ASSERT_EQ(g.game.DXImageList1.Items[5].Picture().pixels.size(), 8192u * 512u);

    WriteFixturePictures(g.dir.path());
    for (const char* name : {"obr/0.bmp", "obr/1.bmp"}) WriteClaim(g.dir.path() / name, 3800);
    EXPECT_EQ(g.tick(), "");
    auto& items = g.game.DXImageList1.Items;
    ASSERT_EQ(items.size(), 7u + 35u);
    EXPECT_EQ(items[1].Picture().pixels.size(), 8192u * 3800u);
    EXPECT_EQ(items[5].Picture().pixels.size(), 1u);
  }
}

// A write that fails (here: no font to be had) ends its tick; the next tick draws and flips as
// usual once the font is back, rather than finding the canvas still holding the surface.
TEST(FirstTick, AFailedWriteLeavesTheCanvasReleased) {
  TempDir dir;
  WriteFixturePictures(dir.path());
  RecordingHost host;
  bool fonts = true;
  Game game(
      host,
      [&](std::string_view face, bool bold) {
        return fonts ? FindFontFile(face, bold) : std::vector<std::uint8_t>{};
      },
      dir.path());
  game.DXTimer1Timer(1);
  game.DXDraw1MouseMove(500, 550);
  game.DXDraw1MouseDown();
  game.DXTimer1Timer(1);  // the sorting intro
  game.DXDraw1MouseUp();
  game.DXDraw1MouseMove(500, 720);
  game.DXDraw1MouseDown();
  fonts = false;
  EXPECT_THROW(game.DXTimer1Timer(1), GameError);  // the game's first frame writes its error line
  EXPECT_FALSE(game.surface().held());
  fonts = true;
  game.DXDraw1MouseUp();
  const int flips = host.flips;
  game.DXTimer1Timer(1);
  EXPECT_EQ(host.flips, flips + 1);
  EXPECT_EQ(host.at(500, 300), FixtureColour(20));
}

TEST(MouseLatch, HandlersOnlyLatch) {
  Harness h;
  h.tick();
  EXPECT_EQ(h.game.MouseX, 0);
  h.move(-40, 900);  // coordinates are kept signed and unclipped
  EXPECT_EQ(h.game.MouseX, -40);
  EXPECT_EQ(h.game.MouseY, 900);
  h.press();
  h.press();
  EXPECT_TRUE(h.game.MousePressed);
  h.release();
  EXPECT_FALSE(h.game.MousePressed);
  // A press and its release between two ticks are never seen.
  h.press();
  h.release();
  const int flips = h.host.flips;
  h.tick();
  EXPECT_EQ(h.host.flips, flips + 1);
  EXPECT_EQ(h.game.ScreenState, ScreenMenu);
}

}  // namespace
}  // namespace voranka::testing
