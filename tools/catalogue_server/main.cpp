// glintmere-catalogue-server: the demo cross-promotion catalogue over HTTPS on 127.0.0.1.
//
//   glintmere-catalogue-server [--port N] [--root DIR] [--certificate FILE] [--key FILE]
//
// By default it serves <its folder>/promotion-demo on port 8443 with the certificate the build made in
// <its folder>/promotion-demo-tls (signed by the private CA in ca.pem there, which the launcher trusts
// through HTTP_CA_BUNDLE). --port 0 lets the system choose; the address is printed. It runs until
// SIGINT or SIGTERM.

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "tools/catalogue_server/CatalogueServer.h"

namespace {

namespace fs = std::filesystem;

int usage() {
    std::fprintf(
        stderr,
        "usage: glintmere-catalogue-server [--port N] [--root DIR] [--certificate FILE] [--key FILE]\n");
    return 2;
}

fs::path executableDirectory() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path() : self.parent_path();
}

bool parsePort(const std::string& text, int& port) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    port = std::atoi(text.c_str());
    return port <= 65535;
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> options;
    for (int i = 1; i < argc; i += 2) {
        const std::string name = argv[i];
        if (i + 1 >= argc ||
            (name != "--port" && name != "--root" && name != "--certificate" && name != "--key")) {
            return usage();
        }
        options[name] = argv[i + 1];
    }
    const fs::path here = executableDirectory();
    catalogueserver::ServerOptions server;
    server.root = options.count("--root") ? fs::path(options["--root"]) : here / "promotion-demo";
    server.certificate = options.count("--certificate") ? fs::path(options["--certificate"])
                                                        : here / "promotion-demo-tls/server.pem";
    server.privateKey =
        options.count("--key") ? fs::path(options["--key"]) : here / "promotion-demo-tls/server-key.pem";
    server.port = 8443;
    if (options.count("--port") && !parsePort(options["--port"], server.port)) return usage();
    if (!fs::is_directory(server.root)) {
        std::fprintf(stderr, "glintmere-catalogue-server: no folder %s\n", server.root.c_str());
        return 1;
    }

    // Blocked before the server's threads start, so that they inherit it and only sigwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    catalogueserver::CatalogueServer catalogue(server);
    catalogue.routes().set_logger([](const httplib::Request& request, const httplib::Response& response) {
        std::fprintf(stderr, "%s %s %d\n", request.method.c_str(), request.path.c_str(), response.status);
    });
    std::string error;
    if (!catalogue.start(&error)) {
        std::fprintf(stderr, "glintmere-catalogue-server: %s\n", error.c_str());
        return 1;
    }
    std::printf("serving %s on %s\n", server.root.c_str(),
                catalogue.url("/promotion/cross_promotion_v2.plist").c_str());
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    catalogue.stop();
    return 0;
}
