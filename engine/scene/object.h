#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/contract.h"

namespace engine {

// A small id for a scene object or component: {slot, generation}. Zero is
// nothing; an id whose slot was freed (its generation moved on) is stale.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    explicit operator bool() const { return index != 0; }
    bool operator==(const ObjectId&) const = default;
};

class Object;

// The game's table from ids to live objects (its runtime's). Main thread only.
class ObjectTable {
public:
    static ObjectId Register(Object* object);
    static void Unregister(ObjectId id);
    static Object* Resolve(ObjectId id);
    static std::size_t LiveCount();
};

// Base of everything a reference can point at. The scene owns storage;
// everyone else holds a Ref, which reads as nothing once the object is gone.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId Id() const { return _id; }

protected:
    Object();

private:
    ObjectId _id;
};

// A reference that never dangles: Get() is null once the object is destroyed.
// Dereferencing one that reads as nothing breaks a contract: test it first.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: reads naturally as `ref = nullptr`
    Ref(T* object) : _id(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}  // NOLINT
    Ref(T& object) : _id(static_cast<const Object&>(object).Id()) {}  // NOLINT

    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT

    T* Get() const { return _id ? static_cast<T*>(ObjectTable::Resolve(_id)) : nullptr; }
    T* operator->() const { return Live(); }
    T& operator*() const { return *Live(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return _id; }
    void Reset() { _id = {}; }

    // Equal when they were taken from the same object (both stale or both live).
    bool operator==(const Ref& other) const { return _id == other._id; }
    bool operator==(const T* object) const { return Get() == object; }

private:
    T* Live() const {
        T* object = Get();
        ENGINE_CONTRACT(object != nullptr, "a Ref is dereferenced only while its object lives");
        return object;
    }

    ObjectId _id;
};

}  // namespace engine
