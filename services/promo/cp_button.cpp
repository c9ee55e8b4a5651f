/*
 * Picks one cross-promoted game by weight, plays its clip and opens its store link on a tap. Awake
 * fills and filters the shared list, hooks up the tap and sets _ready last; until then, enabling
 * and focus changes start nothing. ShuffleVideo stores its pick in _mediaIndex, and LinkToStore
 * reads the same index, so a tap leads to the game whose clip was chosen.
 */
#include "services/promo/cp_button.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "services/core/kestrune_logger.h"
#include "services/outside/outside_services.h"
#include "services/outside/store.h"
#include "services/promo/cp_video_list.h"
#include "services/promo/video_player.h"

namespace Ostrevan {

void CPButton::Awake() {
    if (!_videoList) _videoList = LoadCPVideoList();
    if (_vp == nullptr) _vp = GetComponent<VideoPlayer>();
    // A failed load becomes an empty list, so the code below can dereference it and ends in the
    // branch for no entries.
    if (!_videoList) _videoList = std::make_shared<CPVideoList>();
    auto& entries = _videoList->list;
    const std::string& self = Outside().applicationId;
    // Walks backwards because erase shifts the later entries down; going forwards would skip the
    // one after each removal. The filter edits the list itself, so other holders of the shared
    // pointer see it too.
    for (std::size_t i = entries.size(); i-- > 0;) {
        const VideoAndUrl& entry = entries[i];
        if (entry.bundleID() && *entry.bundleID() == self) {
            KestruneLogger::Warn("Removing " + entry.name + " because it is targeting this game");
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (entry.androidUrl.empty() || !entry.videoClip) {
            KestruneLogger::Warn("Removing " + entry.name + " because it does not contain store url or video");
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Heavier first; the order does not change any entry's chance.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const VideoAndUrl& a, const VideoAndUrl& b) { return a.weight > b.weight; });
    if (entries.empty()) {
        KestruneLogger::Error("No CP video and url found!");
        GetWorld().Destroy(GetGameObject());
        // Leaves _ready false, so a later enable or focus gain does not start a clip.
        return;
    }
    if (auto* button = GetGameObject().GetComponentInChildren<engine::Button>(true)) {
        button->onClick.AddListener([self = engine::Ref<CPButton>(this)] {
            // The listener may outlive this component, so it holds a Ref and checks it at each tap
            // instead of keeping a bare this.
            if (CPButton* live = self.Get()) live->LinkToStore();
        });
    }
    _ready = true;
}

void CPButton::OnEnable() {
    if (_ready) ShuffleVideo();
}

void CPButton::OnDisable() {
    if (_vp) _vp->Stop();
}

void CPButton::OnApplicationFocus(bool focused) {
    if (!_ready) return;
    if (focused) {
        ShuffleVideo();
    } else if (_vp) {
        _vp->Stop();
    }
}

void CPButton::ShuffleVideo() {
    if (!_videoList || _videoList->list.empty()) return;
    auto& entries = _videoList->list;
    float total = 0.0f;
    for (const auto& entry : entries) total += entry.weight;
    float r = engine::Random::Range(0.0f, total);
    // Takes each weight off r until r falls inside one. With weights 3 and 1, r = 3.5 passes the
    // first, becomes 0.5 and picks index 1. If r equals the total, or all weights are 0, nothing
    // matches and the earlier index stays.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (r < entries[i].weight) {
            _mediaIndex = static_cast<int>(i);
            break;
        }
        r -= entries[i].weight;
    }
    if (_vp) {
        // The clip goes in before Play, which refuses to run without one.
        _vp->SetClip(entries[static_cast<std::size_t>(_mediaIndex)].videoClip);
        _vp->Play();
    }
}

void CPButton::LinkToStore() {
    if (!_videoList || _videoList->list.empty()) return;
    if (Store* store = Outside().store) store->OpenUrl(_videoList->list[static_cast<std::size_t>(_mediaIndex)].url());
}

engine::GameObject& BuildCPButton(engine::Transform& parent, float x, float y, float size) {
    engine::GameObject& object = engine::World::Current().CreateObject("CPButton", &parent);
    object.AddComponent<engine::RectTransform>().PlaceAt({0.0f, 0.0f}, {x, y}, {size, size});
    object.AddComponent<engine::Image>();
    object.AddComponent<VideoPlayer>();
    object.AddComponent<engine::Button>();
    // Says what the clip is for; no tap target of its own.
    engine::GameObject& caption = engine::World::Current().CreateObject("CPCaption", &object.GetTransform());
    caption.AddComponent<engine::RectTransform>().PlaceAt({0.5f, 0.0f}, {0.0f, -30.0f}, {size * 1.4f, 56.0f});
    auto& text = caption.AddComponent<engine::Text>();
    text.text = "NEW GAME";
    text.fontSize = 40.0f;
    text.outline = 3.0f;
    text.shadowColor = {0.0f, 0.0f, 0.0f, 0.7f};
    text.raycastTarget = false;
    object.AddComponent<CPButton>();
    return object;
}

}  // namespace Ostrevan
