#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Ostrevan {

// An event's handlers. Adding and removing swap in a new list atomically, so
// any thread may subscribe while another raises; raising walks a snapshot and
// takes no lock, and handlers run in the order they were added.
template <class... Args>
class HandlerList {
public:
    using Handler = std::function<void(Args...)>;
    // Names one added handler for its removal; 0 is none.
    using Token = std::uint64_t;

    HandlerList() : _handlers(std::make_shared<const Entries>()) {}
    HandlerList(const HandlerList&) = delete;
    HandlerList& operator=(const HandlerList&) = delete;

    Token Add(Handler handler) {
        if (!handler) return 0;
        const Token token = _nextToken.fetch_add(1) + 1;
        Update([&](Entries& entries) { entries.emplace_back(token, std::move(handler)); });
        return token;
    }

    // Removing a token that is not (or no longer) added does nothing.
    void Remove(Token token) {
        if (token == 0) return;
        Update([&](Entries& entries) { std::erase_if(entries, [&](const auto& e) { return e.first == token; }); });
    }

    // Removes the handler `slot` holds (if any) and adds `handler` in its
    // place, so that it is subscribed exactly once.
    void Replace(Token& slot, Handler handler) {
        Remove(slot);
        slot = Add(std::move(handler));
    }

    void Clear() {
        Update([](Entries& entries) { entries.clear(); });
    }

    bool Empty() const { return _handlers.load()->empty(); }
    std::size_t Count() const { return _handlers.load()->size(); }

    void Invoke(Args... args) const {
        const auto snapshot = _handlers.load();
        for (const auto& entry : *snapshot) entry.second(args...);
    }

private:
    using Entries = std::vector<std::pair<Token, Handler>>;

    template <class Change>
    void Update(Change change) {
        auto current = _handlers.load();
        for (;;) {
            auto next = std::make_shared<Entries>(*current);
            change(*next);
            std::shared_ptr<const Entries> published = std::move(next);
            if (_handlers.compare_exchange_weak(current, published)) return;
        }
    }

    std::atomic<std::shared_ptr<const Entries>> _handlers;
    std::atomic<Token> _nextToken{0};
};

}  // namespace Ostrevan
