/*
 * Collects the access values, each looked up in the environment first and then in the keys file.
 * The file is read once up front into a JSON object; if it cannot be read or is not an object, an
 * empty one takes its place, so the lookups need no special case. A value that neither source
 * gives stays empty.
 */
#include "services/core/access_keys.h"

#include <cstdlib>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/regular_file.h"

namespace Ostrevan {
namespace {

std::optional<std::string> FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so the file's value is tried instead.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// Far above any real set of keys; a larger file is not one.
constexpr std::size_t kMaxKeysFileBytes = 64 * 1024;

nlohmann::json ReadKeysFile(const std::filesystem::path& file) {
    std::string error;
    const auto text = engine::ReadRegularFile(file, kMaxKeysFileBytes, error);
    if (!text) {
        if (!error.empty()) engine::Log::Error(fmt::format("{} cannot be read ({}): it is not used", file.string(), error));
        return nlohmann::json::object();
    }
    // With exceptions off, bad syntax yields a discarded value, which is not an object either, so
    // both faults end in the same error line.
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!json.is_object()) {
        engine::Log::Error(fmt::format("{} is not a JSON object of keys: it is not used", file.string()));
        return nlohmann::json::object();
    }
    return json;
}

std::optional<std::string> FromFile(const nlohmann::json& keys, const char* name, const std::filesystem::path& file) {
    // Tested first, because the const operator[] must not be given a missing key.
    if (!keys.contains(name)) return std::nullopt;
    const auto& value = keys[name];
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
        engine::Log::Error(fmt::format("{}: \"{}\" must be non-empty text: it is not used", file.string(), name));
        return std::nullopt;
    }
    return value.get<std::string>();
}

}  // namespace

ConfiguredKeys ReadConfiguredKeys(const std::filesystem::path& dataDir) {
    const auto file = dataDir / "keys.json";
    const nlohmann::json keys = ReadKeysFile(file);
    ConfiguredKeys configured;
    configured.sdkKey = FromEnvironment("MERGELANE_SDK_KEY");
    // With the variable set, the file's entry is not looked at, so a malformed one goes
    // unreported.
    if (!configured.sdkKey) configured.sdkKey = FromFile(keys, "sdkKey", file);
    configured.attributionKey = FromEnvironment("MERGELANE_ATTRIBUTION_KEY");
    if (!configured.attributionKey) configured.attributionKey = FromFile(keys, "attributionKey", file);
    configured.attributionSecret = FromEnvironment("MERGELANE_ATTRIBUTION_SECRET");
    if (!configured.attributionSecret) configured.attributionSecret = FromFile(keys, "attributionSecret", file);
    return configured;
}

}  // namespace Ostrevan
