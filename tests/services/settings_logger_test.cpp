/*
 * Settings lookup and the logger that depends on it are tested against asset files written for
 * each test. The fixture points the resource root at an empty temporary folder and forgets held
 * settings, so each Instance() call has to find, parse and check what the test wrote. Two tests
 * turn the root to the shipped assets instead. The logger is tested on the plain services fixture,
 * with settings put in place directly and their level changed case by case.
 */
#include <fstream>

#include "services/core/kestrune_logger.h"
#include "services/core/kestrune_settings.h"
#include "services_fixture.h"

namespace Ostrevan {
namespace {

using testing_support::ServicesTest;

class SettingsTest : public ServicesTest {
protected:
    SettingsTest() {
        // Lies inside the data directory, which the base fixture deletes after the test.
        root = dataDir / "assets";
        std::filesystem::create_directories(root);
        previousRoot = engine::Resources::Root();
        engine::Resources::SetRoot(root);
        // Settings held from an earlier test would otherwise be returned without a look at the new
        // root.
        KestruneSettings::Forget();
    }
    // The resource root outlasts the test, so it must not be left on a folder that the base
    // destructor is about to delete.
    ~SettingsTest() override { engine::Resources::SetRoot(previousRoot); }

    void Write(const std::filesystem::path& relative, const std::string& text) {
        std::filesystem::create_directories((root / relative).parent_path());
        // The stream is a temporary: it closes at the end of the statement, so the text is in the
        // file before the next lookup reads it.
        std::ofstream(root / relative) << text;
    }

    std::filesystem::path root;
    std::filesystem::path previousRoot;
};

TEST_F(SettingsTest, TheAssetIsFoundByPathOrBySearchingEverywhere) {
    // Not at the expected path, so the lookup there misses and the search has to recognise the
    // asset by its "type" field.
    Write("config/services.json", R"({"type":"KestruneSettings","logLevel":"Debug","gameId":"g1"})");
    const KestruneSettings* found = KestruneSettings::Instance();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(CountLog("NOT found, search all"), 1);
    EXPECT_EQ(found->logLevel, LogLevel::Debug);
    EXPECT_EQ(found->gameId, "g1");
    // Defaults for what the asset leaves out.
    EXPECT_TRUE(found->initializeOnLaunch);
    EXPECT_EQ(found->adSettings.adInitializationOrder, AdInitializationOrder::Banner_Inter_Reward);
    EXPECT_FLOAT_EQ(found->adSettings.interstitialInterval, 30.0f);
    // Held from then on.
    EXPECT_EQ(KestruneSettings::Instance(), found);
    // Still one search after the second access, so the held settings were returned without looking
    // again.
    EXPECT_EQ(CountLog("NOT found, search all"), 1);
}

TEST_F(SettingsTest, TwoAssetsReportAtEveryAccessAndTheLayerRunsWithout) {
    Write("KestruneSettings.json", R"({"type":"KestruneSettings"})");
    Write("other/Copy.json", R"({"type":"KestruneSettings"})");
    // At the path there is one; a second one elsewhere is not looked for.
    EXPECT_NE(KestruneSettings::Instance(), nullptr);
    // Without this the settings held by the access above would hide the second asset.
    KestruneSettings::Forget();
    // This folder bears the name of the path itself, so the lookup at the path now meets two
    // assets. The copy under other/ did not count there.
    Write("KestruneSettings/Second.json", R"({"type":"KestruneSettings"})");
    EXPECT_EQ(KestruneSettings::Instance(), nullptr);
    // Asked twice because a failed lookup is not held: each access looks again and reports again,
    // hence the two messages.
    EXPECT_EQ(KestruneSettings::Instance(), nullptr);
    EXPECT_EQ(CountLog("[KESTRUNE][ERROR] Found 0 or multiple KestruneSettingss in Resources folder. There should only "
                       "be one."),
              2);
    // The logger writes nothing without settings.
    KestruneLogger::Error("unseen");
    EXPECT_EQ(CountLog("unseen"), 0);
}

TEST_F(SettingsTest, AMalformedAssetIsReportedWithItsFieldAndNotUsed) {
    Write("KestruneSettings.json",
          R"({"type":"KestruneSettings","adSettings":{"interstitialInterval":"thirty"}})");
    EXPECT_EQ(KestruneSettings::Instance(), nullptr);
    EXPECT_EQ(CountLog("field \"interstitialInterval\" must be a number"), 1);
    // No Forget is needed before this rewrite, as the rejected asset was never held. The field
    // differs from AOS_IS_AdUnitID only in the case of its last letter; unknown names are
    // reported, not skipped, so such a slip shows up.
    Write("KestruneSettings.json", R"({"type":"KestruneSettings","adSettings":{"AOS_IS_AdUnitId":"typo"}})");
    EXPECT_EQ(KestruneSettings::Instance(), nullptr);
    EXPECT_EQ(CountLog("unknown field \"AOS_IS_AdUnitId\""), 1);
}

TEST_F(SettingsTest, TheShippedAssetHasATestIdForEveryFormat) {
    engine::Resources::SetRoot(MERGELANE_ASSET_DIR);
    const KestruneSettings* shipped = KestruneSettings::Instance();
    ASSERT_NE(shipped, nullptr);
    const AdSettings& ads = shipped->adSettings;
    for (const std::string* id : {&ads.AOS_IS_AdUnitID, &ads.AOS_RV_AdUnitID, &ads.AOS_BN_AdUnitID,
                                  &ads.AOS_PlayOnApiKey, &ads.AOS_AdvertyApiKey, &ads.AOS_APS_AppID}) {
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the id begins with the prefix.
        EXPECT_EQ(id->rfind("sandbox-test-", 0), 0U) << *id;
    }
}

TEST_F(SettingsTest, TheShippedAssetNamesTheMediationServiceToTheBiddingPartner) {
    engine::Resources::SetRoot(MERGELANE_ASSET_DIR);
    const KestruneSettings* shipped = KestruneSettings::Instance();
    ASSERT_NE(shipped, nullptr);
    EXPECT_FALSE(shipped->adSettings.apsMediationNetwork.empty());
}

// One configured level and which of the four kinds of line it lets through.
struct LevelCase {
    LogLevel level;
    bool error, warn, info, debug;
};

TEST_F(ServicesTest, LoggerWritesUpToTheConfiguredLevelWithItsTags) {
    const LevelCase cases[] = {
        {LogLevel::None, false, false, false, false},
        {LogLevel::Error, true, false, false, false},
        {LogLevel::Warning, true, true, false, false},
        {LogLevel::Info, true, true, true, false},
        {LogLevel::Debug, true, true, true, true},
    };
    KestruneSettings settings;
    // Settings have to be in use before the level is set and the lines are written, because the
    // logger is silent without them.
    KestruneSettings::Use(settings);
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(std::string(LogLevelName(c.level)));
        // Drops the previous case's lines, so that each count is 0 or 1 for this level alone.
        engine::Log::ClearCapture();
        KestruneSettings::SetLogLevel(c.level);
        KestruneLogger::Error("e");
        KestruneLogger::Warn("w");
        KestruneLogger::Info("i");
        KestruneLogger::Debug("d");
        EXPECT_EQ(CountLog("[KESTRUNE][ERROR] e"), c.error ? 1 : 0);
        EXPECT_EQ(CountLog("[KESTRUNE][WARN] w"), c.warn ? 1 : 0);
        EXPECT_EQ(CountLog("[KESTRUNE][INFO] i"), c.info ? 1 : 0);
        EXPECT_EQ(CountLog("[KESTRUNE][DEBUG] d"), c.debug ? 1 : 0);
    }
    // Debug lines carry the info severity.
    const auto lines = engine::Log::Since(0);
    // The capture still holds the last case, Debug, in which all four lines were written, so both
    // severities are there to check.
    for (const auto& line : lines) {
        if (line.text == "[KESTRUNE][DEBUG] d") {
            EXPECT_EQ(line.severity, engine::Severity::Info);
        }
        if (line.text == "[KESTRUNE][ERROR] e") {
            EXPECT_EQ(line.severity, engine::Severity::Error);
        }
    }
}

}  // namespace
}  // namespace Ostrevan
