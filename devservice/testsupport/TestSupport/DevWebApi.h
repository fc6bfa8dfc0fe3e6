#pragma once
// For client tests against the local dev service (targets that link devservice_lib): starts a
// service in a folder with its web API installed quietly (no printed codes, no download host).
#include "DevService/Server.h"
#include "DevService/WebApi/Module.h"
#include "SSL/SSLEngine.h"

#include <memory>
#include <string>

namespace TestSupport {

// Fills server and module with the running service; true when the process trusts its CA.
inline bool startQuietWebApi(std::unique_ptr<DevService::Server>& server,
                             std::shared_ptr<DevService::WebApi::Module>& module, const std::string& folder)
{
    server = std::make_unique<DevService::Server>(DevService::Server::Options{folder});
    DevService::WebApi::Settings settings;
    settings.printCodes = false;
    settings.downloadHost = false;
    module = DevService::WebApi::install(*server, settings);
    server->start();
    return SSLEngine::instance()->addTrustedCAFile(server->certs().caCertPath());
}

} // namespace TestSupport
