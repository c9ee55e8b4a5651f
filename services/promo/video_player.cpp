/*
 * Steps through a clip's sprite names by elapsed unscaled time and puts the current one on the
 * Image beside it.
 */
#include "services/promo/video_player.h"

#include "engine/scene/world.h"
#include "engine/ui/graphic.h"
#include "services/promo/cp_video_list.h"

namespace Ostrevan {

void VideoPlayer::SetClip(std::shared_ptr<const VideoClip> clip) {
    _clip = std::move(clip);
    _frame = 0;
    _elapsed = 0.0;
    ShowFrame();
}

void VideoPlayer::Play() {
    // Does not rewind: after Stop, playback goes on from the same frame, while SetClip starts
    // again at 0.
    _playing = _clip != nullptr;
    ShowFrame();
}

void VideoPlayer::Stop() { _playing = false; }

void VideoPlayer::Update() {
    if (!_playing || !_clip || _clip->frames.empty()) return;
    _elapsed += GetWorld().Time().unscaledDeltaTime;
    // At 10 fps with 4 frames, 0.55 s gives 5 % 4 = frame 1.
    const int frame = static_cast<int>(_elapsed * _clip->fps) % static_cast<int>(_clip->frames.size());
    if (frame != _frame) {
        _frame = frame;
        ShowFrame();
    }
}

void VideoPlayer::ShowFrame() {
    engine::Image* image = GetComponent<engine::Image>();
    if (image == nullptr || !_clip || _clip->frames.empty()) return;
    image->sprite = _clip->frames[static_cast<std::size_t>(_frame) % _clip->frames.size()];
}

}  // namespace Ostrevan
