#pragma once

// Mesa unloads its software OpenGL driver when the last window closes, which
// is before LeakSanitizer looks at the heap at exit: what the driver's own
// globals still held then reads as leaked, from a module nobody can name. Under
// AddressSanitizer the tests keep the driver mapped to the end (in their own
// process, and by preloading it into the windowed game they start), so that
// memory is reachable again and every other leak is still reported.
namespace test_support {

inline constexpr const char* kSoftwareGlDriver = "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so";

}  // namespace test_support
