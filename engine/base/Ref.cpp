/*
 * Counts references without locking or atomics, deletes an object when its last reference goes,
 * and implements the pool, which holds plain pointers and owes one release for each add.
 */
#include "engine/base/Ref.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/base/AutoreleasePool.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() { ++refCount_; }

void Ref::release() {
    if (refCount_ == 0) {
        std::fprintf(stderr, "engine: release of an object that is already gone\n");
        std::abort();
    }
    // Nothing may touch the object after this, as it may be gone.
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::shared().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::shared() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain() {
    std::vector<Ref*> draining;
    // The swap leaves objects_ free to grow while destructors run in the loop below.
    draining.swap(objects_);
    for (Ref* object : draining) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
