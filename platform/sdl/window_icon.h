#pragma once

#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Window;

namespace platform {

// The application icon in the assets, at the size window managers show best.
inline constexpr const char* kWindowIconFile = "icons/hicolor/64x64/apps/mergelane.png";

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The icon under the resource root as a surface; nothing, with the reason in
// `error`, when it is missing or damaged.
SurfacePtr LoadWindowIcon(std::string& error);

// Gives the window the icon, or logs why it keeps the default one.
void SetWindowIcon(SDL_Window* window);

}  // namespace platform
