#pragma once
// DesktopTest::LocalService: a devservice held by an end-to-end test: the web API (codes not
// printed; its numbers linked to the chat server's), the chat server (no demo announcements),
// storage and the maps stand-in (its listener made before the server starts, its key kMapsKey), on
// ephemeral ports, in a data folder of its own that it removes at the end. A run that needs more
// of devservice installs it in beforeStart (or, for routes that must come before the web API's, in
// beforeWebApi) and keeps it in held, which goes after the server stopped, before the modules.
#include "DesktopTest/FileWait.h"
#include "DevService/Chat/Module.h"
#include "DevService/Server.h"
#include "DevService/Storage/ChatLogin.h"
#include "DevService/Storage/Module.h"
#include "DevService/WebApi/MapsHost.h"
#include "DevService/WebApi/Module.h"
#include "DevService/WebApi/ChatLinks.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace DesktopTest {

class LocalService {
public:
    // The maps key the stand-in takes: a made-up one, as the program is given it.
    static constexpr const char* kMapsKey = "AIzaTestKey_0123456789abcdefghijklmnopq";

    explicit LocalService(const std::string& prefix, std::function<void(LocalService&)> beforeStart = nullptr,
                          std::function<void(LocalService&)> beforeWebApi = nullptr)
        : m_dir(prefix), serviceDir(m_dir.path)
    {
        DevService::Server::Options o;
        o.dataDir = serviceDir;
        server = std::make_unique<DevService::Server>(o);
        if (beforeWebApi) beforeWebApi(*this);
        DevService::WebApi::Settings api;
        api.printCodes = false;
        webApi = DevService::WebApi::install(*server, api);
        DevService::Chat::Settings chatSettings;
        chatSettings.announceDemo = false;
        chat = DevService::Chat::install(*server, chatSettings);
        storage = DevService::Storage::install(*server);
        DevService::Storage::announceAtChatLogin(*chat, storage);
        DevService::WebApi::linkNumbersToChat(*webApi, chat);
        // Its listener is the server's: it is made before the server starts.
        maps = std::make_unique<DevService::WebApi::MapsHost>(*server, kMapsKey);
        if (beforeStart) beforeStart(*this);
        server->start();
    }
    ~LocalService()
    {
        // The I/O thread ends first: until then a handler (a connection the programs left as they
        // ended, a request still in flight) may run on any module.
        server->stop();
        held.clear();
        maps.reset();
        storage.reset();
        chat.reset();
        webApi.reset();
        server.reset();
    }
    LocalService(const LocalService&) = delete;
    LocalService& operator=(const LocalService&) = delete;

private:
    TestSupport::TempDir m_dir;

public:
    std::string serviceDir;
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> webApi;
    std::shared_ptr<DevService::Chat::Module> chat;
    std::shared_ptr<DevService::Storage::Module> storage;
    std::vector<std::shared_ptr<void>> held;
    std::unique_ptr<DevService::WebApi::MapsHost> maps;
};

} // namespace DesktopTest
