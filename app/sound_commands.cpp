#include <fmt/format.h>

#include "app/automation.h"
#include "app/commands.h"
#include "platform/headless/headless_platform.h"

namespace app {
namespace {

// Sounds and haptic pulses in one numbering, so that one `since` index
// covers both: new entries of either backend are appended as they are read.
class SoundJournal {
public:
    explicit SoundJournal(platform::HeadlessPlatform& platform) : _platform(platform) {}

    Json Since(std::size_t since) {
        Catch();
        Json played = Json::array();
        Json haptics = Json::array();
        for (std::size_t i = since; i < _entries.size(); ++i) {
            const Entry& entry = _entries[i];
            if (entry.isSound) {
                const auto& sound = _platform.Audio().Played()[entry.index];
                played.push_back({{"clip", sound.clip}, {"channel", sound.channel}, {"volume", sound.volume}});
            } else {
                haptics.push_back(_platform.Haptics().Pulses()[entry.index]);
            }
        }
        return {{"played", std::move(played)}, {"haptics", std::move(haptics)},
                {"next", std::max(since, _entries.size())}};
    }

private:
    struct Entry {
        bool isSound;
        std::size_t index;
    };

    void Catch() {
        for (; _sounds < _platform.Audio().Played().size(); ++_sounds) _entries.push_back({true, _sounds});
        for (; _pulses < _platform.Haptics().Pulses().size(); ++_pulses) _entries.push_back({false, _pulses});
    }

    platform::HeadlessPlatform& _platform;
    std::vector<Entry> _entries;
    std::size_t _sounds = 0;
    std::size_t _pulses = 0;
};

}  // namespace

void RegisterSoundCommands(Automation& automation, platform::HeadlessPlatform* headless) {
    if (!headless) {
        automation.Register("sounds", [](const Request&) -> Json {
            throw RequestError("sounds are recorded in headless runs only");
        });
        return;
    }
    auto journal = std::make_shared<SoundJournal>(*headless);
    automation.Register("sounds", [journal](const Request& request) {
        return journal->Since(request.Index("since"));
    });
}

}  // namespace app
