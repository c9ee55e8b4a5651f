#pragma once

#include <SDL2/SDL_mixer.h>

#include <string>

namespace platform {

// SDL_mixer, loaded when sound is first set up rather than with the program:
// the distribution's build pulls in a dozen decoder and synthesiser libraries
// that would otherwise be mapped and relocated before the window opens.
struct MixerLibrary {
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;

    // The library once loaded for the whole process, or null with the reason
    // in `error`. Safe to call from any thread.
    static const MixerLibrary* Get(std::string& error);
};

}  // namespace platform
