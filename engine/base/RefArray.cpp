/*
 * Holds one reference for each entry, so an object added twice is retained twice and each removal
 * gives back just one. Entries leave the vector before their release, because a release can run a
 * destructor that reads or changes this array.
 */
#include "engine/base/RefArray.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

RefArray* RefArray::create() { return createAutoreleased<RefArray>(); }

RefArray::~RefArray() { clear(); }

void RefArray::add(Ref* object) {
    if (object == nullptr) {
        log("RefArray: adding a null object ignored");
        return;
    }
    object->retain();
    objects_.push_back(object);
}

bool RefArray::remove(Ref* object) {
    const auto it = std::find(objects_.begin(), objects_.end(), object);
    if (it == objects_.end()) return false;
    // Erasing first also means the iterator is used up before a destructor can change the vector.
    objects_.erase(it);
    object->release();
    return true;
}

void RefArray::removeAt(std::size_t index) {
    // Checked here because erasing past the end of a vector is undefined.
    if (index >= objects_.size()) {
        log("RefArray: removeAt(%zu) past the end (%zu objects)", index, objects_.size());
        return;
    }
    Ref* object = objects_[index];
    objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(index));
    object->release();
}

void RefArray::clear() {
    // Emptied before releasing: a released object's destructor may look at this array.
    std::vector<Ref*> released;
    released.swap(objects_);
    for (Ref* object : released) object->release();
}

Ref* RefArray::at(std::size_t index) const { return index < objects_.size() ? objects_[index] : nullptr; }

bool RefArray::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
