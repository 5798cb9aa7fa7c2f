#pragma once
// HTTP GET requests on libcurl. Transfers run on the client's own worker thread; every completion is
// delivered on the main thread through MainQueue, during a frame. A request retains the target of its
// completion until the completion has run (or the client was shut down), so a completion never reaches
// a released object. HTTPS verifies the peer and its host name against the system store, and the
// certificates of a CA bundle set with setCaBundlePath beside it (a private CA of a local server). A
// status of 400 or more counts as a failure, with the status in the error text.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class HttpClient;
class HttpResponse;

using HttpCompletion = std::function<void(HttpClient*, HttpResponse*)>;

class HttpRequest final : public Ref {
public:
    enum class Type { Get };

    // Autoreleased.
    [[nodiscard]] static HttpRequest* create();

    void setRequestType(Type type) { type_ = type; }
    [[nodiscard]] Type getRequestType() const { return type_; }
    void setUrl(const std::string& url) { url_ = url; }
    [[nodiscard]] const std::string& getUrl() const { return url_; }
    void setTag(const std::string& tag) { tag_ = tag; }
    [[nodiscard]] const std::string& getTag() const { return tag_; }

    // The target (may be null) is retained until the completion has run.
    void setResponseCallback(Ref* target, HttpCompletion completion);
    // An object and one of its methods.
    template <class T>
    void setResponseCallback(T* target, void (T::*method)(HttpClient*, HttpResponse*)) {
        setResponseCallback(target, [target, method](HttpClient* client, HttpResponse* response) {
            (target->*method)(client, response);
        });
    }
    [[nodiscard]] Ref* getTarget() const { return target_.get(); }
    [[nodiscard]] const HttpCompletion& getCompletion() const { return completion_; }
    // Drops the completion and releases the target.
    void clearResponseCallback();

    bool init() { return true; }

private:
    Type type_ = Type::Get;
    std::string url_;
    std::string tag_;
    RefPtr<Ref> target_;
    HttpCompletion completion_;
};

class HttpResponse final : public Ref {
public:
    HttpResponse() = default;

    [[nodiscard]] bool isSucceed() const { return succeeded_; }
    // The HTTP status, 0 when no response came (refused, timed out, TLS failure).
    [[nodiscard]] long getResponseCode() const { return responseCode_; }
    [[nodiscard]] const std::vector<std::uint8_t>& getResponseData() const { return data_; }
    // Empty on success.
    [[nodiscard]] const std::string& getErrorBuffer() const { return error_; }
    [[nodiscard]] HttpRequest* getHttpRequest() const { return request_.get(); }

    bool init() { return true; }

private:
    friend class HttpClient;
    bool succeeded_ = false;
    long responseCode_ = 0;
    std::vector<std::uint8_t> data_;
    std::string error_;
    RefPtr<HttpRequest> request_;
};

struct HttpSettings {
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{60'000};
    std::size_t maxBodyBytes = 8 * 1024 * 1024;
    long maxRedirects = 5;
    std::size_t maxTransfers = 4;
    // A PEM file of certificates trusted in addition to the system store; "" for the system store alone.
    std::string caBundlePath;
};

class HttpClient final {
public:
    static HttpClient& shared();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Settings apply to requests sent after the call.
    void setConnectTimeout(std::chrono::milliseconds timeout);
    void setTotalTimeout(std::chrono::milliseconds timeout);
    void setMaxBodyBytes(std::size_t bytes);
    void setMaxRedirects(long redirects);
    void setMaxTransfers(std::size_t transfers);
    void setCaBundlePath(const std::string& path);
    [[nodiscard]] HttpSettings settings() const;

    // Main thread. The client retains the request until its completion has run.
    void send(HttpRequest* request);
    // Requests sent whose completion has not run yet.
    [[nodiscard]] std::size_t pendingCount() const;
    // Main thread. Blocks until every transfer in flight has finished (its completion is then posted
    // and runs in the next frame) or has been in flight for `patience`. Runs that step frames far
    // faster than the wall clock use it so that a download completes in the same frame on every run.
    void waitForTransfers(std::chrono::milliseconds patience);

    // Main thread. Stops the worker, abandoning transfers in flight: their completions never run and
    // their requests and targets are released. Later sends are dropped with a log line.
    void shutdown();

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

}  // namespace engine
