#pragma once

namespace game {

// Sound clips load by name from the WAV files in the assets' "sounds" folder.
void RegisterSoundLoader();

}  // namespace game
