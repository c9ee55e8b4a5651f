/*
 * Keeps one cache of loaded assets, keyed by kind and path, behind static calls that share a
 * single store held by the current runtime. A load looks in the cache first, then in the template
 * registry or the loader for that kind, and remembers the outcome even when it is null. Changing
 * the root, a template or a loader therefore has to drop the entries it makes stale. The built-in
 * JSON and text loaders turn a path into a file under the root, and templates are built into live
 * objects on request.
 */
#include "engine/resource/resources.h"

#include <cxxabi.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/contract.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// The demangler allocates its result with malloc, hence free; on failure the pointer is null,
// which free accepts, and the raw type name is used.
std::string KindName(std::type_index kind) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(kind.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : kind.name();
    std::free(demangled);
    return name;
}

struct Store {
    Store();

    std::filesystem::path root = "assets";
    std::map<std::string, std::shared_ptr<Template>, std::less<>> templates;
    std::unordered_map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>> loaders;
    // A null value is a remembered miss, not an empty slot.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    std::size_t loadCount = 0;
};

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error(fmt::format("Cannot read asset file {}", file.string()));
        return std::nullopt;
    }
    // An empty file sets the fail bit on `text`, but str() still gives an empty string, so it
    // counts as read.
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A missing file gives null without a log line; an unreadable or malformed one is logged as well.
std::shared_ptr<JsonAsset> LoadJson(const std::string& path) {
    auto file = Resources::FindFile(path, {".json", ""});
    if (!file) return nullptr;
    auto text = ReadFile(*file);
    if (!text) return nullptr;
    try {
        return std::make_shared<JsonAsset>(JsonAsset{nlohmann::json::parse(*text)});
    } catch (const nlohmann::json::parse_error& error) {
        Log::Error(fmt::format("Malformed JSON asset {}: {}", file->string(), error.what()));
        return nullptr;
    }
}

std::shared_ptr<TextAsset> LoadText(const std::string& path) {
    auto file = Resources::FindFile(path, {".txt", ""});
    if (!file) return nullptr;
    auto text = ReadFile(*file);
    if (!text) return nullptr;
    return std::make_shared<TextAsset>(TextAsset{std::move(*text)});
}

template <class T>
void Install(Store& store, std::shared_ptr<T> (*loader)(const std::string&)) {
    // The cast to void keeps the original deleter, so the erased pointer still destroys a T.
    store.loaders[typeid(T)] = [loader](const std::string& path) {
        return std::static_pointer_cast<void>(loader(path));
    };
}

Store::Store() {
    Install<JsonAsset>(*this, &LoadJson);
    Install<TextAsset>(*this, &LoadText);
}

Store& State() {
    ENGINE_MAIN_THREAD("Resources calls");
    return Runtime::Current().Get<Store>();
}

void Forget(Store& store, std::type_index kind) {
    std::erase_if(store.cache, [&](const auto& entry) { return entry.first.first == kind; });
}

}  // namespace

void Resources::SetRoot(const std::filesystem::path& assetsDir) {
    Store& store = State();
    if (store.root == assetsDir) return;
    store.root = assetsDir;
    // Templates live in code, not under the root: only file-backed entries go.
    std::erase_if(store.cache, [](const auto& entry) { return entry.first.first != typeid(Template); });
}

const std::filesystem::path& Resources::Root() { return State().root; }

void Resources::RegisterTemplate(Template t) {
    Store& store = State();
    // Copied first, because `t` is moved from below while its name is still needed as the key.
    std::string name = t.name;
    // Also drops a miss cached by a load made before the registration.
    store.cache.erase({typeid(Template), name});
    store.templates[name] = std::make_shared<Template>(std::move(t));
}

std::vector<std::string> Resources::TemplateNames() {
    std::vector<std::string> names;
    for (const auto& entry : State().templates) names.push_back(entry.first);
    return names;
}

bool Resources::HasLoader(std::type_index kind) { return State().loaders.contains(kind); }

std::size_t Resources::LoadCount() { return State().loadCount; }

// Templates, loaders and the root stay, and assets still held elsewhere live on.
void Resources::ClearCache() {
    Store& store = State();
    store.cache.clear();
    store.loadCount = 0;
}

std::shared_ptr<void> Resources::LoadErased(std::type_index kind, const std::string& path) {
    Store& store = State();
    auto key = std::make_pair(kind, path);
    if (auto hit = store.cache.find(key); hit != store.cache.end()) return hit->second;

    // Counted before the outcome is known, so failed loads count too, while cache hits, null ones
    // included, do not.
    ++store.loadCount;
    std::shared_ptr<void> loaded;
    if (kind == typeid(Template)) {
        if (auto found = store.templates.find(path); found != store.templates.end()) loaded = found->second;
    } else if (auto loader = store.loaders.find(kind); loader != store.loaders.end()) {
        loaded = loader->second(path);
    } else {
        Log::Error(fmt::format("No loader registered for assets of kind {} (path \"{}\")", KindName(kind), path));
    }
    // Stored only after the loader returns: one that throws leaves no entry, and the next load
    // tries again.
    store.cache.emplace(std::move(key), loaded);
    return loaded;
}

void Resources::RegisterErased(std::type_index kind, ErasedLoader loader) {
    Store& store = State();
    store.loaders[kind] = std::move(loader);
    Forget(store, kind);
}

std::optional<std::filesystem::path> Resources::FindFile(const std::string& path,
                                                         std::initializer_list<std::string_view> extensions) {
    const std::filesystem::path relative(path);
    // The root name test catches drive-relative paths such as "C:x", which are not absolute.
    if (path.empty() || relative.is_absolute() || relative.has_root_name()) return std::nullopt;
    for (const auto& part : relative) {
        // Compares whole path parts: "a..b" passes, while "a/../b" is refused although it would
        // end inside the root.
        if (part == "..") {
            Log::Error(fmt::format("Asset path \"{}\" leaves the asset folder", path));
            return std::nullopt;
        }
    }
    // With {".json", ""}, "ui/menu" tries "ui/menu.json" first, then "ui/menu".
    for (std::string_view extension : extensions) {
        std::filesystem::path file = State().root / (path + std::string(extension));
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error)) return file;
    }
    return std::nullopt;
}

GameObject& Resources::Instantiate(const Template& t, Transform* parent) {
    World& world = parent != nullptr ? parent->GetGameObject().GetWorld() : World::Current();
    // Opened before the root exists and closed on return, so the name is restored before anything
    // wakes.
    World::ConstructionScope scope(world);
    GameObject& root = world.CreateObject(t.name, parent);
    if (t.build) t.build(root);
    // The pool finds an instance's pool by its name: a build may not rename it.
    root.SetName(t.name);
    return root;
}

}  // namespace engine
