#pragma once
// The pool behind `Ref::autorelease()`. The director drains it at the end of every frame; tests drain
// it themselves. Main thread only.

#include <vector>

namespace engine {

class Ref;

class AutoreleasePool final {
public:
    static AutoreleasePool& shared();

    void add(Ref* object);
    // Releases every object added so far; objects autoreleased while draining wait for the next drain.
    void drain();
    [[nodiscard]] bool contains(const Ref* object) const;
    [[nodiscard]] std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

}  // namespace engine
