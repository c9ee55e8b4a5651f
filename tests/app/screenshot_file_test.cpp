// A screenshot reaches its path whole or not at all, whatever the backend's
// write does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/screenshot_file.h"
#include "engine/core/platform.h"
#include "game_process.h"

namespace app::testing {
namespace {

// Writes `bytes` wherever it is asked to and reports `succeeds`: a failure
// after a partial write is what a full disk looks like.
class WritingPlatform : public engine::Platform {
public:
    bool PumpEvents(engine::World&) override { return true; }
    float NextFrameSeconds() override { return 1.0f / 60.0f; }
    void Present(engine::World&) override {}
    bool SaveScreenshot(const std::filesystem::path& path) override {
        // The unnamed stream closes at the end of this statement, so the bytes are on file before
        // the result is returned. They are written even when `succeeds` is false.
        std::ofstream(path, std::ios::binary) << bytes;
        return succeeds;
    }
    std::string bytes;
    bool succeeds = true;
};

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts the direct entries, folders included, up to the default-constructed end iterator; it does
// not descend.
std::size_t FilesIn(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(ScreenshotFile, AWholeWriteReplacesTheFileAndAFailedOneLeavesItAsItWas) {
    const struct {
        const char* name;
        bool succeeds;
        const char* after;  // what the path holds afterwards
    } cases[] = {
        {"whole", true, "new picture"},
        {"cut short", false, "old picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case keeps one case's leftovers out of the next one's count.
        TempDir dir;
        const auto shot = dir.Path() / "shot.png";
        std::ofstream(shot) << "old picture";
        WritingPlatform platform;
        // The cut text matches neither full picture, so a partial write that reached the path
        // would fail the comparison with "old picture".
        platform.bytes = c.succeeds ? "new picture" : "new pic";
        platform.succeeds = c.succeeds;

        // The returned text is the error, empty on success, so its emptiness has to equal
        // `succeeds`.
        EXPECT_EQ(WriteScreenshot(platform, shot).empty(), c.succeeds);
        EXPECT_EQ(ReadText(shot), c.after);
        EXPECT_EQ(FilesIn(dir.Path()), 1u) << "a temporary file was left behind";
    }
}

TEST(ScreenshotFile, APathThatIsNoFileToWriteIsRefusedUntouched) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "folder");
    WritingPlatform platform;
    // `succeeds` stays true here, so the errors expected below cannot come from a failed platform
    // write.
    platform.bytes = "picture";
    const struct {
        std::filesystem::path path;
        const char* reason;
    } cases[] = {
        {"/dev/full", "not a regular file"},
        {dir.Path() / "folder", "not a regular file"},
        {dir.Path() / "no" / "such" / "shot.png", "cannot write in"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(WriteScreenshot(platform, c.path).find(c.reason), std::string::npos) << c.path;
    }
    // A temporary file put inside the folder would show up here.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "folder"));
    // Renaming a finished file over the device would leave a regular file in its place, which this
    // would catch.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

}  // namespace
}  // namespace app::testing
