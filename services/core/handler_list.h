#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Ostrevan {

namespace detail {
// What a subscription needs of its list, whatever the handlers' arguments.
class HandlerStore {
public:
    virtual ~HandlerStore() = default;
    virtual void Remove(std::uint64_t token) = 0;
};
}  // namespace detail

// One handler added to a HandlerList, removed again when this goes or is
// reset. It may outlive its list: removing from a list that is gone does nothing.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::HandlerStore> store, std::uint64_t token)
        : _store(std::move(store)), _token(token) {}
    Subscription(Subscription&& other) noexcept
        : _store(std::move(other._store)), _token(std::exchange(other._token, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _store = std::move(other._store);
            _token = std::exchange(other._token, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        const std::uint64_t token = std::exchange(_token, 0);
        if (const auto store = std::exchange(_store, {}).lock(); store && token != 0) store->Remove(token);
    }

private:
    std::weak_ptr<detail::HandlerStore> _store;
    std::uint64_t _token = 0;
};

// An event's handlers. Adding and removing swap in a new list atomically, so
// any thread may subscribe while another raises; raising walks a snapshot and
// takes no lock, and handlers run in the order they were added.
template <class... Args>
class HandlerList {
public:
    using Handler = std::function<void(Args...)>;
    // Names one added handler for its removal; 0 is none.
    using Token = std::uint64_t;

    HandlerList() = default;
    HandlerList(const HandlerList&) = delete;
    HandlerList& operator=(const HandlerList&) = delete;

    Token Add(Handler handler) {
        if (!handler) return 0;
        const Token token = _store->nextToken.fetch_add(1) + 1;
        _store->Update([&](Entries& entries) { entries.emplace_back(token, std::move(handler)); });
        return token;
    }

    // Adds `handler` for as long as the returned subscription lives.
    [[nodiscard]] Subscription Subscribe(Handler handler) {
        const Token token = Add(std::move(handler));
        if (token == 0) return {};
        return Subscription(_store, token);
    }

    // Removing a token that is not (or no longer) added does nothing.
    void Remove(Token token) { _store->Remove(token); }

    // Removes the handler `slot` holds (if any) and adds `handler` in its
    // place, so that it is subscribed exactly once.
    void Replace(Token& slot, Handler handler) {
        Remove(slot);
        slot = Add(std::move(handler));
    }

    void Clear() {
        _store->Update([](Entries& entries) { entries.clear(); });
    }

    bool Empty() const { return _store->handlers.load()->empty(); }
    std::size_t Count() const { return _store->handlers.load()->size(); }

    void Invoke(Args... args) const {
        const auto snapshot = _store->handlers.load();
        for (const auto& entry : *snapshot) entry.second(args...);
    }

private:
    using Entries = std::vector<std::pair<Token, Handler>>;

    struct Store final : detail::HandlerStore {
        std::atomic<std::shared_ptr<const Entries>> handlers{std::make_shared<const Entries>()};
        std::atomic<Token> nextToken{0};

        void Remove(Token token) override {
            if (token == 0) return;
            Update([&](Entries& entries) { std::erase_if(entries, [&](const auto& e) { return e.first == token; }); });
        }

        template <class Change>
        void Update(Change change) {
            auto current = handlers.load();
            for (;;) {
                auto next = std::make_shared<Entries>(*current);
                change(*next);
                std::shared_ptr<const Entries> published = std::move(next);
                if (handlers.compare_exchange_weak(current, published)) return;
            }
        }
    };

    // Shared with the subscriptions, which hold it weakly.
    std::shared_ptr<Store> _store = std::make_shared<Store>();
};

}  // namespace Ostrevan
