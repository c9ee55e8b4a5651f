#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Ostrevan {

// A short looping clip: frames are sprite names, shown at `fps`.
struct VideoClip {
    std::string name;
    std::vector<std::string> frames;
    float fps = 10.0f;
};

// One cross-promoted game.
struct VideoAndUrl {
    std::string name;
    std::shared_ptr<const VideoClip> videoClip;  // none when the clip is missing
    float weight = 1.0f;
    std::string iosUrl;
    std::string androidUrl;

    const std::string& url() const { return androidUrl; }
    // The text after the first "?id=", to the end; nothing without one.
    std::optional<std::string> bundleID() const;
};

// The cross-promotion list asset, "VideoList" by default: a JSON object with
// "type": "CPVideoList" and "list": [{"name", "videoClip", "weight", "iosUrl",
// "androidUrl"}], each videoClip naming a clip asset "clips/<name>".
struct CPVideoList {
    static constexpr const char* kDefaultName = "VideoList";
    std::vector<VideoAndUrl> list;

    std::size_t count() const { return list.size(); }
    VideoAndUrl& operator[](std::size_t i) { return list[i]; }
};

// Reads the list and the clips it names from the resource store. Nothing
// (with an error line) when the asset is missing, of another type or damaged;
// an entry whose clip is missing keeps no clip.
std::shared_ptr<CPVideoList> LoadCPVideoList(const std::string& name = CPVideoList::kDefaultName);
std::shared_ptr<const VideoClip> LoadVideoClip(const std::string& name);

}  // namespace Ostrevan
