#include "engine/scene/object.h"

#include <vector>

#include "engine/core/contract.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 is nothing
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
};

// The table has no lock: a worker thread reaching it races the frame. The
// check costs a thread id per reference read, so it is on in checked builds.
// Inlined: every reference read comes through here.
[[gnu::always_inline]] inline Table& TheTable() {
    ENGINE_MAIN_THREAD("scene objects and Refs");
    return Runtime::Current().Get<Table>();
}

}  // namespace

ObjectId ObjectTable::Register(Object* object) {
    Table& table = TheTable();
    std::uint32_t index = 0;
    if (!table.freeSlots.empty()) {
        index = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.emplace_back();
    }
    table.slots[index].object = object;
    ++table.live;
    return {index, table.slots[index].generation};
}

void ObjectTable::Unregister(ObjectId id) {
    Table& table = TheTable();
    if (id.index == 0 || id.index >= table.slots.size()) return;
    Slot& slot = table.slots[id.index];
    if (slot.generation != id.generation) return;
    slot.object = nullptr;
    ++slot.generation;
    table.freeSlots.push_back(id.index);
    --table.live;
}

Object* ObjectTable::Resolve(ObjectId id) {
    const Table& table = TheTable();
    if (id.index == 0 || id.index >= table.slots.size()) return nullptr;
    const Slot& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t ObjectTable::LiveCount() { return TheTable().live; }

Object::Object() : _id(ObjectTable::Register(this)) {}

Object::~Object() { ObjectTable::Unregister(_id); }

}  // namespace engine
