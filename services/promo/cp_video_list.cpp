/*
 * Turns the JSON assets of the cross-promotion list into VideoAndUrl entries. LoadCPVideoList
 * checks the asset's type, reads each entry and calls LoadVideoClip for the clip it names. A bad
 * clip costs its entry the clip, while an error in the list's own fields costs the whole list.
 */
#include "services/promo/cp_video_list.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/resource/resources.h"
#include "services/core/json_fields.h"
#include "services/core/kestrune_logger.h"

namespace Ostrevan {

std::optional<std::string> VideoAndUrl::bundleID() const {
    const auto at = androidUrl.find("?id=");
    if (at == std::string::npos) return std::nullopt;
    // Skips the four characters of the marker: in "app?id=abc" it is found at 3, so the result
    // starts at 7 and is "abc". A marker at the very end gives an empty string, not nullopt.
    return androidUrl.substr(at + 4);
}

std::shared_ptr<const VideoClip> LoadVideoClip(const std::string& name) {
    const auto asset = engine::Resources::Load<engine::JsonAsset>("clips/" + name);
    if (!asset) return nullptr;
    auto clip = std::make_shared<VideoClip>();
    clip->name = name;
    try {
        JsonFields fields("clip " + name);
        fields.Custom("type", [](const nlohmann::json&) {})
            .Float("fps", clip->fps)
            .Custom("frames", [&](const nlohmann::json& frames) {
                if (!frames.is_array() || frames.empty()) fields.Fail("frames", "a list of sprite names");
                for (const auto& frame : frames) {
                    if (!frame.is_string()) fields.Fail("frames", "a list of sprite names");
                    clip->frames.push_back(frame.get<std::string>());
                }
            });
        fields.Read(asset->data);
        // Written as a negated comparison so that NaN is refused as well; fps <= 0 would let it
        // through.
        if (!(clip->fps > 0.0f)) fields.Fail("fps", "above 0");
    } catch (const std::invalid_argument& error) {
        KestruneLogger::Error(error.what());
        return nullptr;
    }
    return clip;
}

std::shared_ptr<CPVideoList> LoadCPVideoList(const std::string& name) {
    const auto asset = engine::Resources::Load<engine::JsonAsset>(name);
    // The order matters: value() throws on JSON that is not an object, and this line is outside
    // the try block.
    if (!asset || !asset->data.is_object() || asset->data.value("type", "") != "CPVideoList") {
        KestruneLogger::Error(fmt::format("{} is not a CPVideoList", name));
        return nullptr;
    }
    auto list = std::make_shared<CPVideoList>();
    try {
        JsonFields fields(name);
        fields.Custom("type", [](const nlohmann::json&) {})
            .Custom("list", [&](const nlohmann::json& entries) {
                if (!entries.is_array()) fields.Fail("list", "a list of entries");
                for (const auto& json : entries) {
                    VideoAndUrl entry;
                    std::string clip;
                    JsonFields item(name + " entry");
                    item.String("name", entry.name)
                        .String("videoClip", clip)
                        .Float("weight", entry.weight)
                        .String("iosUrl", entry.iosUrl)
                        .String("androidUrl", entry.androidUrl);
                    item.Read(json);
                    // A clip that fails to load leaves the pointer null and the entry is still
                    // added; CPButton::Awake drops it later.
                    if (!clip.empty()) entry.videoClip = LoadVideoClip(clip);
                    list->list.push_back(std::move(entry));
                }
            });
        fields.Read(asset->data);
    } catch (const std::invalid_argument& error) {
        KestruneLogger::Error(error.what());
        return nullptr;
    }
    return list;
}

}  // namespace Ostrevan
