/*
 * Serves the files of one folder over HTTPS, answering each request on the server's threads while
 * the owner's thread goes on. The constructor loads the certificate and key, `start` adds the file
 * handler, binds the port and then launches the listening thread, and `stop` ends and joins it. A
 * request path is turned into a file name segment by segment, and whatever fails a check gets a
 * 404. The list of requested paths is shared between threads and guarded by the mutex.
 */
#include "tools/catalogue_server/CatalogueServer.h"

#include <openssl/ssl.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace catalogueserver {
namespace {

namespace fs = std::filesystem;

// Far beyond any picture of a catalogue; a larger file is refused rather than read.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} << 20;

// The match is case-sensitive: "a.PNG" goes out as application/octet-stream.
std::string contentType(const fs::path& file) {
    const std::string extension = file.extension().string();
    if (extension == ".plist") return "application/xml";
    if (extension == ".png") return "image/png";
    if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
    return "application/octet-stream";
}

// Refusing a leading dot covers ".", ".." and hidden names at once. An empty segment fails too, so
// "/" and "/a/" name no file.
bool isServableSegment(const std::string& segment) {
    if (segment.empty() || segment.front() == '.') return false;
    for (char c : segment) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
        // names would be refused.
        if (c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

// The search resumes after the inserted text, so a `to` that contains `from` cannot loop. `from`
// must not be empty.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

fs::path fileForRequest(const fs::path& root, const std::string& path) {
    if (path.empty() || path.front() != '/') return {};
    fs::path file = root;
    std::size_t start = 1;
    // For "/a/b.png" the segments are "a" (start 1, end 2) and "b.png" (start 3, end 8); start
    // then becomes 9, past the size of 8, and the loop ends.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string segment = path.substr(start, end - start);
        if (!isServableSegment(segment)) return {};
        file /= segment;
        // A link could lead anywhere.
        std::error_code error;
        if (fs::is_symlink(fs::symlink_status(file, error))) return {};
        start = end + 1;
    }
    std::error_code error;
    // A missing name passes the link check above and is refused here, as is a directory.
    if (!fs::is_regular_file(fs::symlink_status(file, error))) return {};
    return file;
}

CatalogueServer::CatalogueServer(ServerOptions options) : options_(std::move(options)) {
    const std::string certificate = options_.certificate.string();
    const std::string key = options_.privateKey.string();
    // A false result from this callback leaves the server invalid, which `start` reports through
    // `valid()`. The key check comes last because it compares the key with the certificate already
    // loaded.
    server_ = std::make_unique<httplib::SSLServer>([certificate, key](SSL_CTX& context) {
        return SSL_CTX_set_min_proto_version(&context, TLS1_2_VERSION) == 1 &&
               SSL_CTX_use_certificate_chain_file(&context, certificate.c_str()) == 1 &&
               SSL_CTX_use_PrivateKey_file(&context, key.c_str(), SSL_FILETYPE_PEM) == 1 &&
               SSL_CTX_check_private_key(&context) == 1;
    });
}

CatalogueServer::~CatalogueServer() { stop(); }

bool CatalogueServer::start(std::string* error) {
    auto fail = [error](const std::string& reason) {
        if (error != nullptr) *error = reason;
        return false;
    };
    if (!valid()) return fail("the certificate or its key could not be loaded");
    // Headers and body go out as separate writes; without this each small answer waits for a delayed
    // acknowledgement.
    server_->set_tcp_nodelay(true);
    // httplib tries handlers in the order they were added, so this catch-all is registered here,
    // not in the constructor, to leave earlier routes first.
    server_->Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
        serveFile(request, response);
    });
    if (options_.port == 0) {
        port_ = server_->bind_to_any_port(options_.address);
        if (port_ <= 0) return fail("cannot listen on " + options_.address);
    } else {
        if (!server_->bind_to_port(options_.address, options_.port)) {
            return fail("cannot listen on " + options_.address + ":" + std::to_string(options_.port));
        }
        port_ = options_.port;
    }
    // `port_` is set before this thread exists, so handlers can read it through `host()` without a
    // lock.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!server_->is_running()) {
        if (std::chrono::steady_clock::now() > giveUp) return fail("the server did not start");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void CatalogueServer::stop() {
    // Makes a second call, or one without a started thread, do nothing; the destructor relies on
    // this.
    if (!thread_.joinable()) return;
    server_->stop();
    thread_.join();
}

std::string CatalogueServer::host() const { return options_.address + ":" + std::to_string(port_); }

std::vector<std::string> CatalogueServer::requestedFiles() const {
    std::lock_guard lock(mutex_);
    return requested_;
}

void CatalogueServer::serveFile(const httplib::Request& request, httplib::Response& response) {
    {
        // Recorded before the lookup, so paths answered with 404 are listed too. The lock is
        // released before any file is read.
        std::lock_guard lock(mutex_);
        requested_.push_back(request.path);
    }
    const fs::path file = fileForRequest(options_.root, request.path);
    std::error_code error;
    const std::uintmax_t size = file.empty() ? 0 : fs::file_size(file, error);
    if (file.empty() || error || size > kMaxFileBytes) {
        response.status = 404;
        response.set_content("not found\n", "text/plain");
        return;
    }
    std::ifstream in(file, std::ios::binary);
    std::string body{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that cannot be opened sets failbit without eofbit and ends here.
    if (!in.good() && !in.eof()) {
        response.status = 500;
        response.set_content("cannot read the file\n", "text/plain");
        return;
    }
    if (file.extension() == ".plist") replaceAll(body, kHostPlaceholder, host());
    response.set_content(body, contentType(file).c_str());
}

}  // namespace catalogueserver
