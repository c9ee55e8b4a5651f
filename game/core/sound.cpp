/*
 * Plays effects and music through one audio source per Define::Sound value, and passes haptic
 * pulses on to the engine. Init must run first, since Source yields null until then. Effects take
 * turns on channels 0 to 2 through effectCount, while music keeps its own looping source. Each
 * play or pulse asks the game flow for the player's setting at that moment, and a missing flow
 * counts as off.
 */
#include "game/core/sound.h"

#include "engine/core/log.h"
#include "engine/haptics/haptics.h"
#include "engine/scene/world.h"
#include "game/core/game_flow.h"
#include "game/core/managers.h"
#include "game/core/resources.h"

namespace game {
namespace {

bool IsOnHaptic() {
    const GameFlow* flow = Managers::Flow();
    return flow != nullptr && flow->IsHapticOn();
}

}  // namespace

void SoundManager::Init() {
    // A second call does nothing while the first source lives, so "@Sound" is not made twice.
    if (_audioSources[0]) return;
    engine::GameObject& root = engine::GameObject::Create("@Sound");
    root.GetWorld().DontDestroyOnLoad(root);
    for (int i = 0; i < static_cast<int>(Define::Sound::MaxCount); ++i) {
        const auto type = static_cast<Define::Sound>(i);
        engine::GameObject& channel =
            engine::GameObject::Create(std::string(Define::Name(type)), &root.GetTransform());
        // The slot index is the enum value, which lets Source find a channel by a plain cast.
        _audioSources[static_cast<std::size_t>(i)] = &channel.AddComponent<engine::AudioSource>();
    }
    Source(Define::Sound::Bgm)->loop = true;
}

bool SoundManager::IsOnAudio() {
    const GameFlow* flow = Managers::Flow();
    return flow != nullptr && flow->IsAudioOn();
}

engine::AudioSource* SoundManager::Source(Define::Sound type) const {
    const auto index = static_cast<std::size_t>(type);
    // MaxCount equals the array size, so it gives null and not a read past the end.
    return index < _audioSources.size() ? _audioSources[index].Get() : nullptr;
}

void SoundManager::Play(const std::string& path, float volume) {
    if (!IsOnAudio()) return;
    const auto channel = static_cast<Define::Sound>(effectCount);
    Play(GetOrAddAudioClip(path), channel, volume);
    // The count runs 0, 1, 2, 0 and moves on even when the clip was missing.
    effectCount = (effectCount + 1) % kEffectChannels;
}

void SoundManager::Play(const std::shared_ptr<const engine::AudioClip>& clip, Define::Sound type,
                        float volume) {
    if (!IsOnAudio() || !clip) return;
    if (type == Define::Sound::Bgm) {
        engine::AudioSource* music = Source(Define::Sound::Bgm);
        if (music == nullptr) return;
        if (music->IsPlaying()) music->Stop();
        music->SetVolume(volume);
        music->clip = clip;
        music->Play();
        return;
    }
    engine::AudioSource* effect = Source(static_cast<Define::Sound>(effectCount));
    if (effect == nullptr) return;
    effect->SetVolume(volume);
    effect->PlayOneShot(clip);
}

// A miss is logged and returned as null, which the clip overload of Play then ignores.
std::shared_ptr<const engine::AudioClip> SoundManager::GetOrAddAudioClip(const std::string& path) {
    std::shared_ptr<const engine::AudioClip> clip = Managers::Resource().Load<engine::AudioClip>(path);
    if (!clip) engine::Log::Error("AudioClip Missing ! " + path);
    return clip;
}

void Haptic::Light() {
    if (IsOnHaptic()) engine::Haptics::Light();
}

void Haptic::Medium() {
    if (IsOnHaptic()) engine::Haptics::Medium();
}

void RegisterSoundLoader() { engine::RegisterAudioClipLoader("sounds/"); }

}  // namespace game
