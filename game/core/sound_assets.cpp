/*
 * Hooks the engine's clip loader to "sounds/" so clips load by name.
 */
#include "game/core/sound_assets.h"

#include "engine/audio/audio_clip.h"

namespace game {

void RegisterSoundLoader() { engine::RegisterAudioClipLoader("sounds/"); }

}  // namespace game
