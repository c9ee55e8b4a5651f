#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/game_object.h"

namespace engine {

// An object template, built in code and registered by name.
struct Template {
    std::string name;
    bool poolable = false;                        // the game's pool follows this mark
    std::function<void(GameObject& root)> build;  // fills a fresh root named `name`
};

struct JsonAsset {
    nlohmann::json data;
};

struct TextAsset {
    std::string text;
};

// The resource store: assets by plain path, one load per (kind, path), misses
// cached too. Templates come from the code registry; JSON and text assets from
// files under Root(); other kinds from loaders registered for them. Main thread
// only.
class Resources {
public:
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const std::string& path)>;

    // Also forgets what was cached from the previous root.
    static void SetRoot(const std::filesystem::path& assetsDir);
    static const std::filesystem::path& Root();

    // By t.name; a second registration replaces the first.
    static void RegisterTemplate(Template t);
    // Every registered template's name, in name order.
    static std::vector<std::string> TemplateNames();

    // The asset of kind T at `path`, or nothing.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
    }

    // Replaces the loader of kind T and forgets what was cached of that kind.
    template <class T>
    static void RegisterLoader(Loader<T> loader) {
        RegisterErased(typeid(T), [loader = std::move(loader)](const std::string& path) {
            return std::static_pointer_cast<void>(loader(path));
        });
    }

    template <class T>
    static bool HasLoader() {
        return HasLoader(typeid(T));
    }

    // Store look-ups made since the last ClearCache (one per kind and path).
    static std::size_t LoadCount();
    static void ClearCache();

    // Builds the template under `parent` (none: top level) inside a
    // World::ConstructionScope, so the whole object wakes after it is built;
    // the root is named exactly t.name.
    static GameObject& Instantiate(const Template& t, Transform* parent = nullptr);

    // The file under Root() that `path` names with one of the extensions
    // tried in order ("" for the exact name); nothing when none exists or the
    // path leaves Root(). For loaders of file-backed kinds.
    static std::optional<std::filesystem::path> FindFile(const std::string& path,
                                                         std::initializer_list<std::string_view> extensions);

private:
    using ErasedLoader = std::function<std::shared_ptr<void>(const std::string& path)>;
    static std::shared_ptr<void> LoadErased(std::type_index kind, const std::string& path);
    static void RegisterErased(std::type_index kind, ErasedLoader loader);
    static bool HasLoader(std::type_index kind);
};

}  // namespace engine
