#pragma once
// The engine's array of objects: a ref-counted list that retains what it holds, for the places where
// the game keeps a changing set of nodes (the hint pictures, for example).

#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class RefArray final : public Ref {
public:
    using const_iterator = std::vector<Ref*>::const_iterator;

    static RefArray* create();
    bool init() { return true; }

    // Null is ignored; the same object may be added more than once.
    void add(Ref* object);
    // Removes the first occurrence; false when the object is not there.
    bool remove(Ref* object);
    void removeAt(std::size_t index);
    void clear();

    // Null when the index is out of range.
    [[nodiscard]] Ref* at(std::size_t index) const;
    template <class T>
    [[nodiscard]] T* atAs(std::size_t index) const {
        return dynamic_cast<T*>(at(index));
    }
    [[nodiscard]] std::size_t size() const { return objects_.size(); }
    [[nodiscard]] bool empty() const { return objects_.empty(); }
    [[nodiscard]] bool contains(const Ref* object) const;

    // Iteration sees the array as it is; changing it while iterating invalidates the iterators.
    [[nodiscard]] const_iterator begin() const { return objects_.begin(); }
    [[nodiscard]] const_iterator end() const { return objects_.end(); }

private:
    ~RefArray() override;

    std::vector<Ref*> objects_;
};

}  // namespace engine
