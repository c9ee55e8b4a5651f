/*
 * Looks up three access values, each from the environment first and from keys.json second. The
 * file is parsed once into a JSON object, and a missing or unusable file becomes an empty object,
 * so the lookups need no special case. Problems are logged by file and field name, and the value
 * stays unset.
 */
#include "services/core/access_keys.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace Ostrevan {
namespace {

std::optional<std::string> FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset, so the file still gets its turn.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

nlohmann::json ReadKeysFile(const std::filesystem::path& file) {
    std::error_code error;
    // With the error code, a path that cannot be checked does not throw; it counts as absent,
    // without an error line.
    if (!std::filesystem::exists(file, error)) return nlohmann::json::object();
    std::ifstream in(file, std::ios::binary);
    // With exceptions off, a syntax error yields a discarded value, which fails the object test
    // below just as an array would.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (!json.is_object()) {
        engine::Log::Error(fmt::format("{} is not a JSON object of keys: it is not used", file.string()));
        return nlohmann::json::object();
    }
    return json;
}

std::optional<std::string> FromFile(const nlohmann::json& keys, const char* name, const std::filesystem::path& file) {
    if (!keys.contains(name)) return std::nullopt;
    const auto& value = keys[name];
    // The type test must come first: get_ref throws on a value that is not a string.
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
    if (!configured.sdkKey) configured.sdkKey = FromFile(keys, "sdkKey", file);
    configured.attributionKey = FromEnvironment("MERGELANE_ATTRIBUTION_KEY");
    if (!configured.attributionKey) configured.attributionKey = FromFile(keys, "attributionKey", file);
    configured.attributionSecret = FromEnvironment("MERGELANE_ATTRIBUTION_SECRET");
    if (!configured.attributionSecret) configured.attributionSecret = FromFile(keys, "attributionSecret", file);
    return configured;
}

}  // namespace Ostrevan
