#pragma once

#include <memory>

#include "engine/scene/component.h"

namespace Ostrevan {

struct VideoClip;

// Plays a clip on the Image of its object, looping, in real time.
class VideoPlayer final : public engine::Component {
public:
    void SetClip(std::shared_ptr<const VideoClip> clip);
    const VideoClip* Clip() const { return _clip.get(); }
    void Play();
    void Stop();
    bool IsPlaying() const { return _playing; }
    int Frame() const { return _frame; }

protected:
    void Update() override;

private:
    void ShowFrame();

    std::shared_ptr<const VideoClip> _clip;
    bool _playing = false;
    int _frame = 0;
    double _elapsed = 0.0;
};

}  // namespace Ostrevan
