#pragma once
// Intrusive reference counting for every engine object.
//
// An object starts with one reference owned by whoever made it. `autorelease()` hands that reference to
// the autorelease pool, which gives it up at the end of the frame; an object that nobody retained by
// then is deleted. `create()` functions return autoreleased objects (or null when initialisation
// failed), so a caller that wants to keep one must retain it, usually by adding it to a parent node or
// holding it in a `RefPtr`.

#include <new>
#include <utility>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    void release();
    Ref* autorelease();
    [[nodiscard]] unsigned referenceCount() const { return refCount_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    unsigned refCount_ = 1;
};

// The usual body of a static `create()`: allocate with everything zeroed by the constructor, run the
// initialiser, and hand back an autoreleased object, or null (and nothing leaked) when it fails.
template <class T, class Init>
[[nodiscard]] T* createAutoreleased(Init&& init) {
    T* object = new (std::nothrow) T();
    if (object == nullptr) return nullptr;
    if (!std::forward<Init>(init)(*object)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

template <class T>
[[nodiscard]] T* createAutoreleased() {
    return createAutoreleased<T>([](T& object) { return object.init(); });
}

}  // namespace engine
