#pragma once
// A record meant for inspection (tests, the launcher's state dump) that an hour of play cannot grow
// without bound: the newest entries, at most `capacity`, and beside them a count of every entry since
// the start (or the last clear) under a key the owner chooses. Not locked: its owner guards it.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace engine {

template <class Entry>
class BoundedRecord final {
public:
    static constexpr std::size_t kDefaultCapacity = 1000;

    explicit BoundedRecord(std::size_t capacity = kDefaultCapacity) : capacity_(capacity) {}

    void add(Entry entry, const std::string& countKey) {
        ++counts_[countKey];
        entries_.push_back(std::move(entry));
        while (entries_.size() > capacity_) entries_.pop_front();
    }

    // The kept entries, oldest first.
    [[nodiscard]] std::vector<Entry> entries() const { return {entries_.begin(), entries_.end()}; }
    [[nodiscard]] const std::deque<Entry>& kept() const { return entries_; }
    // Every entry since the start, by key.
    [[nodiscard]] const std::map<std::string, std::uint64_t>& counts() const { return counts_; }
    [[nodiscard]] std::size_t capacity() const { return capacity_; }

    void clear() {
        entries_.clear();
        counts_.clear();
    }

private:
    std::size_t capacity_;
    std::deque<Entry> entries_;
    std::map<std::string, std::uint64_t> counts_;
};

}  // namespace engine
