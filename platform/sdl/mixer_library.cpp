/*
 * Loads the SDL_mixer shared object at run time and fills a table of its functions, once for the
 * process. The first Get does the loading and the symbol lookup; later calls hand out the stored
 * result. A failed load is stored too: its reason is given to each later caller and no second
 * attempt is made.
 */
#include "platform/sdl/mixer_library.h"

#include <SDL2/SDL.h>

#include <mutex>

#include <fmt/format.h>

namespace platform {
namespace {

constexpr const char* kMixerSoname = "libSDL2_mixer-2.0.so.0";

// Every entry point, or the first one missing.
std::string Resolve(void* object, MixerLibrary& mixer) {
    std::string missing;
    // The cast takes its type from the field being filled, so it follows the header's declaration.
    // Only the first missing name is kept, although the remaining lookups still run.
    const auto bind = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(SDL_LoadFunction(object, name));
        if (function == nullptr && missing.empty()) missing = name;
    };
    bind(mixer.OpenAudio, "Mix_OpenAudio");
    bind(mixer.CloseAudio, "Mix_CloseAudio");
    bind(mixer.QuerySpec, "Mix_QuerySpec");
    bind(mixer.AllocateChannels, "Mix_AllocateChannels");
    bind(mixer.QuickLoad_RAW, "Mix_QuickLoad_RAW");
    bind(mixer.FreeChunk, "Mix_FreeChunk");
    bind(mixer.PlayChannel, "Mix_PlayChannel");
    bind(mixer.HaltChannel, "Mix_HaltChannel");
    bind(mixer.Volume, "Mix_Volume");
    bind(mixer.Playing, "Mix_Playing");
    bind(mixer.Pause, "Mix_Pause");
    bind(mixer.Resume, "Mix_Resume");
    return missing;
}

}  // namespace

const MixerLibrary* MixerLibrary::Get(std::string& error) {
    static std::once_flag once;
    static MixerLibrary mixer;
    static std::string failure;
    static bool loaded = false;
    std::call_once(once, [] {
        // Kept loaded to the process's end: the mixer's threads may outlive its users.
        void* object = SDL_LoadObject(kMixerSoname);
        if (object == nullptr) {
            failure = fmt::format("{} cannot be loaded: {}", kMixerSoname, SDL_GetError());
            return;
        }
        if (const std::string missing = Resolve(object, mixer); !missing.empty()) {
            failure = fmt::format("{} has no {}", kMixerSoname, missing);
            return;
        }
        // Reached only with every function bound, so a caller holding the table need not check
        // single pointers.
        loaded = true;
    });
    if (!loaded) error = failure;
    return loaded ? &mixer : nullptr;
}

}  // namespace platform
