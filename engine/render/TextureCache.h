#pragma once
// Pictures by name, decoded once and shared, their pixels kept within a budget.
//
// Names are looked up in the resource search path (FileUtils); the cache keys on the full path, so a
// name and its full path give the same texture. Synchronous loads decode on the calling (main)
// thread. Asynchronous loads decode on the cache's worker thread and complete on the main thread,
// through MainQueue, so never before the next frame: every request completes exactly once, with the
// texture, or with null (and one log line) when the picture cannot be found or decoded. Several
// requests for one picture share one decoding.
//
// Memory: the pixels of the cache's pictures are kept while they fit the budget (32 MiB unless set).
// Beyond it the pictures least recently used (drawn, or loaded) let their pixels go; those drawn in the
// last two frames drawn always stay, however many, so a scene never decodes its own pictures again
// and again. A picture whose pixels went is
// decoded again when it is next drawn (pixelsForDrawing). A load decodes the picture at once (so a broken one
// is known then), and an asynchronous load keeps its pixels only if they fit beside what is held already:
// preloading warms the cache with what fits and pushes nothing out.
//
// Main thread only, except for the worker's own decoding.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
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
    static constexpr std::size_t kDefaultBudget = std::size_t{32} << 20;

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

    // The budget for the pixels of pictures, in bytes; a smaller one lets pictures go at once.
    void setBudget(std::size_t bytes);
    [[nodiscard]] std::size_t getBudget() const { return budget_.load(); }
    // Bytes of pixels the cache's pictures hold now, decodings on their way to the main thread included.
    [[nodiscard]] std::size_t residentBytes() const { return resident_.load() + reserved_.load(); }
    // The pixels to draw `texture` with: decoded again when they were let go, null when that fails.
    // The texture counts as drawn in this frame, and stays until two later frames are drawn without
    // it (the next frame may not have reached it yet).
    [[nodiscard]] SDL_Surface* pixelsForDrawing(const Texture& texture);
    // Pictures decoded again for drawing since the start.
    [[nodiscard]] std::uint64_t decodedAgain() const { return decodedAgain_; }

    // Blocks until the worker has decoded everything asked of it so far; the completions then wait in
    // MainQueue. For tests and tools.
    void waitForWorker();
    // Asynchronous requests whose completion has not run yet.
    [[nodiscard]] std::size_t pendingRequests() const;

private:
    // What the worker found: the pixels, when they fit the budget, and what a texture needs to know.
    struct Decoded {
        SurfacePtr surface;
        std::size_t reservedBytes = 0;
        int width = 0;
        int height = 0;
        bool opaque = false;
        std::string error;
    };

    TextureCache();
    [[nodiscard]] std::string keyFor(const std::string& name) const;
    void startWorker();
    void workerLoop();
    void finish(const std::string& path, Decoded decoded);
    // Takes a file's texture into the cache and its budget.
    void keep(const std::string& path, Texture* texture);
    [[nodiscard]] bool isKept(const Texture& texture) const;
    // Lets pixels go, least recently used first, until the budget holds or only the pictures of the
    // last two drawings are left.
    void fitBudget();
    void recountResident();

    std::map<std::string, RefPtr<Texture>> textures_;
    // Completions waiting for each path being decoded (main thread only).
    std::map<std::string, std::vector<Completion>> pending_;
    std::atomic<std::size_t> budget_{kDefaultBudget};
    // Pixels of kept file textures (main thread writes), and decodings on their way (worker reserves).
    std::atomic<std::size_t> resident_{0};
    std::atomic<std::size_t> reserved_{0};
    // Clocks of uses (loads and draws) and of drawings, and the director's frame of the last drawing.
    std::uint64_t uses_ = 0;
    std::uint64_t drawings_ = 0;
    std::uint64_t frameOfLastDrawing_ = 0;
    std::uint64_t decodedAgain_ = 0;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::string> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace engine
