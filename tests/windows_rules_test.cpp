// The Windows backend's decisions from Windows' numbers: what wakes its wait, and which pointer a
// mouse message comes from.
#include "platform/common/windows_rules.h"

#include <gtest/gtest.h>

namespace voranka {
namespace {

TEST(WindowsWait, TouchAndPointerMessagesWakeItOnlyWhereTheSystemHasThem) {
  // Windows 7's QS_ALLINPUT: key 0x1, mouse move 0x2 and button 0x4, posted 0x8, timer 0x10,
  // paint 0x20, sent 0x40, hot key 0x80, raw input 0x400.
  EXPECT_EQ(WakeMask(false), 0x04FFu);
  // Windows 8 and later add touch 0x800 and pointer 0x1000: their QS_ALLINPUT.
  EXPECT_EQ(WakeMask(true), 0x1CFFu);
}

TEST(WindowsMouseMessages, TheExtraInformationTellsAFingerAndAPenFromTheMouse) {
  struct Case {
    const char* what;
    std::uint64_t extra;
    bool otherButton;
    Device device;
    int id;
  };
  const Case cases[] = {
      {"a mouse", 0, false, Device::Mouse, 0},
      {"a mouse's right button", 0, true, Device::Mouse, 0},
      {"another program's own mark", 0x12345678, false, Device::Mouse, 0},
      {"the signature's neighbour", 0xFF515600, false, Device::Mouse, 0},
      {"a finger", 0xFF515780, false, Device::Touch, 0},
      {"a finger, the low bits set", 0xFF5157FF, false, Device::Touch, 0},
      {"a finger, as a 64-bit value", 0xFFFFFFFFFF515780, false, Device::Touch, 0},
      {"a finger's right button: another contact", 0xFF515780, true, Device::Touch, 1},
      {"a pen", 0xFF515700, false, Device::Pen, 0},
      {"a pen with its cursor number", 0xFF515701, false, Device::Pen, 0},
      {"a pen's barrel button", 0xFF515701, true, Device::Pen, 0},
  };
  for (const Case& c : cases) {
    const PointerSource source = SourceOfMouseMessage(c.extra, c.otherButton);
    EXPECT_EQ(source.device, c.device) << c.what;
    EXPECT_EQ(source.id, c.id) << c.what;
  }
}

}  // namespace
}  // namespace voranka
