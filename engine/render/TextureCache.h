#pragma once
// Pictures by name, decoded once and shared.
//
// Names are looked up in the resource search path (FileUtils); the cache keys on the full path, so a
// name and its full path give the same texture. Synchronous loads decode on the calling (main)
// thread. Asynchronous loads decode on the cache's worker thread and complete on the main thread,
// through MainQueue, so never before the next frame: every request completes exactly once, with the
// texture, or with null (and one log line) when the picture cannot be found or decoded. Several
// requests for one picture share one decoding.
//
// Main thread only, except for the worker's own decoding.

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"

namespace engine {

class TextureCache final {
public:
    using Completion = std::function<void(Texture*)>;

    static TextureCache& shared();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    // The cached texture, or the picture decoded now; null and one log line on failure.
    [[nodiscard]] Texture* addImage(const std::string& name);
    void addImageAsync(const std::string& name, Completion completion);
    // A texture made elsewhere (a label's text), kept under `key`.
    void addTexture(Texture* texture, const std::string& key);
    // Null when the picture is not loaded (yet).
    [[nodiscard]] Texture* getTextureForKey(const std::string& name) const;
    void removeTextureForKey(const std::string& name);
    void removeAllTextures();
    [[nodiscard]] std::size_t textureCount() const { return textures_.size(); }

    // Blocks until the worker has decoded everything asked of it so far; the completions then wait in
    // MainQueue. For tests and tools.
    void waitForWorker();
    // Asynchronous requests whose completion has not run yet.
    [[nodiscard]] std::size_t pendingRequests() const;

private:
    TextureCache();
    [[nodiscard]] std::string keyFor(const std::string& name) const;
    void startWorker();
    void workerLoop();
    void finish(const std::string& path, SurfacePtr surface, const std::string& error);

    std::map<std::string, RefPtr<Texture>> textures_;
    // Completions waiting for each path being decoded (main thread only).
    std::map<std::string, std::vector<Completion>> pending_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::string> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace engine
