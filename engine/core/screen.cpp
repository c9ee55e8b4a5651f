/*
 * Keeps the screen size in the calling thread's runtime, so games with separate runtimes can
 * differ.
 */
#include "engine/core/screen.h"

#include "engine/core/runtime.h"

namespace engine {
namespace {

struct ScreenSize {
    int width = 1080;
    int height = 1920;
};

ScreenSize& Size() { return Runtime::Current().Get<ScreenSize>(); }

}  // namespace

int Screen::Width() { return Size().width; }
int Screen::Height() { return Size().height; }

void Screen::Reset() { Size() = {}; }

void Screen::SetSize(int width, int height) {
    // One bad side rejects the pair: (800, 0) leaves both values alone.
    if (width > 0 && height > 0) Size() = {width, height};
}

}  // namespace engine
