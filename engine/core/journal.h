#pragma once

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

namespace engine {

// An append-only record read back by index ("everything since K"), as the
// log and the automation protocol's sound and haptics answers are. It keeps
// the newest `limit` entries only, so a long run cannot grow it without
// bound; indices keep counting from the first entry ever added.
template <class T>
class Journal {
public:
    explicit Journal(std::size_t limit = 20000) : _limit(limit) {}

    void Add(T entry) {
        _entries.push_back(std::move(entry));
        if (_entries.size() > _limit) {
            _entries.pop_front();
            ++_dropped;
        }
    }

    // The index the next entry gets.
    std::size_t Count() const { return _dropped + _entries.size(); }

    // Kept entries from index `since` on.
    std::vector<T> Since(std::size_t since) const {
        const std::size_t first = since > _dropped ? since - _dropped : 0;
        if (first >= _entries.size()) return {};
        return {_entries.begin() + static_cast<std::ptrdiff_t>(first), _entries.end()};
    }

    // Forgets the kept entries; indices go on counting.
    void Clear() {
        _dropped += _entries.size();
        _entries.clear();
    }

    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

private:
    std::size_t _limit;
    std::size_t _dropped = 0;
    std::deque<T> _entries;
};

}  // namespace engine
