#include "game/core/sound_assets.h"

#include "engine/audio/audio_clip.h"
#include "engine/resource/resources.h"

namespace game {

void RegisterSoundLoader() {
    engine::Resources::RegisterLoader<engine::AudioClip>(
        [](const std::string& path) -> std::shared_ptr<engine::AudioClip> {
            const auto file = engine::Resources::FindFile("sounds/" + path, {".wav"});
            if (!file) return nullptr;
            return engine::AudioClip::LoadWav(*file, path);
        });
}

}  // namespace game
