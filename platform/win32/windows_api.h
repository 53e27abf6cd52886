// The Windows API as the platform layer includes it: without the min and max macros, and without
// the RGB macro, which would hide the core's own RGB(r, g, b).
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <windowsx.h>
#undef RGB
