#pragma once
// An HTTP or HTTPS server on 127.0.0.1, on a port the system picks, for the HTTP client's tests.
// Handlers that stall wait for `release()` (called by the destructor at the latest), so that stopping
// the server never waits for a stalled reply.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace servicestest {

class TestHttpServer final {
public:
    TestHttpServer() : server_(std::make_unique<httplib::Server>()), scheme_("http") {}
    TestHttpServer(const std::string& certificate, const std::string& key)
        : server_(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str())), scheme_("https") {}
    // HTTPS with a TLS context the test sets up itself (certificate, key, protocol versions).
    explicit TestHttpServer(const std::function<bool(SSL_CTX&)>& setUpTls)
        : server_(std::make_unique<httplib::SSLServer>(setUpTls)), scheme_("https") {}
    ~TestHttpServer() {
        release();
        server_->stop();
        if (thread_.joinable()) thread_.join();
    }
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    [[nodiscard]] bool valid() const { return server_->is_valid(); }
    httplib::Server& routes() { return *server_; }

    // After the routes are set.
    bool start() {
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!server_->is_running()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] std::string url(const std::string& path) const {
        return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
    }

    // For handlers: blocks until `release()`, or for `limit` at most.
    void stall(std::chrono::seconds limit = std::chrono::seconds(30)) {
        ++stalled_;
        std::unique_lock lock(mutex_);
        released_.wait_for(lock, limit, [this] { return isReleased_; });
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            isReleased_ = true;
        }
        released_.notify_all();
    }
    // Requests that reached `stall()`.
    [[nodiscard]] int stalledCount() const { return stalled_; }

private:
    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
    bool isReleased_ = false;
    std::atomic<int> stalled_{0};
};

}  // namespace servicestest
