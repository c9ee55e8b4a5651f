#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace Ostrevan {

// Thrown by the platform runtime when a class or method is missing or a call
// is refused; its text says which.
class PlatformRuntimeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The engine's bridge to the platform's own runtime: classes reached by their
// qualified names, objects made from plain values, static methods called with
// them. A handle holds its object in the runtime until it is destroyed. Any
// call may throw.
class PlatformRuntime {
public:
    class Object {
    public:
        virtual ~Object() = default;
    };

    class Class : public Object {
    public:
        // Calls the class's static method `method` with one argument.
        virtual void CallStatic(const std::string& method, Object& argument) = 0;
    };

    virtual ~PlatformRuntime() = default;

    virtual std::unique_ptr<Class> OpenClass(const std::string& name) = 0;
    // A new object of class `className` made from one integer (a boxed number).
    virtual std::unique_ptr<Object> NewObject(const std::string& className, int value) = 0;
};

}  // namespace Ostrevan
