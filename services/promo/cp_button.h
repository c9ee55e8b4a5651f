#pragma once

#include <memory>

#include "engine/scene/component.h"

namespace engine {
class Transform;
}

namespace Ostrevan {

struct CPVideoList;
class VideoPlayer;

// The cross-promotion button: plays a short clip of another game, picked by
// weight at every enable and focus gain, and opens that game's store page
// when tapped. Entries without a link or clip, and entries for this very app,
// are dropped when it is made; with none left the button removes itself.
class CPButton final : public engine::Component {
public:
    // Set before the component wakes to use another list or player.
    std::shared_ptr<CPVideoList> _videoList;
    VideoPlayer* _vp = nullptr;

    int MediaIndex() const { return _mediaIndex; }
    void ShuffleVideo();
    void LinkToStore();
    // The app's focus changes, as the engine sends them.
    void OnApplicationFocus(bool focused) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int _mediaIndex = 0;
    bool _ready = false;
};

// A "CPButton" object under `parent`: the clip's image, its player, the
// button and the CPButton, at `position` from the bottom-left anchor.
engine::GameObject& BuildCPButton(engine::Transform& parent, float x, float y, float size);

}  // namespace Ostrevan
