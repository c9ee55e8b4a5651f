#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

namespace engine {

// One of each kind of part, made (default-constructed) on first use and
// destroyed with the store, the last made first. A part that reaches another
// while it goes finds it still there when that one was made before it, and
// made anew (and gone in a later round) otherwise.
class PartStore {
public:
    PartStore() = default;
    ~PartStore();
    PartStore(const PartStore&) = delete;
    PartStore& operator=(const PartStore&) = delete;

    // Safe from any thread.
    template <class Part>
    Part& Get() {
        const std::size_t slot = SlotOf<Part>();
        if (void* made = _slots[slot].load(std::memory_order_acquire)) return *static_cast<Part*>(made);
        return *static_cast<Part*>(Make(slot, [] { return static_cast<void*>(new Part()); },
                                        [](void* part) { delete static_cast<Part*>(part); }));
    }

    // Destroys the `Part` if one was made; the next Get makes a fresh one.
    template <class Part>
    void Drop() {
        Drop(SlotOf<Part>());
    }

private:
    static constexpr std::size_t kMaxKinds = 64;

    static std::size_t NextSlot();
    // Numbered at start-up, so that a look-up tests no guard.
    template <class Part>
    static inline const std::size_t kSlotOf = NextSlot();
    template <class Part>
    static std::size_t SlotOf() {
        return kSlotOf<Part>;
    }
    void* Make(std::size_t slot, void* (*make)(), void (*destroy)(void*));
    void Drop(std::size_t slot);

    struct Made {
        std::size_t slot;
        void (*destroy)(void*);
    };

    std::array<std::atomic<void*>, kMaxKinds> _slots{};
    // Recursive: a part's constructor may get another part.
    std::recursive_mutex _making;
    std::vector<Made> _madeOrder;
};

}  // namespace engine
