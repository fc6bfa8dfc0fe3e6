#pragma once
// For client tests and benchmarks against the local dev service's chat server (targets that link
// devservice_lib): starts a service in a folder with the chat module installed quietly, and
// optionally the web API beside it (one account store: its sessions' chat tokens log in) and the
// file storage (announced at every login with the user's container and a new Bearer). The chat
// module's areas carry the knobs: roster(), resolver(), presence(), events(), subChannels(),
// profiles(), pushes() (delivery status, chat info, guests, closing a chat), conferences(),
// contacts(), callHistory(), phoneCalls(), serviceApi(), meetings(), numbers().
#include "DevService/Chat/CallHistory.h"
#include "DevService/Chat/Conferences.h"
#include "DevService/Chat/Contacts.h"
#include "DevService/Chat/Events.h"
#include "DevService/Chat/Meetings.h"
#include "DevService/Chat/Numbers.h"
#include "DevService/Chat/PhoneCalls.h"
#include "DevService/Chat/Module.h"
#include "DevService/Chat/Presence.h"
#include "DevService/Chat/Profiles.h"
#include "DevService/Chat/Pushes.h"
#include "DevService/Chat/Resolve.h"
#include "DevService/Chat/Roster.h"
#include "DevService/Chat/ServiceApi.h"
#include "DevService/Chat/SubChannels.h"
#include "DevService/Server.h"
#include "DevService/Storage/ChatLogin.h"
#include "DevService/Storage/Module.h"
#include "DevService/WebApi/Module.h"
#include "SSL/SSLEngine.h"

#include <memory>
#include <string>

namespace TestSupport {

// Fills server and module with the running service; true when the process trusts its CA (the
// client trusts the service's own CA only through that setting). With api given, the web API is
// installed too; with storage, the file storage (drop it after the server has stopped).
inline bool startQuietChat(std::unique_ptr<DevService::Server>& server,
                           std::shared_ptr<DevService::Chat::Module>& module, const std::string& folder,
                           std::shared_ptr<DevService::WebApi::Module>* api = nullptr,
                           std::shared_ptr<DevService::Storage::Module>* storage = nullptr)
{
    server = std::make_unique<DevService::Server>(DevService::Server::Options{folder});
    if (api) {
        DevService::WebApi::Settings web;
        web.printCodes = false;
        *api = DevService::WebApi::install(*server, web);
    }
    DevService::Chat::Settings settings;
    settings.announceDemo = false;
    module = DevService::Chat::install(*server, settings);
    if (storage) {
        *storage = DevService::Storage::install(*server);
        DevService::Storage::announceAtChatLogin(*module, *storage);
    }
    server->start();
    return SSLEngine::instance()->addTrustedCAFile(server->certs().caCertPath());
}

} // namespace TestSupport
