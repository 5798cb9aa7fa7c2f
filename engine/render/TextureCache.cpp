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
    if (texture != nullptr) textures_.emplace(path, texture);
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
        MainQueue::post([texture = cached->second, completion = std::move(completion)] {
            if (completion) completion(texture.get());
        });
        return;
    }
    auto& waiting = pending_[path];
    waiting.push_back(std::move(completion));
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
        busy_ = true;
        lock.unlock();

        std::string error;
        // MainQueue takes copyable tasks; the decoded pixels travel in a shared holder.
        auto surface = std::make_shared<SurfacePtr>(Texture::decodeFile(path, error));
        MainQueue::post(
            [path, surface, error] { TextureCache::shared().finish(path, std::move(*surface), error); });

        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

void TextureCache::finish(const std::string& path, SurfacePtr surface, const std::string& error) {
    Texture* texture = nullptr;
    const auto cached = textures_.find(path);
    if (cached != textures_.end()) {
        texture = cached->second.get();
    } else if (surface) {
        texture = Texture::createWithSurface(std::move(surface), path);
        if (texture != nullptr) textures_.emplace(path, texture);
    } else {
        log("TEXTURE: cannot load %s: %s", path.c_str(), error.c_str());
    }
    std::vector<Completion> completions;
    const auto waiting = pending_.find(path);
    if (waiting != pending_.end()) {
        completions = std::move(waiting->second);
        pending_.erase(waiting);
    }
    RefPtr<Texture> keep(texture);
    for (Completion& completion : completions) {
        if (completion) completion(texture);
    }
}

void TextureCache::addTexture(Texture* texture, const std::string& key) {
    if (texture != nullptr) textures_.insert_or_assign(key, RefPtr<Texture>(texture));
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
    const auto found = textures_.find(keyFor(name));
    if (found != textures_.end()) return found->second.get();
    const auto byKey = textures_.find(name);
    return byKey == textures_.end() ? nullptr : byKey->second.get();
}

void TextureCache::removeTextureForKey(const std::string& name) {
    if (textures_.erase(keyFor(name)) == 0) textures_.erase(name);
}

void TextureCache::removeAllTextures() { textures_.clear(); }

void TextureCache::waitForWorker() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return stopping_ || (jobs_.empty() && !busy_); });
}

std::size_t TextureCache::pendingRequests() const {
    std::size_t count = 0;
    for (const auto& [path, completions] : pending_) count += completions.size();
    return count;
}

}  // namespace engine
