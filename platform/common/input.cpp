#include "platform/common/input.h"

namespace voranka {

bool Input::move(Device device, int id, Point at, bool inside) {
  if (!counts(device, id) || !pointer_.move(inside)) return false;
  game_.DXDraw1MouseMove(at.x, at.y);
  return true;
}

Input::Verdict Input::press(Device device, int id, Button button, Point at) {
  if (device == Device::Touch) {
    if (finger_) return {};  // a second finger
    finger_ = id;
  }
  if (device != Device::Mouse) {
    // No hover of its own: the pointer goes to it first.
    game_.DXDraw1MouseMove(at.x, at.y);
    tap_.press();
  }
  const Verdict verdict = pointer_.press(button);
  game_.DXDraw1MouseDown();
  return verdict;
}

Input::Verdict Input::release(Device device, int id, Button button, Point /*at*/, bool inside) {
  if (!counts(device, id)) return {};
  if (device == Device::Touch) finger_.reset();
  Verdict verdict = pointer_.release(button, inside);
  // A quick tap's release waits for the next tick; the platform lets go all the same.
  if (verdict.report && device != Device::Mouse && !tap_.release()) verdict.report = false;
  if (verdict.report) game_.DXDraw1MouseUp();
  return verdict;
}

bool Input::lose() {
  finger_.reset();
  return pointer_.lose();
}

void Input::ticked() {
  if (tap_.ticked()) game_.DXDraw1MouseUp();
}

}  // namespace voranka
