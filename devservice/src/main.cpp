// devservice: serves the local stand-in of the service on loopback until interrupted.
#include "DevService/Server.h"
#include "DevService/Chat/Module.h"
#include "DevService/Storage/Module.h"
#include "DevService/WebApi/Module.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

void usage()
{
    std::cerr << "usage: devservice [--data-dir DIR] [--port N]\n";
}

} // namespace

int main(int argc, char** argv)
{
    DevService::Server::Options opt;
    const char* home = std::getenv("HOME");
    opt.dataDir = std::string(home ? home : ".") + "/.tk-devservice";
    opt.port = 8443;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--data-dir" && i + 1 < argc) opt.dataDir = argv[++i];
        else if (a == "--port" && i + 1 < argc) opt.port = static_cast<uint16_t>(std::atoi(argv[++i]));
        else { usage(); return 2; }
    }
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    try {
        DevService::Server server(opt);
        auto webApi = DevService::WebApi::install(server);
        auto chat = DevService::Chat::install(server);
        auto storage = DevService::Storage::install(server);
        server.start();
        std::cout << "devservice: listening on " << server.baseUrl() << "\n"
                  << "devservice: test CA at " << server.certs().caCertPath() << "\n"
                  << std::flush;
        int sig = 0;
        sigwait(&set, &sig);
        server.stop();
    } catch (const std::exception& e) {
        std::cerr << "devservice: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
