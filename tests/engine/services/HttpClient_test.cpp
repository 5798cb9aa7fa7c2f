/*
 * Drives the HTTP client over loopback connections to a local test server, through statuses,
 * redirects, limits, timeouts, TLS trust and object lifetimes. A sent request is transferred off
 * the main thread and its completion is put on the main queue, where it runs once a test pumps or
 * drains that queue. CompletionTarget copies what the completion saw into an Outcome, which the
 * test then examines. Server handlers run on threads of their own, so the counters they share with
 * a test are atomic. Lifetime tests drain the autorelease pool by hand to learn who still holds a
 * target.
 */
#include "engine/services/HttpClient.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainQueue.h"
#include "tests/engine/services/ServicesTestSupport.h"
#include "tests/engine/services/TestHttpServer.h"

namespace {

using namespace std::chrono_literals;
using servicestest::pumpUntil;
using servicestest::TestHttpServer;

// What a completion saw, copied out of the response while it was alive.
struct Outcome {
    bool succeeded = false;
    // Stays 0 when no HTTP answer was received, as after a refused connection, a timeout or a
    // failed TLS handshake.
    long code = 0;
    std::string body;
    std::string error;
    std::string tag;
    engine::HttpClient* client = nullptr;
};

// Receives completions and counts its own instances, so that a test can tell whether the client
// still holds a reference to it.
class CompletionTarget final : public engine::Ref {
public:
    // Shared by all instances; HttpClientTest zeroes it before each test, so that counts do not
    // carry over.
    static inline int alive = 0;
    CompletionTarget() { ++alive; }
    ~CompletionTarget() override {
        --alive;
        destroyed = true;
    }
    bool init() { return true; }

    void onCompleted(engine::HttpClient* client, engine::HttpResponse* response) {
        EXPECT_FALSE(destroyed) << "a completion reached a released target";
        Outcome o;
        o.succeeded = response->isSucceed();
        o.code = response->getResponseCode();
        // Copied by range and not as a C string, since a body may hold null bytes.
        o.body.assign(response->getResponseData().begin(), response->getResponseData().end());
        o.error = response->getErrorBuffer();
        o.tag = response->getHttpRequest() ? response->getHttpRequest()->getTag() : "";
        o.client = client;
        outcome = o;
        // Written through a pointer to the test's own variable, which can be read after this
        // target has been destroyed.
        if (sink) *sink = o;
    }

    std::optional<Outcome> outcome;
    // Also told the outcome, for tests in which the target is gone afterwards.
    std::optional<Outcome>* sink = nullptr;
    bool destroyed = false;
};

class HttpClientTest : public servicestest::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        CompletionTarget::alive = 0;
        server.routes().Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            // The length is spelled out because a plain C string would stop at the null byte: 9
            // letters and 3 further bytes make 12.
            res.set_content(std::string("catalogue\0\x01\xff", 12), "application/octet-stream");
        });
        server.routes().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server.routes().Get("/broken",
                            [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        server.routes().Get("/moved",
                            [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
        // Redirects to itself without end, so the number of hits shows how many redirects the
        // client followed.
        server.routes().Get("/loop", [this](const httplib::Request&, httplib::Response& res) {
            ++loopHits;
            res.set_redirect("/loop");
        });
        server.routes().Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        server.routes().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Holds the answer back until the test calls server.release(), so a test that uses
            // this route has to release it.
            server.stall();
            res.set_content("late", "text/plain");
        });
        server.routes().Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'b'), "application/octet-stream");
        });
        server.routes().Get("/exact", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(1000, 'e'), "application/octet-stream");
        });
        server.routes().Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // A chunked answer declares no length, so the client can find out that it is too large
            // only by counting what arrives. Ten pieces of 500 bytes make 5000.
            res.set_chunked_content_provider("application/octet-stream",
                                             [](std::size_t offset, httplib::DataSink& sink) {
                                                 if (offset >= 5000) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 const std::string piece(500, 'c');
                                                 return sink.write(piece.data(), piece.size());
                                             });
        });
        server.routes().Get("/pair", [this](const httplib::Request&, httplib::Response& res) {
            const int now = ++concurrent;
            int seen = peak.load();
            // Raises peak to the highest number of handlers seen at once. A failed exchange
            // reloads seen, so the loop ends when this thread has stored its number or another has
            // stored one at least as high.
            while (now > seen && !peak.compare_exchange_weak(seen, now)) {
            }
            // Waits for a second transfer to be in flight at the same time, for a few seconds at most.
            const auto giveUp = std::chrono::steady_clock::now() + 3s;
            // The first handler waits here for a partner. Peak never falls, so later handlers pass
            // straight through once it has reached 2.
            while (peak.load() < 2 && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(1ms);
            // Stays counted a little longer, so that a client running more transfers than its
            // limit would be caught overlapping and push peak past 2.
            std::this_thread::sleep_for(20ms);
            --concurrent;
            res.set_content("pair", "text/plain");
        });
        // Started after the routes are registered, so that the handler table does not change while
        // server threads read it.
        ASSERT_TRUE(server.start());
    }

    void TearDown() override {
        // Ends the transfers while the server and the base fixture are still up, before either is
        // taken down.
        client.shutdown();
        ServicesTest::TearDown();
    }

    // Sends a GET whose completion lands on a new target, and waits for it.
    std::optional<Outcome> get(const std::string& url, const std::string& tag = "TAG") {
        // Held here so that the outcome can be read after the completion has run, when the client
        // has let go of its own reference.
        engine::RefPtr<CompletionTarget> target(engine::createAutoreleased<CompletionTarget>());
        engine::HttpRequest* request = engine::HttpRequest::create();
        request->setUrl(url);
        request->setTag(tag);
        request->setResponseCallback(target.get(), &CompletionTarget::onCompleted);
        client.send(request);
        // A check that does not end the function, which has to return a value. If no completion
        // comes, the result is nullopt and the caller's ASSERT stops the test.
        EXPECT_TRUE(pumpUntil([&] { return target->outcome.has_value(); }));
        return target->outcome;
    }

    TestHttpServer server;
    engine::HttpClient client;
    std::atomic<int> loopHits{0};
    std::atomic<int> concurrent{0};
    std::atomic<int> peak{0};
};

TEST_F(HttpClientTest, ASuccessfulGetGivesTheStatusTheBodyBytesAndTheRequest) {
    const auto outcome = get(server.url("/ok"), "PROMOTION_GAMES");
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->succeeded);
    EXPECT_EQ(outcome->code, 200);
    EXPECT_EQ(outcome->body, std::string("catalogue\0\x01\xff", 12));
    EXPECT_EQ(outcome->error, "");
    EXPECT_EQ(outcome->tag, "PROMOTION_GAMES");
    EXPECT_EQ(outcome->client, &client);
    // A request counts as pending until its completion has run, so the count is back at 0 here.
    EXPECT_EQ(client.pendingCount(), 0u);
}

// One route and the answer expected from it. The body is the start of what is expected, not
// necessarily the whole.
struct StatusCase {
    const char* name;
    const char* path;
    bool succeeded;
    long code;
    const char* body;
    const char* error;
};

// Parameters print as their case name in test listings.
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

// An error status still delivers the body the server sent with it. For a followed redirect the
// code is that of the final answer, 200, not that of the redirect.
const StatusCase kStatusCases[] = {
    {"NotFound", "/missing", false, 404, "not here", "HTTP status 404"},
    {"ServerError", "/broken", false, 500, "", "HTTP status 500"},
    {"RedirectIsFollowed", "/moved", true, 200, "catalogue", ""},
};

class HttpClientStatus : public HttpClientTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(HttpClientStatus, ReportsTheServersAnswer) {
    const StatusCase& c = GetParam();
    const auto outcome = get(server.url(c.path));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->succeeded, c.succeeded);
    EXPECT_EQ(outcome->code, c.code);
    // Compares just as many bytes as the expected text has: "/moved" ends at the catalogue, whose
    // three bytes after the word are left out. An empty expected text accepts any body.
    EXPECT_EQ(outcome->body.substr(0, std::string(c.body).size()), c.body);
    EXPECT_EQ(outcome->error, c.error);
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpClientStatus, ::testing::ValuesIn(kStatusCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(HttpClientTest, RedirectsAreBounded) {
    client.setMaxRedirects(3);
    const auto outcome = get(server.url("/loop"));
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->succeeded);
    EXPECT_NE(outcome->error, "");
    // The first request and 3 followed redirects make 4 hits; the redirect in the fourth answer is
    // one too many.
    EXPECT_EQ(loopHits.load(), 4);
}

// Addresses come from a downloaded catalogue: only HTTP and HTTPS are fetched, directly or through a
// redirect, never a local file.
TEST_F(HttpClientTest, OnlyHttpAndHttpsAreFetched) {
    for (const std::string& url : {std::string("file:///etc/passwd"), server.url("/to-file")}) {
        const auto outcome = get(url);
        // A refused address still gets its completion, so callers need no separate path for it.
        ASSERT_TRUE(outcome) << url;
        EXPECT_FALSE(outcome->succeeded) << url;
        EXPECT_EQ(outcome->body, "") << url;
        EXPECT_NE(outcome->error, "") << url;
    }
}

TEST_F(HttpClientTest, ARefusedConnectionFailsWithAnErrorText) {
    // A socket bound but not listening: connections to its port are refused, and no other test can
    // take the port meanwhile.
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port is left at 0, so the system picks a free one; getsockname below reads back which.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length), 0);

    // The socket is closed only after the request is over, since it is what keeps the port taken.
    const auto outcome = get("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/ok");
    ::close(sock);
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->succeeded);
    EXPECT_EQ(outcome->code, 0);
    EXPECT_NE(outcome->error, "");
}

TEST_F(HttpClientTest, AServerSlowerThanTheTotalTimeoutFails) {
    client.setTotalTimeout(300ms);
    const auto outcome = get(server.url("/slow"));
    // Comes before the assertions, because a failing ASSERT leaves the test at once and the
    // handler would still be held.
    server.release();
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->succeeded);
    EXPECT_EQ(outcome->code, 0);
    // Only this part of the text is compared; the rest of the message is left open.
    EXPECT_NE(outcome->error.find("timed out"), std::string::npos) << outcome->error;
    EXPECT_EQ(outcome->body, "");
}

// Scripts step frames far faster than the wall clock: waiting for the transfers in flight makes a
// download complete in the same frame on every run, and a server that keeps silent is waited for only
// as long as the patience given.
TEST_F(HttpClientTest, WaitingForTransfersLeavesOnlyTheCompletionsToRun) {
    engine::RefPtr<CompletionTarget> answered(engine::createAutoreleased<CompletionTarget>());
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(server.url("/ok"));
    request->setResponseCallback(answered.get(), &CompletionTarget::onCompleted);
    client.send(request);
    // The 60 seconds are an upper bound: the wait ends as soon as the transfer does. The
    // completion is then already queued, so a single drain is enough to run it.
    client.waitForTransfers(60s);
    EXPECT_FALSE(answered->outcome) << "completions run on the main thread, not inside the wait";
    engine::MainQueue::drain();
    ASSERT_TRUE(answered->outcome);
    EXPECT_TRUE(answered->outcome->succeeded);

    engine::RefPtr<CompletionTarget> stalled(engine::createAutoreleased<CompletionTarget>());
    request = engine::HttpRequest::create();
    request->setUrl(server.url("/slow"));
    request->setResponseCallback(stalled.get(), &CompletionTarget::onCompleted);
    client.send(request);
    // Waiting twice shows that a wait that has run out leaves the client usable and the transfer
    // as it was.
    client.waitForTransfers(50ms);
    client.waitForTransfers(50ms);
    engine::MainQueue::drain();
    EXPECT_FALSE(stalled->outcome) << "the silent server was given up on, not answered";
    // Giving up the wait does not cancel the request: it stays pending and completes normally once
    // the server answers.
    EXPECT_EQ(client.pendingCount(), 1u);
    server.release();
    EXPECT_TRUE(pumpUntil([&] { return stalled->outcome.has_value(); }));
}

struct LimitCase {
    const char* name;
    const char* path;
    bool succeeded;
};

// Parameters print as their case name in test listings.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

// With a limit of 1000 bytes, "/big" declares its 5000 in advance and "/big-chunked" shows its
// size only as it arrives. "/exact" sends just 1000, which is still allowed.
const LimitCase kLimitCases[] = {
    {"DeclaredLength", "/big", false},
    {"Chunked", "/big-chunked", false},
    {"ExactlyAtTheLimit", "/exact", true},
};

class HttpClientBodyLimit : public HttpClientTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(HttpClientBodyLimit, ABodyOverTheLimitFails) {
    client.setMaxBodyBytes(1000);
    const auto outcome = get(server.url(GetParam().path));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->succeeded, GetParam().succeeded);
    if (GetParam().succeeded) {
        EXPECT_EQ(outcome->body.size(), 1000u);
    } else {
        // The text is the same whether the length was declared or counted, and it names the limit,
        // not the size of the body.
        EXPECT_EQ(outcome->error, "response body larger than 1000 bytes");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpClientBodyLimit, ::testing::ValuesIn(kLimitCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(HttpClientTest, TheDefaultsAreTheDocumentedOnes) {
    // The settings are copied into s, so they outlive the temporary client they come from.
    const engine::HttpSettings s = engine::HttpClient().settings();
    EXPECT_EQ(s.connectTimeout, 10s);
    EXPECT_EQ(s.totalTimeout, 60s);
    // 8 * 1024 * 1024 is 8388608 bytes.
    EXPECT_EQ(s.maxBodyBytes, 8u * 1024 * 1024);
    EXPECT_GT(s.maxRedirects, 0);
    EXPECT_GT(s.maxTransfers, 1u);
    EXPECT_EQ(s.caBundlePath, "");
}

TEST_F(HttpClientTest, TheTargetIsKeptAliveUntilItsCompletionHasRun) {
    std::optional<Outcome> outcome;
    // A plain pointer on purpose: a RefPtr here would keep the target alive and hide whether the
    // client does.
    CompletionTarget* target = engine::createAutoreleased<CompletionTarget>();
    target->sink = &outcome;
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(server.url("/ok"));
    request->setResponseCallback(target, &CompletionTarget::onCompleted);
    client.send(request);
    // Nothing else holds the target or the request once the frame's pool is drained.
    engine::AutoreleasePool::shared().drain();
    // After the drain the one reference left comes from the request in flight. Without it the
    // target would be gone before the answer arrived.
    ASSERT_EQ(CompletionTarget::alive, 1);
    EXPECT_EQ(client.pendingCount(), 1u);

    // Watches the local outcome and not the target, which may be destroyed as soon as its
    // completion has run.
    ASSERT_TRUE(pumpUntil([&] { return outcome.has_value(); }));
    EXPECT_TRUE(outcome->succeeded);
    // Drained again before counting, so that a reference left in the pool cannot be mistaken for
    // one the client failed to give up.
    engine::AutoreleasePool::shared().drain();
    EXPECT_EQ(CompletionTarget::alive, 0) << "the target is released once its completion has run";
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpClientTest, ACompletionMaySendTheNextRequest) {
    engine::RefPtr<CompletionTarget> second(engine::createAutoreleased<CompletionTarget>());
    std::optional<Outcome> first;
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(server.url("/ok"));
    // With no target to keep alive, the callback is a lambda that refers to locals of the test.
    // They have to outlive the completion, so the test pumps until the second one is done.
    request->setResponseCallback(nullptr, [&](engine::HttpClient* c, engine::HttpResponse* response) {
        first = Outcome{response->isSucceed(), response->getResponseCode(), "", "", "", c};
        engine::HttpRequest* next = engine::HttpRequest::create();
        next->setUrl(server.url("/moved"));
        next->setTag("ICON ADS");
        next->setResponseCallback(second.get(), &CompletionTarget::onCompleted);
        // Sends from inside a running completion, so the client must be able to take new requests
        // while it is still delivering one.
        c->send(next);
    });
    client.send(request);
    ASSERT_TRUE(pumpUntil([&] { return second->outcome.has_value(); }));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->succeeded);
    EXPECT_TRUE(second->outcome->succeeded);
    EXPECT_EQ(second->outcome->tag, "ICON ADS");
}

TEST_F(HttpClientTest, TransfersRunSeveralAtOnceUpToTheLimit) {
    client.setMaxTransfers(2);
    std::vector<engine::RefPtr<CompletionTarget>> targets;
    for (int i = 0; i < 6; ++i) {
        // The vector keeps every target alive until all outcomes have been read.
        targets.emplace_back(engine::createAutoreleased<CompletionTarget>());
        engine::HttpRequest* request = engine::HttpRequest::create();
        request->setUrl(server.url("/pair"));
        request->setResponseCallback(targets.back().get(), &CompletionTarget::onCompleted);
        client.send(request);
    }
    ASSERT_TRUE(pumpUntil([&] {
        for (const auto& t : targets) {
            if (!t->outcome) return false;
        }
        return true;
    }));
    for (const auto& t : targets) EXPECT_TRUE(t->outcome->succeeded);
    // Exactly 2: a peak of 1 would mean that transfers ran one after another, 3 or more that the
    // limit was not kept.
    EXPECT_EQ(peak.load(), 2);
}

TEST_F(HttpClientTest, ShutdownWithATransferInFlightReleasesItWithoutItsCompletion) {
    CompletionTarget* target = engine::createAutoreleased<CompletionTarget>();
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(server.url("/slow"));
    request->setResponseCallback(target, &CompletionTarget::onCompleted);
    client.send(request);
    engine::AutoreleasePool::shared().drain();
    // Waits until the handler is really held, so that shutdown meets a transfer under way and not
    // one still queued.
    ASSERT_TRUE(pumpUntil([&] { return server.stalledCount() == 1; }));

    // Has to return while the server is still silent, since the handler is released only
    // afterwards.
    client.shutdown();
    EXPECT_EQ(CompletionTarget::alive, 0) << "the abandoned request gave up its target";
    EXPECT_EQ(client.pendingCount(), 0u);
    server.release();
    // A completion that was wrongly posted would run here, on a target that no longer exists.
    engine::MainQueue::drain();

    // Emptied so that the count below covers only the request sent after shutdown.
    engine::Log::clearRecent();
    engine::HttpRequest* late = engine::HttpRequest::create();
    late->setUrl(server.url("/ok"));
    late->setTag("LATE");
    // After shutdown a request is not queued: it is dropped with one log line that carries its
    // tag.
    client.send(late);
    EXPECT_EQ(client.pendingCount(), 0u);
    EXPECT_EQ(servicestest::logLinesContaining("LATE").size(), 1u);
}

// The completion is already on the main queue when its client is destroyed. Whatever is queued
// must notice that the client is gone and do nothing.
TEST_F(HttpClientTest, ACompletionPostedBeforeTheClientWentAwayIsDropped) {
    bool ran = false;
    {
        engine::HttpClient shortLived;
        engine::HttpRequest* request = engine::HttpRequest::create();
        request->setUrl(server.url("/ok"));
        request->setResponseCallback(nullptr,
                                     [&](engine::HttpClient*, engine::HttpResponse*) { ran = true; });
        shortLived.send(request);
        // Wait for the worker to hand the completion to the main thread, without running it.
        const auto giveUp = std::chrono::steady_clock::now() + 30s;
        // Only looks at the queue. Pumping it would run the completion while the client still
        // exists, which is not the case wanted here.
        while (engine::MainQueue::empty() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(1ms);
        ASSERT_FALSE(engine::MainQueue::empty());
    }
    engine::MainQueue::drain();
    EXPECT_FALSE(ran);
}

// Certificates made for each test with the openssl command.
class HttpClientTls : public servicestest::ServicesTest {
protected:
    // Makes a self-signed certificate and its key as name.pem and name.key. Being its own issuer,
    // the .pem file can also be given to a client as the CA bundle. The subjectAltName decides
    // which host it is valid for. Gives false if the openssl command is absent or fails; its
    // output is discarded.
    bool makeCertificate(const std::string& name, const std::string& subjectAltName) {
        const std::string command =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
            " -subj /CN=glintmere-test -addext subjectAltName=" +
            subjectAltName + " -keyout '" + directory.file(name + ".key") + "' -out '" +
            directory.file(name + ".pem") + "' >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }

    std::optional<Outcome> get(engine::HttpClient& c, const std::string& url) {
        engine::RefPtr<CompletionTarget> target(engine::createAutoreleased<CompletionTarget>());
        engine::HttpRequest* request = engine::HttpRequest::create();
        request->setUrl(url);
        request->setResponseCallback(target.get(), &CompletionTarget::onCompleted);
        c.send(request);
        EXPECT_TRUE(pumpUntil([&] { return target->outcome.has_value(); }));
        // Shuts the client down before returning, so a client serves for one call only: a second
        // request on it would be dropped. Tests that ask twice make a new client each time.
        c.shutdown();
        return target->outcome;
    }

    // Serves "/ok" over TLS with the certificate made under this name, which has to exist already.
    // Gives null if it cannot be loaded or the server does not start, so callers assert on the
    // result.
    std::unique_ptr<TestHttpServer> startServer(const std::string& name) {
        auto server =
            std::make_unique<TestHttpServer>(directory.file(name + ".pem"), directory.file(name + ".key"));
        if (!server->valid()) return nullptr;
        server->routes().Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("secure", "text/plain");
        });
        if (!server->start()) return nullptr;
        return server;
    }

    servicestest::TemporaryDirectory directory;
};

// The client gets no CA bundle here, so nothing vouches for the certificate.
TEST_F(HttpClientTls, ASelfSignedCertificateIsRefusedByTheSystemStore) {
    ASSERT_TRUE(makeCertificate("self", "IP:127.0.0.1"));
    auto server = startServer("self");
    ASSERT_TRUE(server);
    engine::HttpClient c;
    const auto outcome = get(c, server->url("/ok"));
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->succeeded);
    // The handshake fails before any HTTP is exchanged, hence no status.
    EXPECT_EQ(outcome->code, 0);
    EXPECT_NE(outcome->error, "");
    EXPECT_EQ(outcome->body, "");
}

TEST_F(HttpClientTls, TheSameServerIsAcceptedThroughATestCaBundle) {
    ASSERT_TRUE(makeCertificate("self", "IP:127.0.0.1"));
    auto server = startServer("self");
    ASSERT_TRUE(server);
    engine::HttpClient c;
    // The one difference from the test before: the server's own certificate is named as trusted.
    // Its subjectAltName matches the loopback address, so the host check passes as well.
    c.setCaBundlePath(directory.file("self.pem"));
    const auto outcome = get(c, server->url("/ok"));
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->succeeded) << outcome->error;
    EXPECT_EQ(outcome->body, "secure");
}

// The bundle is added to what is trusted, certificate by certificate: a bundle of two trusts both
// servers, and a bundle that gives no certificate leaves the system store alone trusted, with a line.
TEST_F(HttpClientTls, EveryCertificateOfTheBundleIsTrustedBesideTheSystemStore) {
    ASSERT_TRUE(makeCertificate("first", "IP:127.0.0.1"));
    ASSERT_TRUE(makeCertificate("second", "IP:127.0.0.1"));
    // A PEM bundle is simply the certificates one after another, so joining the two texts is
    // enough.
    servicestest::writeText(directory.file("both.pem"),
                            servicestest::readText(directory.file("first.pem")) +
                                servicestest::readText(directory.file("second.pem")));
    auto first = startServer("first");
    auto second = startServer("second");
    ASSERT_TRUE(first && second);
    // Asking both servers shows that reading does not stop at the first certificate of the bundle.
    for (const auto* server : {first.get(), second.get()}) {
        engine::HttpClient c;
        c.setCaBundlePath(directory.file("both.pem"));
        const auto outcome = get(c, server->url("/ok"));
        ASSERT_TRUE(outcome);
        EXPECT_TRUE(outcome->succeeded) << outcome->error;
    }

    servicestest::writeText(directory.file("empty.pem"), "no certificate here\n");
    // Two ways to give no certificate: a file without one, and a file that does not exist.
    for (const std::string& bundle : {directory.file("empty.pem"), directory.file("missing.pem")}) {
        engine::Log::clearRecent();
        engine::HttpClient c;
        c.setCaBundlePath(bundle);
        // The server's certificate is self-signed and not in the system store, so without a usable
        // bundle the request must fail. An unreadable bundle does not turn checking off.
        const auto outcome = get(c, first->url("/ok"));
        ASSERT_TRUE(outcome);
        EXPECT_FALSE(outcome->succeeded) << bundle;
        EXPECT_EQ(
            servicestest::logLinesContaining("no certificate could be read from the CA bundle " + bundle)
                .size(),
            1u);
    }
}

// The reproduction: a redirect from https to http was followed, handing the request to anyone on the
// way. A redirect that stays on https is still followed.
TEST_F(HttpClientTls, ARedirectFromHttpsGoesOnlyToHttps) {
    ASSERT_TRUE(makeCertificate("self", "IP:127.0.0.1"));
    TestHttpServer plain;
    std::atomic<int> plainHits{0};
    // Counts its requests, because an empty body on the client's side would not show whether the
    // plain server had been contacted.
    plain.routes().Get("/ok", [&plainHits](const httplib::Request&, httplib::Response& res) {
        ++plainHits;
        res.set_content("in the clear", "text/plain");
    });
    ASSERT_TRUE(plain.start());
    TestHttpServer secure(directory.file("self.pem"), directory.file("self.key"));
    ASSERT_TRUE(secure.valid());
    const std::string downgrade = plain.url("/ok");
    // Takes its own copy of the address, as the handler runs later on a server thread.
    secure.routes().Get("/downgrade", [downgrade](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(downgrade);
    });
    secure.routes().Get("/moved",
                        [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
    secure.routes().Get("/ok", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("secure", "text/plain");
    });
    ASSERT_TRUE(secure.start());

    {
        engine::HttpClient c;
        c.setCaBundlePath(directory.file("self.pem"));
        const auto outcome = get(c, secure.url("/downgrade"));
        ASSERT_TRUE(outcome);
        EXPECT_FALSE(outcome->succeeded);
        EXPECT_NE(outcome->error, "");
        EXPECT_EQ(outcome->body, "");
        EXPECT_EQ(plainHits.load(), 0) << "the plain server was never asked";
    }
    engine::HttpClient c;
    c.setCaBundlePath(directory.file("self.pem"));
    // This redirect is relative, so it stays on the secure server and keeps its scheme. It shows
    // that redirects from https are not refused as a whole.
    const auto outcome = get(c, secure.url("/moved"));
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->succeeded) << outcome->error;
    EXPECT_EQ(outcome->body, "secure");
}

TEST_F(HttpClientTls, AServerOfferingNothingNewerThanTls11IsRefused) {
    ASSERT_TRUE(makeCertificate("old", "IP:127.0.0.1"));
    const std::string certificate = directory.file("old.pem");
    const std::string key = directory.file("old.key");
    TestHttpServer server([&](SSL_CTX& context) {
        // At higher security levels OpenSSL itself turns down TLS 1.0 and 1.1. Level 0 lets the
        // server offer them, so that the refusal comes from the client.
        SSL_CTX_set_security_level(&context, 0);
        // Each of these calls gives 1 on success. The chain stops at the first that does not, and
        // the setup then reports failure.
        return SSL_CTX_use_certificate_chain_file(&context, certificate.c_str()) == 1 &&
               SSL_CTX_use_PrivateKey_file(&context, key.c_str(), SSL_FILETYPE_PEM) == 1 &&
               SSL_CTX_set_min_proto_version(&context, TLS1_VERSION) == 1 &&
               SSL_CTX_set_max_proto_version(&context, TLS1_1_VERSION) == 1;
    });
    ASSERT_TRUE(server.valid());
    server.routes().Get(
        "/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("old", "text/plain"); });
    ASSERT_TRUE(server.start());
    engine::HttpClient c;
    // The certificate is trusted and fits the host, which leaves the protocol version as the one
    // reason to refuse.
    c.setCaBundlePath(certificate);
    const auto outcome = get(c, server.url("/ok"));
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->succeeded);
    EXPECT_NE(outcome->error, "");
    EXPECT_EQ(outcome->body, "");
}

TEST_F(HttpClientTls, ATrustedCertificateForAnotherHostIsRefused) {
    // The name in the certificate is not the loopback address the client connects to.
    ASSERT_TRUE(makeCertificate("other", "DNS:elsewhere.invalid"));
    auto server = startServer("other");
    ASSERT_TRUE(server);
    engine::HttpClient c;
    // Trusted through the bundle, so the failure comes from the host check alone: a trusted
    // certificate is not enough if it belongs to another name.
    c.setCaBundlePath(directory.file("other.pem"));
    const auto outcome = get(c, server->url("/ok"));
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->succeeded);
    EXPECT_NE(outcome->error, "");
}

}  // namespace
