// What the Windows backend decides from Windows' own numbers, written out here without Windows'
// headers, so that the decisions are tested on every build.
#pragma once

#include <cstdint>

#include "platform/common/input.h"

namespace voranka {

// The kinds of message that wake the message loop's wait (MsgWaitForMultipleObjectsEx): every
// message as Windows 7 knows them (QS_ALLINPUT of its headers: keys, mouse moves and buttons, raw
// input, posted, sent, timer, paint and hot-key messages), and, where the system has pointer
// input (Windows 8 and later), also touch and pointer messages (QS_TOUCH, QS_POINTER). A finger
// or a pen reaches the window first as a pointer message, which becomes a mouse message only
// once the thread has taken it from its queue: a wait without those bits sleeps through it.
// Windows 7 refuses a wait with bits it does not know.
constexpr std::uint32_t QueueAllInputWindows7 = 0x04FF;
constexpr std::uint32_t QueueTouchAndPointer = 0x0800 | 0x1000;
constexpr std::uint32_t WakeMask(bool pointerInput) {
  return QueueAllInputWindows7 | (pointerInput ? QueueTouchAndPointer : 0);
}

// Which pointer made a mouse message, from the extra information Windows gives with it
// (GetMessageExtraInfo): the mouse messages that Windows makes of a pen or a finger carry the
// signature 0xFF515700 under the mask 0xFFFFFF00, with bit 0x80 set for a finger; a mouse's carry
// anything else.
struct PointerSource {
  Device device = Device::Mouse;
  int id = 0;  // for a finger: 0 the first finger, 1 another contact
};
constexpr std::uint32_t PenOrTouchSignature = 0xFF515700;
constexpr std::uint32_t PenOrTouchMask = 0xFFFFFF00;
constexpr std::uint32_t TouchBit = 0x80;
// `otherButton`: the message is of a button other than the left one. Windows makes the left
// button's messages and the moves of the first finger only; a finger's right button comes from a
// gesture of a second finger (a press and tap), or from a press and hold, which the game's window
// turns off. Such a press is another contact's, so that it never ends the first finger's hold.
constexpr PointerSource SourceOfMouseMessage(std::uint64_t extraInfo, bool otherButton) {
  const auto info = static_cast<std::uint32_t>(extraInfo);
  if ((info & PenOrTouchMask) != PenOrTouchSignature) return {Device::Mouse, 0};
  if (!(info & TouchBit)) return {Device::Pen, 0};
  return {Device::Touch, otherButton ? 1 : 0};
}

// The answer to WM_TABLET_QUERYSYSTEMGESTURESTATUS: no press and hold (a finger or a pen held
// still would become a right click with a ring, and Windows would hold back the press of every
// touch until it knew) and no flicks (a quick stroke would become a page or an edit command).
constexpr std::uint32_t TabletDisablePressAndHold = 0x00000001;
constexpr std::uint32_t TabletDisableFlicks = 0x00010000;
constexpr std::uint32_t GestureStatus = TabletDisablePressAndHold | TabletDisableFlicks;

}  // namespace voranka
