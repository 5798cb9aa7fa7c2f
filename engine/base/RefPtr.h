/*
 * Constructing from an object or copying adds a reference, moving transfers it, and destruction
 * gives it back; null is held without counting.
 */
#pragma once
// An owning reference to an engine object from C++ code: retains on copy, releases on destruction.

#include <cstddef>
#include <utility>

#include "engine/base/Ref.h"

namespace engine {

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // An object fresh from new already carries one reference, so wrapping it makes two; the
    // creator still has to give up its own.
    RefPtr(T* object) : object_(object) {
        if (object_) object_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() {
        if (object_) object_->release();
    }

    // Taking the argument by value serves copy and move alike: after the swap the parameter
    // releases the old object as it dies, and self-assignment leaves the count unchanged.
    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    void reset(T* object = nullptr) { *this = RefPtr(object); }

    [[nodiscard]] T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.object_ == b.object_; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.object_ == b; }

private:
    T* object_ = nullptr;
};

}  // namespace engine
