/*
 * Reads the icon file under the resource root, decodes it, copies its pixels into an SDL surface
 * and gives that to the window, where a failure at any step becomes a message for one logged
 * warning and the window is left as it was.
 */
#include "platform/sdl/window_icon.h"

#include <SDL2/SDL.h>

#include <fstream>
#include <iterator>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/resource/resources.h"

namespace platform {

void SurfaceDeleter::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

SurfacePtr LoadWindowIcon(std::string& error) {
    const auto path = engine::Resources::Root() / kWindowIconFile;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("{} cannot be read", path.string());
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string why;
    const auto sprite = engine::DecodeSprite(bytes, "WindowIcon", why);
    if (!sprite) {
        error = fmt::format("{} is damaged: {}", path.string(), why);
        return nullptr;
    }
    const std::vector<std::uint8_t>& pixels = sprite->Pixels();
    // A surface of its own: the sprite's pixels go with it.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, sprite->Width(), sprite->Height(), 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        error = fmt::format("no surface for the icon: {}", SDL_GetError());
        return nullptr;
    }
    // Four bytes a pixel, so a sprite 64 wide has rows of 256 bytes.
    const std::size_t row = static_cast<std::size_t>(sprite->Width()) * 4;
    // Row by row, since SDL may pad a surface's rows: where pitch is larger than row, a single
    // block copy would slant the picture.
    for (int y = 0; y < sprite->Height(); ++y) {
        std::copy_n(pixels.data() + row * static_cast<std::size_t>(y), row,
                    static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(surface->pitch) * y);
    }
    return surface;
}

void SetWindowIcon(SDL_Window* window) {
    std::string error;
    const SurfacePtr icon = LoadWindowIcon(error);
    if (!icon) {
        engine::Log::Warning(fmt::format("The window keeps the default icon: {}", error));
        return;
    }
    // SDL keeps its own copy of the pixels, so the surface can be freed when this returns.
    SDL_SetWindowIcon(window, icon.get());
}

}  // namespace platform
