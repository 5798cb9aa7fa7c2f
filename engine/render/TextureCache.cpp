/*
 * Shares decoded pictures by full path and lets the pixels of the least recently used go when they
 * exceed a budget. A synchronous load decodes in place; an asynchronous one leaves its completion
 * in pending_ and its path in jobs_, the worker decodes it, and MainQueue brings the result to
 * finish, which stores the texture and runs the completions. mutex_ guards jobs_, busy_ and
 * stopping_; the maps and use clocks belong to the main thread, and the byte counts are atomic
 * because the worker reads them too.
 */
#include "engine/render/TextureCache.h"

#include <SDL.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/core/Director.h"
#include "engine/services/FileUtils.h"

namespace engine {
TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

TextureCache::TextureCache() {
    // Made first, so still there when this cache lets go of its completions and textures at exit:
    // completions may hold nodes, whose destruction reaches the director; the worker, joined then, may
    // still log a picture it could not decode.
    (void)Director::shared();
    (void)MainQueue::empty();
    Log::start();
}

TextureCache::~TextureCache() {
    {
        // Set under the lock, so the worker cannot test stopping_, miss the change and then sleep
        // through the notify. Queued paths are dropped; a decoding under way finishes before join
        // returns.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

std::string TextureCache::keyFor(const std::string& name) const {
    return FileUtils::shared().fullPathForFilename(name);
}

Texture* TextureCache::addImage(const std::string& name) {
    const std::string path = keyFor(name);
    if (path.empty()) {
        log("TEXTURE: %s not found", name.c_str());
        return nullptr;
    }
    const auto cached = textures_.find(path);
    if (cached != textures_.end()) return cached->second.get();
    Texture* texture = Texture::createWithFile(path);
    if (texture != nullptr) keep(path, texture);
    return texture;
}

void TextureCache::addImageAsync(const std::string& name, Completion completion) {
    const std::string path = keyFor(name);
    if (path.empty()) {
        log("TEXTURE: %s not found", name.c_str());
        MainQueue::post([completion = std::move(completion)] {
            if (completion) completion(nullptr);
        });
        return;
    }
    const auto cached = textures_.find(path);
    if (cached != textures_.end()) {
        // The captured RefPtr keeps the texture alive if it is removed from the cache before the
        // task runs.
        MainQueue::post([texture = cached->second, completion = std::move(completion)] {
            if (completion) completion(texture.get());
        });
        return;
    }
    auto& waiting = pending_[path];
    waiting.push_back(std::move(completion));
    // A longer list means the path is already queued or being decoded: three requests give one job
    // and three completions.
    if (waiting.size() > 1) return;
    startWorker();
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(path);
    }
    wake_.notify_one();
}

void TextureCache::startWorker() {
    if (!worker_.joinable()) worker_ = std::thread([this] { workerLoop(); });
}

void TextureCache::workerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) {
            // SDL keeps error texts per thread; a thread it did not start must hand them back itself.
            SDL_TLSCleanup();
            return;
        }
        const std::string path = jobs_.front();
        jobs_.pop_front();
        // Set before unlocking, or waitForWorker could see an empty queue and return while this
        // picture is still being decoded.
        busy_ = true;
        lock.unlock();

        // MainQueue takes copyable tasks; what was decoded travels in a shared holder.
        auto decoded = std::make_shared<Decoded>();
        decoded->surface = Texture::decodeFile(path, decoded->error);
        if (decoded->surface) {
            SDL_Surface* surface = decoded->surface.get();
            decoded->width = surface->w;
            decoded->height = surface->h;
            decoded->opaque = Texture::everyPixelOpaque(surface);
            const auto bytes =
                static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(surface->h);
            // Kept only beside what is held already: warming pushes nothing out.
            if (resident_.load() + reserved_.load() + bytes <= budget_.load()) {
                // Reserved until finish runs, so later decodings count it: with a budget of 32
                // MiB, 20 resident and 8 reserved, a 4 MiB picture just fits and a 5 MiB one would
                // not.
                reserved_ += bytes;
                decoded->reservedBytes = bytes;
            } else {
                // Width, height and opacity remain, enough for finish to make a texture without
                // pixels, which are decoded again when it is drawn.
                decoded->surface.reset();
            }
        }
        // Posted before busy_ is cleared, so once the queue is seen idle the result is already in
        // MainQueue.
        MainQueue::post([path, decoded] { TextureCache::shared().finish(path, std::move(*decoded)); });

        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

void TextureCache::finish(const std::string& path, Decoded decoded) {
    // The reservation ends before keep adds the texture's bytes to resident_, so they are not
    // counted twice.
    reserved_ -= decoded.reservedBytes;
    Texture* texture = nullptr;
    const auto cached = textures_.find(path);
    if (cached != textures_.end()) {
        texture = cached->second.get();
    } else if (decoded.error.empty()) {
        texture = Texture::createForFile(path, std::move(decoded.surface), decoded.width, decoded.height,
                                         decoded.opaque);
        if (texture != nullptr) keep(path, texture);
    } else {
        log("TEXTURE: cannot load %s: %s", path.c_str(), decoded.error.c_str());
    }
    std::vector<Completion> completions;
    const auto waiting = pending_.find(path);
    if (waiting != pending_.end()) {
        // Taken out before running, so a completion may itself ask for this path without
        // disturbing the list being walked.
        completions = std::move(waiting->second);
        pending_.erase(waiting);
    }
    // A completion may remove the texture from the cache; this reference holds it for the
    // completions after.
    RefPtr<Texture> keepAlive(texture);
    for (Completion& completion : completions) {
        if (completion) completion(texture);
    }
}

void TextureCache::keep(const std::string& path, Texture* texture) {
    texture->lastUse = ++uses_;
    textures_.emplace(path, texture);
    resident_ += texture->residentBytes();
    fitBudget();
}

// Only the very object stored under its own file name counts: a removed or replaced texture may
// live on elsewhere, with its pixels outside the budget.
bool TextureCache::isKept(const Texture& texture) const {
    if (!texture.hasFile()) return false;
    const auto found = textures_.find(texture.getName());
    return found != textures_.end() && found->second.get() == &texture;
}

void TextureCache::fitBudget() {
    while (resident_.load() > budget_.load()) {
        Texture* oldest = nullptr;
        for (const auto& [path, texture] : textures_) {
            // Drawn in this drawing or the one before, which may not have reached it yet.
            const bool drawnLately = texture->lastDrawing != 0 && texture->lastDrawing + 1 >= drawings_;
            // With drawings_ at 10, a picture last drawn in 9 or 10 stays and one from 8 may go; 0
            // means not drawn yet, which protects nothing.
            if (!texture->hasFile() || !texture->isResident() || drawnLately) continue;
            if (oldest == nullptr || texture->lastUse < oldest->lastUse) oldest = texture.get();
        }
        if (oldest == nullptr) return;
        resident_ -= oldest->residentBytes();
        oldest->releasePixels();
    }
}

void TextureCache::setBudget(std::size_t bytes) {
    budget_ = bytes;
    fitBudget();
}

SDL_Surface* TextureCache::pixelsForDrawing(const Texture& texture) {
    // A drawing is what is drawn in one frame of the director.
    const std::uint64_t frame = Director::shared().getFrameCount();
    // Frames in which nothing is drawn do not age the pictures. The test for 0 starts the clock
    // even when the first frame number is 0, so lastDrawing can use 0 for not drawn.
    if (drawings_ == 0 || frame != frameOfLastDrawing_) {
        ++drawings_;
        frameOfLastDrawing_ = frame;
    }
    // Marked before restoring, so the fitBudget below cannot release the pixels about to be
    // returned.
    texture.lastDrawing = drawings_;
    texture.lastUse = ++uses_;
    if (!texture.isResident()) {
        if (!texture.restorePixels()) return nullptr;
        ++decodedAgain_;
        if (isKept(texture)) {
            resident_ += texture.residentBytes();
            fitBudget();
        }
    }
    return texture.getSurface();
}

void TextureCache::recountResident() {
    std::size_t bytes = 0;
    for (const auto& [path, texture] : textures_) {
        if (isKept(*texture)) bytes += texture->residentBytes();
    }
    resident_ = bytes;
}

void TextureCache::addTexture(Texture* texture, const std::string& key) {
    if (texture == nullptr) return;
    textures_.insert_or_assign(key, RefPtr<Texture>(texture));
    recountResident();
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
    const auto found = textures_.find(keyFor(name));
    if (found != textures_.end()) return found->second.get();
    const auto byKey = textures_.find(name);
    return byKey == textures_.end() ? nullptr : byKey->second.get();
}

// Tries the full path first, then the plain key that addTexture stores under. A decoding under way
// is not cancelled: its finish puts the texture back.
void TextureCache::removeTextureForKey(const std::string& name) {
    if (textures_.erase(keyFor(name)) == 0) textures_.erase(name);
    recountResident();
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    resident_ = 0;
}

void TextureCache::waitForWorker() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return stopping_ || (jobs_.empty() && !busy_); });
}

// Covers requests waiting for the worker; cached and not-found ones went straight to MainQueue
// without entering pending_.
std::size_t TextureCache::pendingRequests() const {
    std::size_t count = 0;
    for (const auto& [path, completions] : pending_) count += completions.size();
    return count;
}

}  // namespace engine
