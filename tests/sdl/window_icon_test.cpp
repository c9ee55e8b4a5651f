/*
 * Loads the window icon from the resource root and inspects the resulting surface, or the error
 * text when no surface comes back. Both tests set the root themselves before loading, since the
 * loader takes no path and the root is shared state.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/resource/resources.h"
#include "platform/sdl/window_icon.h"

namespace platform {
namespace {

TEST(WindowIcon, TheAssetsIconBecomesARgbaSurfaceOfItsSize) {
    engine::Resources::SetRoot(MERGELANE_ASSET_DIR);
    std::string error;
    const SurfacePtr icon = LoadWindowIcon(error);
    ASSERT_NE(icon, nullptr) << error;
    EXPECT_EQ(icon->w, 64);
    EXPECT_EQ(icon->h, 64);
    EXPECT_EQ(icon->format->format, SDL_PIXELFORMAT_RGBA32);
    // Opaque in the middle, clear in the corner the rounded shape leaves out.
    const auto alpha = [&](int x, int y) {
        // RGBA32 stores the bytes as R, G, B, A in memory, so alpha is at offset 3 of each 4-byte
        // pixel. Rows advance by the pitch, which may be larger than the width times 4.
        return static_cast<const std::uint8_t*>(icon->pixels)[y * icon->pitch + x * 4 + 3];
    };
    EXPECT_EQ(alpha(32, 32), 255);
    EXPECT_EQ(alpha(0, 0), 0);
}

TEST(WindowIcon, AMissingOrDamagedIconIsRefusedWithItsPath) {
    const auto root = std::filesystem::temp_directory_path() / "mergelane-icon-test";
    // Leftovers of an interrupted run would turn the missing-file case into the damaged-file one.
    std::filesystem::remove_all(root);
    engine::Resources::SetRoot(root);
    std::string error;
    EXPECT_EQ(LoadWindowIcon(error), nullptr);
    EXPECT_NE(error.find("icons/hicolor/64x64/apps/mergelane.png cannot be read"), std::string::npos) << error;

    std::filesystem::create_directories(root / "icons/hicolor/64x64/apps");
    std::ofstream(root / kWindowIconFile) << "not a picture";
    // Emptied so that the next check can't match text from the first failure.
    error.clear();
    EXPECT_EQ(LoadWindowIcon(error), nullptr);
    EXPECT_NE(error.find("is damaged"), std::string::npos) << error;
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace platform
