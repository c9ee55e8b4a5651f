/*
 * Checks that linked GL programs are kept in a file and loaded from it at a later start, and that
 * a file which is damaged or belongs to another driver costs only a rebuild. Each BuildOnce() call
 * makes a new ProgramCache on the same path, as a new start of the game would, so the file carries
 * the state from one call to the next. The tests tell a load from a build by its result and by the
 * captured log, and need the GL context of the window fixture.
 */
#include <epoxy/gl.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "platform/gl/program_cache.h"
#include "sdl_fixture.h"
#include "tests/engine/fixtures/temp_dir.h"

namespace platform {
namespace {

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aCorner;
uniform float uScale;
void main() { gl_Position = vec4(aCorner * uScale, 1.0); }
)";

// Two colourings of the same corners: two programs to the cache.
constexpr const char* kFragment = "#version 330 core\nuniform vec4 uColor;\nout vec4 c;\nvoid main() { c = uColor; }\n";
// Swaps red and blue but keeps the uniform's name, so BuildOnce() can look up uColor in either
// program.
constexpr const char* kOtherFragment =
    "#version 330 core\nuniform vec4 uColor;\nout vec4 c;\nvoid main() { c = uColor.bgra; }\n";

// Given by hand, not asked of GL, so that a test can pose as another driver on the same machine.
constexpr const char* kDriver = "test renderer|3.3";

std::vector<char> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream closes at the end of the statement, so the next cache to open the file sees
// all the bytes.
void Write(const std::filesystem::path& file, const std::vector<char>& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class ProgramCacheTest : public SdlWindowTest {
protected:
    void SetUp() override {
        SdlWindowTest::SetUp();
        // A skip in the base SetUp() returns only from that function; without this check the GL
        // calls below would run with no window.
        if (IsSkipped()) return;
        _file = _dir / "programs.cache";
        engine::Log::ClearCapture();
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        // With no binary formats GL has nothing to hand out or take back, so no program could ever
        // be loaded.
        if (formats == 0) GTEST_SKIP() << "this driver keeps no program binaries";
    }
    // Builds the program through a cache of `file`, saves it, and says whether
    // the program came from a kept binary. The program must be usable either way.
    bool BuildOnce(const char* fragment = kFragment, const char* driver = kDriver) {
        ProgramCache cache(_file, driver);
        std::string error;
        const unsigned int program = cache.Build(kVertex, fragment, error);
        EXPECT_NE(program, 0u) << error;
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
        // A uniform that is not active gives -1, so this shows that a program loaded from its
        // binary kept its interface as well.
        EXPECT_GE(glGetUniformLocation(program, "uColor"), 0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // Deleted before Save(), which therefore cannot depend on the GL program still being
        // there.
        glDeleteProgram(program);
        EXPECT_EQ(cache.Save(), "");
        // One Build() per cache, so the count is 1 for a load and 0 for a build from source.
        return cache.Loaded() == 1;
    }

    engine::testing::TempDir _dir;
    std::filesystem::path _file;
};

TEST_F(ProgramCacheTest, AProgramIsBuiltOnceAndThenLoadedFromItsBinary) {
    EXPECT_FALSE(BuildOnce());
    ASSERT_TRUE(std::filesystem::exists(_file));
    const auto written = std::filesystem::last_write_time(_file);
    EXPECT_TRUE(BuildOnce());
    // Nothing new was built, so nothing was written.
    EXPECT_EQ(std::filesystem::last_write_time(_file), written);
    // Another program's sources are not taken for the first one's.
    EXPECT_FALSE(BuildOnce(kOtherFragment));
    EXPECT_TRUE(BuildOnce(kOtherFragment));
    // Saving the second program must have kept the first one in the file.
    EXPECT_TRUE(BuildOnce());
    // A program the file does not hold yet is an ordinary build; the message is for a file that
    // had to be given up.
    EXPECT_FALSE(engine::Log::Contains("built again"));
}

TEST_F(ProgramCacheTest, ADamagedOrForeignCacheIsBuiltAgainAndRewritten) {
    BuildOnce();
    const std::vector<char> good = Bytes(_file);
    // Also keeps end() - 7 and size() - 9 below inside the data.
    ASSERT_GT(good.size(), 64u);
    const struct {
        const char* name;
        std::function<void()> spoil;
        const char* driver;
    } cases[] = {
        {"empty", [&] { Write(_file, {}); }, kDriver},
        {"cut short", [&] { Write(_file, std::vector<char>(good.begin(), good.end() - 7)); }, kDriver},
        {"one byte more", [&] { auto b = good; b.push_back(0); Write(_file, b); }, kDriver},
        {"bad magic", [&] { auto b = good; b[0] = 'X'; Write(_file, b); }, kDriver},
        {"garbage of the same size", [&] { Write(_file, std::vector<char>(good.size(), '\x7f')); }, kDriver},
        // The driver checks its binaries: one changed byte is refused.
        {"a changed byte in the binary", [&] { auto b = good; b[b.size() - 9] ^= 0x5a; Write(_file, b); }, kDriver},
        {"another driver's", [] {}, "another renderer|4.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The round before left a rewritten file, in the last case for another driver, so each
        // starts again from the good bytes.
        Write(_file, good);
        c.spoil();
        // Otherwise the message of an earlier case would satisfy the check below.
        engine::Log::ClearCapture();
        EXPECT_FALSE(BuildOnce(kFragment, c.driver));
        EXPECT_TRUE(engine::Log::Contains("built again"));
        // Rewritten: the next start loads it.
        EXPECT_TRUE(BuildOnce(kFragment, c.driver));
    }
}

TEST_F(ProgramCacheTest, AnUnwritablePlaceOnlyCostsTheBuilding) {
    ProgramCache cache(_dir / "missing-folder" / "programs.cache", kDriver);
    std::string error;
    const unsigned int program = cache.Build(kVertex, kFragment, error);
    EXPECT_NE(program, 0u) << error;
    glDeleteProgram(program);
    // Save() returns the reason as text, empty on success; here the folder does not exist.
    EXPECT_NE(cache.Save(), "");
}

TEST_F(ProgramCacheTest, ABadSourceIsStillAnError) {
    ProgramCache cache(_file, kDriver);
    std::string error;
    EXPECT_EQ(cache.Build(kVertex, "#version 330 core\nvoid main() { nonsense; }\n", error), 0u);
    EXPECT_NE(error.find("fragment shader"), std::string::npos) << error;
    // The failed build left nothing to keep, so Save() succeeds without creating a file.
    EXPECT_EQ(cache.Save(), "");
    EXPECT_FALSE(std::filesystem::exists(_file));
}

}  // namespace
}  // namespace platform
