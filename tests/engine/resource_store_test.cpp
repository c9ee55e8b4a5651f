/*
 * Checks how Resources finds, caches and refuses assets, and how it builds objects from templates.
 * Resources is used through static calls, so its root and cache are shared by the whole process,
 * and the fixture resets them around each of its tests. A load is remembered by kind and path
 * together, and a failed load is remembered too. The log serves as evidence: tests note its length
 * first and look at what was added. The last test needs no files and checks the order in which a
 * template's objects are built and woken.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/resource/resources.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// Taken from this source file's own path, so the tests find their assets without depending on the
// working directory, provided the compiler was given a full path.
const std::filesystem::path kFixtures = std::filesystem::path(__FILE__).parent_path() / "fixtures/assets";

class ResourceStore : public ::testing::Test {
protected:
    // The cache outlives a single test. Without clearing it, an earlier test's hits and misses
    // would answer for this one and the exact load count below would not hold.
    void SetUp() override {
        Resources::SetRoot(kFixtures);
        Resources::ClearCache();
    }
    void TearDown() override { Resources::ClearCache(); }
};

// Five cases differ in kind or path, so the first round must cost five loads and the second none.
// The missing path appears once as JSON and once as text, which shows that a miss of one kind does
// not answer for the other.
TEST_F(ResourceStore, EachKindAndPathIsLookedUpOnceMissesIncluded) {
    struct Case {
        const char* path;
        bool json;
        bool found;
    };
    const std::vector<Case> cases = {
        {"data/good", true, true},      {"data/missing", true, false}, {"data/stage", false, true},
        {"data/readme.md", false, true}, {"data/missing", false, false},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            const bool found = c.json ? Resources::Load<JsonAsset>(c.path) != nullptr
                                      : Resources::Load<TextAsset>(c.path) != nullptr;
            EXPECT_EQ(found, c.found) << c.path << (c.json ? " as JSON" : " as text");
        }
        EXPECT_EQ(Resources::LoadCount(), cases.size()) << "round " << round;
    }
    EXPECT_EQ(Resources::Load<JsonAsset>("data/good")->data.at("name"), "Stage 0");
    EXPECT_EQ(Resources::Load<TextAsset>("data/stage")->text, "10 A0 R\nT W B");
    // Compares pointers, so both loads must return the same cached object and not two equal ones.
    EXPECT_EQ(Resources::Load<JsonAsset>("data/good"), Resources::Load<JsonAsset>("data/good"));
}

// Loading twice but finding one log line shows that the failed parse is cached like any miss.
// Otherwise a broken file asked for each frame would flood the log.
TEST_F(ResourceStore, MalformedJsonIsOneLoggedMiss) {
    // The log keeps lines from earlier tests, so only those after this mark are examined.
    const std::size_t mark = Log::Count();
    EXPECT_EQ(Resources::Load<JsonAsset>("data/broken"), nullptr);
    EXPECT_EQ(Resources::Load<JsonAsset>("data/broken"), nullptr);
    const auto lines = Log::Since(mark);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].severity, Severity::Error);
    EXPECT_NE(lines[0].text.find("broken.json"), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find("parse error"), std::string::npos) << lines[0].text;
}

// Templates are registered by code at any time, so a cached answer must not outlast a
// registration. The first load needs a name nobody has registered, and its miss is what the next
// registration has to override.
TEST_F(ResourceStore, TemplatesComeFromTheRegistryAndReplaceEarlierOnes) {
    EXPECT_EQ(Resources::Load<Template>("LateUnit"), nullptr);
    Resources::RegisterTemplate({.name = "LateUnit", .poolable = true});
    auto first = Resources::Load<Template>("LateUnit");
    ASSERT_NE(first, nullptr);  // a registration after a cached miss is found
    EXPECT_TRUE(first->poolable);

    Resources::RegisterTemplate({.name = "LateUnit", .poolable = false});
    EXPECT_FALSE(Resources::Load<Template>("LateUnit")->poolable);
}

// A loader supplied by the caller gets the same caching as the built-in kinds, null results
// included.
TEST_F(ResourceStore, RegisteredLoadersServeTheirKindOncePerPath) {
    struct Clip {
        std::string path;
    };
    std::vector<std::string> asked;
    // The loader refers to the local list, so it must not run after this test ends. Clip is
    // declared inside the test, which keeps other tests from asking for that kind.
    Resources::RegisterLoader<Clip>([&](const std::string& path) -> std::shared_ptr<Clip> {
        asked.push_back(path);
        if (path == "missing") return nullptr;
        return std::make_shared<Clip>(Clip{path});
    });
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(Resources::Load<Clip>("Sound/Coin")->path, "Sound/Coin");
        EXPECT_EQ(Resources::Load<Clip>("missing"), nullptr);
    }
    // Six loads reach the loader twice, once for each path and in the order first asked.
    EXPECT_EQ(asked, (std::vector<std::string>{"Sound/Coin", "missing"}));
}

TEST_F(ResourceStore, PathsCannotLeaveTheAssetFolderAndUnknownKindsAreLogged) {
    struct Unregistered {};
    const std::size_t mark = Log::Count();
    // One path climbs out with "..", the other is absolute. Both must give null and leave a
    // message, as must a kind that has no loader.
    EXPECT_EQ(Resources::Load<TextAsset>("../fixtures/assets/data/stage"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("/etc/hostname"), nullptr);
    EXPECT_EQ(Resources::Load<Unregistered>("anything"), nullptr);
    EXPECT_GE(Log::Count() - mark, 2u);
    EXPECT_TRUE(Log::Contains("leaves the asset folder"));
    EXPECT_TRUE(Log::Contains("No loader registered"));
}

// Writes its tag to a shared journal when woken. It holds the journal by reference, so the journal
// must still exist at that moment.
class WakeProbe : public Component {
public:
    explicit WakeProbe(std::vector<std::string>& journal, std::string tag) : _journal(journal), _tag(std::move(tag)) {}

protected:
    void Awake() override { _journal.push_back(_tag + ".Awake"); }

private:
    std::vector<std::string>& _journal;
    std::string _tag;
};

// Components must not wake while the template is half built, because an Awake may look for
// children that build has yet to add.
TEST(ResourceInstantiate, BuildsTheWholeTemplateBeforeWakingAndKeepsItsName) {
    World world;
    std::vector<std::string> journal;
    const Template unit{
        .name = "WindowUnit",
        .build =
            [&](GameObject& root) {
                root.AddComponent<WakeProbe>(journal, "root");
                GameObject& hat = world.CreateObject("Hat", &root.GetTransform());
                hat.AddComponent<WakeProbe>(journal, "hat");
                journal.push_back("built");
                // Build code may rename the root, but the finished object must bear the template's
                // name so that it can be found by it.
                root.SetName("renamed by mistake");
            },
    };
    GameObject& parent = world.CreateObject("Board");
    GameObject& made = Resources::Instantiate(unit, &parent.GetTransform());
    EXPECT_EQ(made.Name(), "WindowUnit");
    EXPECT_EQ(made.GetTransform().Parent(), &parent.GetTransform());
    // The build runs to its end first, then the root wakes before its child.
    EXPECT_EQ(journal, (std::vector<std::string>{"built", "root.Awake", "hat.Awake"}));

    // A template with neither a build step nor a parent still gives a plain root object. The call
    // names no world, yet the object must turn up in the one made above.
    GameObject& top = Resources::Instantiate(Template{.name = "Coin"});
    EXPECT_EQ(top.GetTransform().Parent(), nullptr);
    EXPECT_EQ(world.Find("Coin"), &top);
}

}  // namespace
}  // namespace engine
