#pragma once
// For client tests and benchmarks against the local dev service's chat server (targets that link
// devservice_lib): starts a service in a folder with the chat module installed quietly.
#include "DevService/Chat/Module.h"
#include "DevService/Server.h"
#include "SSL/SSLEngine.h"

#include <memory>
#include <string>

namespace TestSupport {

// Fills server and module with the running service; true when the process trusts its CA (the
// client trusts the service's own CA only through that setting).
inline bool startQuietChat(std::unique_ptr<DevService::Server>& server,
                           std::shared_ptr<DevService::Chat::Module>& module, const std::string& folder)
{
    server = std::make_unique<DevService::Server>(DevService::Server::Options{folder});
    DevService::Chat::Settings settings;
    settings.announceDemo = false;
    module = DevService::Chat::install(*server, settings);
    server->start();
    return SSLEngine::instance()->addTrustedCAFile(server->certs().caCertPath());
}

} // namespace TestSupport
