#pragma once
// The desktop's cross-promotion catalogue server: HTTPS on the loopback interface, serving the files of
// one folder (the demo catalogue the asset generator draws, <build>/promotion-demo/). A catalogue names
// its pictures by full address; in the property lists it serves, "{{PROMOTION_HOST}}" becomes the
// server's own host and port, so one folder serves on any port. Only regular files inside the folder are
// served: no "..", no hidden files, no links.
//
// The game's tests start the same server on a port the system chooses and add routes of their own
// (a stall, a redirect) before `start`.

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace catalogueserver {

inline constexpr const char* kHostPlaceholder = "{{PROMOTION_HOST}}";

struct ServerOptions {
    std::filesystem::path root;
    std::filesystem::path certificate;
    std::filesystem::path privateKey;
    // 0: a port the system chooses.
    int port = 0;
    std::string address = "127.0.0.1";
};

class CatalogueServer final {
public:
    explicit CatalogueServer(ServerOptions options);
    ~CatalogueServer();
    CatalogueServer(const CatalogueServer&) = delete;
    CatalogueServer& operator=(const CatalogueServer&) = delete;

    // False when the certificate or key could not be loaded.
    [[nodiscard]] bool valid() const { return server_->is_valid(); }
    // Routes added here come before the files.
    httplib::Server& routes() { return *server_; }

    // Listens on a thread of its own; false (with the reason in `error`) when it cannot.
    [[nodiscard]] bool start(std::string* error = nullptr);
    void stop();

    [[nodiscard]] int port() const { return port_; }
    // "127.0.0.1:PORT": what PROMOTION_HOST names to reach this server.
    [[nodiscard]] std::string host() const;
    [[nodiscard]] std::string url(const std::string& path) const { return "https://" + host() + path; }
    // The paths of the requests that reached the files, in the order they came, since the start.
    [[nodiscard]] std::vector<std::string> requestedFiles() const;

private:
    void serveFile(const httplib::Request& request, httplib::Response& response);

    ServerOptions options_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> requested_;
};

// The file under `root` that a request path names, or an empty path when it names none that may be
// served.
[[nodiscard]] std::filesystem::path fileForRequest(const std::filesystem::path& root,
                                                   const std::string& path);

}  // namespace catalogueserver
