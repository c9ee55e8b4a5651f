/*
 * Imitates a platform runtime whose classes are looked up by name and called with boxed integers.
 * OpenClass and NewObject give out handles, and CallStatic on a class handle unboxes its argument
 * and runs a stored function that records the value in the runtime. Each handle carries a Counted,
 * so LiveHandles shows which ones have not been released. Unknown names and wrong argument types
 * are reported as PlatformRuntimeError.
 */
#include "sandbox/platform/sandbox_runtime.h"

#include <utility>

#include <fmt/format.h>

#include "engine/core/contract.h"

namespace sandbox {
namespace {

// Counts itself among the runtime's live handles while it exists.
class Counted {
public:
    explicit Counted(std::shared_ptr<int> live) : _live(std::move(live)) { ++*_live; }
    ~Counted() { --*_live; }
    // A copy would lower the count on destruction without having raised it.
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

private:
    // Shared ownership keeps the counter valid for a handle destroyed after the runtime.
    std::shared_ptr<int> _live;
};

class BoxedInteger final : public Ostrevan::PlatformRuntime::Object {
public:
    BoxedInteger(std::shared_ptr<int> live, int value) : _counted(std::move(live)), _value(value) {}
    int Value() const { return _value; }

private:
    Counted _counted;
    int _value;
};

class RuntimeClass final : public Ostrevan::PlatformRuntime::Class {
public:
    using Methods = std::map<std::string, std::function<void(int)>>;
    RuntimeClass(std::shared_ptr<int> live, std::string name, Methods methods)
        : _counted(std::move(live)), _name(std::move(name)), _methods(std::move(methods)) {}

    void CallStatic(const std::string& method, Object& argument) override {
        const auto found = _methods.find(method);
        if (found == _methods.end()) {
            throw Ostrevan::PlatformRuntimeError(fmt::format("No static method {} in class {}", method, _name));
        }
        // Casting the pointer gives null for another Object type, where casting the reference
        // would throw std::bad_cast.
        const auto* number = dynamic_cast<const BoxedInteger*>(&argument);
        if (number == nullptr) {
            throw Ostrevan::PlatformRuntimeError(
                fmt::format("{}.{} takes a {}", _name, method, SandboxPlatformRuntime::kIntegerClass));
        }
        found->second(number->Value());
    }

private:
    Counted _counted;
    std::string _name;
    Methods _methods;
};

}  // namespace

SandboxPlatformRuntime::SandboxPlatformRuntime() {
    // Indexing alone creates the entry with no methods: the class can be opened, but each
    // CallStatic on it throws.
    _classes[kIntegerClass];
    // The functions capture this, and class handles hold copies of them, so the runtime must be
    // alive when CallStatic runs.
    _classes[kNetworkClass] = {
        {"setHtmlInterstitialSkipOffset", [this](int seconds) { _htmlSkipOffset = seconds; }},
        {"setVideoInterstitialSkipOffset", [this](int seconds) { _videoSkipOffset = seconds; }},
    };
}

std::unique_ptr<Ostrevan::PlatformRuntime::Class> SandboxPlatformRuntime::OpenClass(const std::string& name) {
    ENGINE_MAIN_THREAD("the sandbox platform runtime's classes");
    const auto found = _classes.find(name);
    if (found == _classes.end()) {
        throw Ostrevan::PlatformRuntimeError(fmt::format("No class {} in the platform runtime", name));
    }
    // The method table is copied into the handle, so RemoveClass stops later openings but not
    // calls through a handle already open.
    return std::make_unique<RuntimeClass>(_live, name, found->second);
}

std::unique_ptr<Ostrevan::PlatformRuntime::Object> SandboxPlatformRuntime::NewObject(const std::string& className,
                                                                                    int value) {
    ENGINE_MAIN_THREAD("the sandbox platform runtime's objects");
    if (!_classes.contains(className)) {
        throw Ostrevan::PlatformRuntimeError(fmt::format("No class {} in the platform runtime", className));
    }
    // Known but not constructible: kNetworkClass passes the lookup above and is refused here.
    if (className != kIntegerClass) {
        throw Ostrevan::PlatformRuntimeError(fmt::format("The sandbox runtime cannot make a {}", className));
    }
    return std::make_unique<BoxedInteger>(_live, value);
}

}  // namespace sandbox
