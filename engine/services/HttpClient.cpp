/*
 * Runs HTTP GET transfers on one worker thread through libcurl's multi interface and reports
 * results on the main thread. `send` copies the URL and settings into a job, the worker turns jobs
 * into curl handles, and results travel back through MainQueue to `deliver`, which finds the
 * request by its id. Requests and their reference counts stay on the main thread, while a mutex
 * guards the job queue, settings, finished ids and stop flag. Shutting down joins the worker first
 * and then releases unanswered requests without calling their completions.
 */
#include "engine/services/HttpClient.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cctype>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"

namespace engine {
namespace {

// What a transfer produced, handed from the worker to the main thread as plain data: reference counts
// are touched on the main thread only.
struct TransferResult {
    bool succeeded = false;
    long responseCode = 0;
    std::vector<std::uint8_t> data;
    std::string error;
};

// All the worker needs, held by value so that it does not touch the HttpRequest. The settings are
// those at the time of `send`; later setter calls do not change a queued job, except for the
// transfer limit, which the worker reads afresh.
struct Job {
    std::uint64_t id = 0;
    std::string url;
    HttpSettings settings;
};

// libcurl keeps raw pointers to this object and its error buffer, so it must not move and must
// outlive its easy handle. That is why the worker holds it through a unique_ptr.
struct Transfer {
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    std::size_t maxBodyBytes = 0;
    bool overLimit = false;
    // A PEM file whose certificates are trusted beside the system store's.
    std::string extraCaPath;
    std::vector<std::uint8_t> body;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

bool isHttps(const std::string& url) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() < kScheme.size()) return false;
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    }
    return true;
}

std::size_t receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // The chunk that would pass the limit is refused whole: with a limit of 10 and 8 bytes held, a
    // chunk of 3 is dropped and the 8 stay. Returning 0 makes libcurl abort with a write error,
    // and the flag lets the worker report the size as the cause.
    if (transfer->body.size() + bytes > transfer->maxBodyBytes) {
        transfer->overLimit = true;
        return 0;
    }
    transfer->body.insert(transfer->body.end(), data, data + bytes);
    return bytes;
}

// libcurl's last word on each TLS connection, after it has loaded the system store: the extra
// certificates join that store. A file that gives none is reported, and the system store alone is used.
CURLcode trustExtraCertificates(CURL*, void* sslContext, void* user) {
    const auto* transfer = static_cast<const Transfer*>(user);
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    int added = 0;
    if (BIO* file = BIO_new_file(transfer->extraCaPath.c_str(), "r")) {
        while (X509* certificate = PEM_read_bio_X509(file, nullptr, nullptr, nullptr)) {
            // The store takes its own reference when it accepts a certificate, so ours is freed
            // either way.
            if (X509_STORE_add_cert(store, certificate) == 1) ++added;
            X509_free(certificate);
        }
        BIO_free(file);
    }
    // The end of the file reads as an error too; none of it belongs to the connection.
    ERR_clear_error();
    if (added == 0) {
        log("HTTP: no certificate could be read from the CA bundle %s; the system store alone is trusted",
            transfer->extraCaPath.c_str());
    }
    return CURLE_OK;
}

// libcurl's global set-up must happen once, before the first handle is made; `send` calls this
// ahead of creating the multi handle.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) log("HTTP: libcurl could not be initialised");
    });
}

std::string bodyLimitText(std::size_t limit) {
    return "response body larger than " + std::to_string(limit) + " bytes";
}

}  // namespace

HttpRequest* HttpRequest::create() { return createAutoreleased<HttpRequest>(); }

void HttpRequest::setResponseCallback(Ref* target, HttpCompletion completion) {
    target_.reset(target);
    completion_ = std::move(completion);
}

void HttpRequest::clearResponseCallback() {
    // The completion is dropped before the target, so whatever it captured is gone by the time the
    // target may be destroyed.
    completion_ = nullptr;
    target_.reset();
}

struct HttpClient::Core {
    // Main thread only.
    HttpClient* owner = nullptr;
    std::map<std::uint64_t, RefPtr<HttpRequest>> inFlight;
    // Has the same ids as inFlight; waitForTransfers counts its patience from these times.
    std::map<std::uint64_t, std::chrono::steady_clock::time_point> sentAt;
    std::uint64_t nextId = 1;
    bool shutDown = false;

    // Shared with the worker.
    mutable std::mutex mutex;
    HttpSettings settings;
    // Filled by `send`, emptied by the worker, in order.
    std::deque<Job> incoming;
    // Transfers whose result is on its way to the main thread.
    std::set<std::uint64_t> finished;
    std::condition_variable finishedChanged;
    bool stopping = false;
    std::thread worker;
    // Null until the first `send` makes it, before the worker starts, and null again once `stop`
    // has joined the worker. In between, other threads may only wake it.
    CURLM* multi = nullptr;

    void deliver(std::uint64_t id, const TransferResult& result);
    void run(std::weak_ptr<Core> self);
    void start(Job job, std::map<CURL*, std::unique_ptr<Transfer>>& active, const std::weak_ptr<Core>& self);
    static void post(const std::weak_ptr<Core>& self, std::uint64_t id, TransferResult result);
    void stop();
};

// Called on the worker. The queued closure holds a weak pointer, so one that runs after the client
// is gone does nothing, and the result is shared so that copying the closure does not copy the
// body.
void HttpClient::Core::post(const std::weak_ptr<Core>& self, std::uint64_t id, TransferResult result) {
    auto shared = std::make_shared<const TransferResult>(std::move(result));
    MainQueue::post([self, id, shared] {
        if (auto core = self.lock()) core->deliver(id, *shared);
    });
    // Only once the completion is queued: a main thread waiting for this transfer finds it there.
    if (auto core = self.lock()) {
        std::lock_guard lock(core->mutex);
        core->finished.insert(id);
        core->finishedChanged.notify_all();
    }
}

void HttpClient::Core::deliver(std::uint64_t id, const TransferResult& result) {
    const auto it = inFlight.find(id);
    // After a shutdown the map is empty, so a result that was still queued ends here without a
    // completion.
    if (it == inFlight.end()) return;
    RefPtr<HttpRequest> request = it->second;
    // The entry goes before the completion runs, so pendingCount no longer includes this request
    // there, and the completion may call `send` without disturbing an iterator in use.
    inFlight.erase(it);
    sentAt.erase(id);
    {
        std::lock_guard lock(mutex);
        finished.erase(id);
    }

    RefPtr<HttpResponse> response(new HttpResponse());
    // Gives up the reference the object was created with, leaving the RefPtr as its owner; unless
    // the completion retains the response, it is freed on return.
    response->release();
    response->succeeded_ = result.succeeded;
    response->responseCode_ = result.responseCode;
    response->data_ = result.data;
    response->error_ = result.error;
    response->request_ = request;

    // The target stays alive through the completion even if the completion drops the last other
    // reference to it.
    const RefPtr<Ref> target(request->getTarget());
    const HttpCompletion completion = request->getCompletion();
    // Cleared before the call and not after it, so that a completion which sets a new callback and
    // sends the same request again keeps that callback. The copies above keep this round's target
    // and closure usable.
    request->clearResponseCallback();
    if (completion) completion(owner, response.get());
}

// Worker thread. Either adds the transfer to `active` or posts a failure, so the request gets its
// answer both ways.
void HttpClient::Core::start(Job job, std::map<CURL*, std::unique_ptr<Transfer>>& active,
                             const std::weak_ptr<Core>& self) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = job.id;
    transfer->maxBodyBytes = job.settings.maxBodyBytes;
    transfer->easy = curl_easy_init();
    CURL* easy = transfer->easy;
    if (easy == nullptr) {
        post(self, job.id, TransferResult{false, 0, {}, "cannot start a transfer"});
        return;
    }
    const HttpSettings& s = job.settings;
    curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // Keeps other schemes libcurl may support, such as file, from being reached through a URL.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // What was asked for over TLS stays over TLS: a redirect may not downgrade it to plain HTTP.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, isHttps(job.url) ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, s.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(s.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(s.totalTimeout.count()));
    // Stops libcurl from using signals for timeouts, which is not workable in a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate names the host being contacted, besides the chain
    // check above.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!s.caBundlePath.empty()) {
        transfer->extraCaPath = s.caBundlePath;
        // The store libcurl may share between transfers must not keep certificates added for one.
        curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, trustExtraCertificates);
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, transfer.get());
    }
    // Stops early when the server announces a size over the limit; `receive` catches bodies whose
    // size is not announced.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Glintmere/1.0");
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        // The handle was not added, so it is freed directly; the Transfer itself goes with the
        // unique_ptr.
        curl_easy_cleanup(easy);
        post(self, job.id, TransferResult{false, 0, {}, "cannot start a transfer"});
        return;
    }
    active.emplace(easy, std::move(transfer));
}

// The worker's loop: take over new jobs, start as many as the limit allows, let libcurl progress,
// post what finished, then sleep until there is activity. `waiting` and `active` belong to this
// thread and need no lock.
void HttpClient::Core::run(std::weak_ptr<Core> self) {
    std::deque<Job> waiting;
    std::map<CURL*, std::unique_ptr<Transfer>> active;
    for (;;) {
        std::size_t maxTransfers;
        {
            // Held only while jobs are moved over, so `send` does not wait for network work.
            std::lock_guard lock(mutex);
            if (stopping) break;
            while (!incoming.empty()) {
                waiting.push_back(std::move(incoming.front()));
                incoming.pop_front();
            }
            // A limit of 0 is read as 1, since otherwise no job would ever start. Lowering the
            // limit does not stop running transfers; it only delays new ones.
            maxTransfers = settings.maxTransfers == 0 ? 1 : settings.maxTransfers;
        }
        while (active.size() < maxTransfers && !waiting.empty()) {
            start(std::move(waiting.front()), active, self);
            waiting.pop_front();
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            const CURLcode code = message->data.result;
            const auto found = active.find(easy);
            if (found == active.end()) continue;
            Transfer& transfer = *found->second;

            TransferResult result;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.responseCode);
            if (code == CURLE_OK) {
                // Redirects are followed, so this is normally the final answer's status: 200
                // succeeds, while 404 fails with "HTTP status 404".
                result.succeeded = result.responseCode < 400;
                if (!result.succeeded) result.error = "HTTP status " + std::to_string(result.responseCode);
            } else if (transfer.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
                // Tested before the general case, which would describe the abort caused by
                // `receive` only as a write error.
                result.error = bodyLimitText(transfer.maxBodyBytes);
            } else {
                result.error = transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(code);
            }
            // Moved for failures too, so an error page or the part received before an abort
            // reaches the completion.
            result.data = std::move(transfer.body);
            const std::uint64_t id = transfer.id;
            // The message becomes invalid once its handle is removed, and erasing the entry
            // destroys the Transfer; code, id, body and error text were all taken out above.
            // libcurl also wants a handle removed before it is cleaned up.
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            active.erase(found);
            post(self, id, std::move(result));
        }
        // Sleeps until a socket is ready, a libcurl timer is due, a second has passed, or
        // curl_multi_wakeup is called by `send` or `stop`.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Shutting down: transfers in flight are abandoned, and nothing is posted for them.
    for (auto& [easy, transfer] : active) {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    }
}

// The lock is released before the join because the worker needs it to see the flag. The multi
// handle is freed only after the join, since the worker uses it to the end. A second call finds
// nothing to join or free, so an explicit shutdown followed by the destructor works.
void HttpClient::Core::stop() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    if (multi) curl_multi_wakeup(multi);
    if (worker.joinable()) worker.join();
    if (multi) curl_multi_cleanup(multi);
    multi = nullptr;
}

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() : core_(std::make_shared<Core>()) {
    core_->owner = this;
    // The shared client shuts down at exit, and its worker may log until it is joined.
    Log::start();
}

HttpClient::~HttpClient() { shutdown(); }

void HttpClient::setConnectTimeout(std::chrono::milliseconds timeout) {
    std::lock_guard lock(core_->mutex);
    core_->settings.connectTimeout = timeout;
}

void HttpClient::setTotalTimeout(std::chrono::milliseconds timeout) {
    std::lock_guard lock(core_->mutex);
    core_->settings.totalTimeout = timeout;
}

void HttpClient::setMaxBodyBytes(std::size_t bytes) {
    std::lock_guard lock(core_->mutex);
    core_->settings.maxBodyBytes = bytes;
}

void HttpClient::setMaxRedirects(long redirects) {
    std::lock_guard lock(core_->mutex);
    core_->settings.maxRedirects = redirects;
}

void HttpClient::setMaxTransfers(std::size_t transfers) {
    std::lock_guard lock(core_->mutex);
    core_->settings.maxTransfers = transfers;
}

void HttpClient::setCaBundlePath(const std::string& path) {
    std::lock_guard lock(core_->mutex);
    core_->settings.caBundlePath = path;
}

HttpSettings HttpClient::settings() const {
    std::lock_guard lock(core_->mutex);
    return core_->settings;
}

std::size_t HttpClient::pendingCount() const { return core_->inFlight.size(); }

// Waits until results are queued for the main thread but runs no completion itself; they run when
// the main queue is next worked through. Main thread only, as it walks sentAt.
void HttpClient::waitForTransfers(std::chrono::milliseconds patience) {
    Core& core = *core_;
    std::unique_lock lock(core.mutex);
    // A result marked after its completion already ran belongs to no transfer in flight any more.
    std::erase_if(core.finished, [&core](std::uint64_t id) { return core.sentAt.count(id) == 0; });
    for (const auto& [id, sent] : core.sentAt) {
        // Each deadline starts at that transfer's own sending, so waits do not add up: with a
        // patience of 5 s, one sent 2 s ago is given at most 3 s more. A deadline already past
        // returns at once.
        core.finishedChanged.wait_until(lock, sent + patience,
                                        [&core, id = id] { return core.finished.count(id) != 0; });
    }
}

// Main thread only. The first call starts the worker, and a dropped request gets a log line but no
// completion.
void HttpClient::send(HttpRequest* request) {
    if (request == nullptr) return;
    Core& core = *core_;
    if (core.shutDown) {
        log("HTTP: the client is shut down; request %s is dropped", request->getTag().c_str());
        return;
    }
    if (core.multi == nullptr) {
        initialiseCurlOnce();
        core.multi = curl_multi_init();
        if (core.multi == nullptr) {
            log("HTTP: cannot start the transfer worker; request %s is dropped", request->getTag().c_str());
            return;
        }
        // The worker gets a plain pointer to run on, valid because the destructor joins it before
        // the Core can go, and a weak one to hand to posted results. An owning pointer would keep
        // the Core alive from its own thread.
        core.worker = std::thread(&Core::run, core_.get(), std::weak_ptr<Core>(core_));
    }
    const std::uint64_t id = core.nextId++;
    // Recorded before the job is visible to the worker. The map's reference keeps the request
    // alive until `deliver` or `shutdown`, even if the caller lets go of it.
    core.inFlight.emplace(id, RefPtr<HttpRequest>(request));
    core.sentAt.emplace(id, std::chrono::steady_clock::now());
    {
        std::lock_guard lock(core.mutex);
        core.incoming.push_back(Job{id, request->getUrl(), core.settings});
    }
    curl_multi_wakeup(core.multi);
}

// Final: the flag is not cleared again, so later sends are dropped.
void HttpClient::shutdown() {
    Core& core = *core_;
    core.shutDown = true;
    core.stop();
    // Released here, on the main thread, together with the targets they hold.
    std::map<std::uint64_t, RefPtr<HttpRequest>> abandoned;
    // Swapped out first, so that destructors run by these releases find an empty map if they reach
    // back to the client.
    abandoned.swap(core.inFlight);
    core.sentAt.clear();
}

}  // namespace engine
