#pragma once
// DevService::WebApi::OutsideHost: one third-party HTTPS listener on loopback for the outside
// services the client calls itself: the cloud-file API (RPC and content calls) and the e-signature
// API, each for unexpired tokens of the service's brokers only, the maps web services and the
// animated-image search (keys checked), the authorize pages that complete a broker link, shared-link pages and the signatures
// web page. Installs the brokers on the web API module, so create it before the server starts and
// destroy it after the server has stopped, before the module. Handlers run on the server's I/O
// thread; knobs and readers may be called from any thread.
#include "DevService/Server.h"
#include "DevService/Storage/Reply.h"
#include "DevService/WebApi/BrokerRoutes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace DevService::Storage {
class Listener;
}

namespace DevService::WebApi {

class CloudFileRoutes;
class Module;
class SignRoutes;

class OutsideHost {
public:
    struct Settings {
        std::string mapsKey;                        // empty: a random key of this process
        std::string gifKey;                         // empty: the key the program is built with
        size_t pageSize = 25;                       // folder listings and searches
        uint64_t maxBodyBytes = 160u * 1024 * 1024; // uploads past this are refused (413)
        BrokerRoutes::Settings broker;
        uint16_t port = 0; // 0: a free one
    };
    struct Seen {
        std::string method;
        std::string target; // path and query as sent
        std::map<std::string, std::string> headers;
    };

    OutsideHost(Server& server, Module& module, Settings settings);
    ~OutsideHost();
    OutsideHost(const OutsideHost&) = delete;
    OutsideHost& operator=(const OutsideHost&) = delete;

    // "https://127.0.0.1:<port>".
    std::string baseUrl() const;
    // The signatures web page (the details address of requests that name none).
    std::string signWebUrl() const { return baseUrl() + "/signatures"; }
    const std::string& mapsKey() const { return m_settings.mapsKey; }
    BrokerRoutes& brokers() { return *m_brokers; }
    // Failed accepts (for tests).
    uint64_t acceptErrors() const;

    // Knobs.
    std::string addSignatureRequest(int64_t subscriptionId, const std::string& title);
    std::vector<Seen> requests() const;

private:
    void answer(HttpRequest req, Storage::Reply& res);
    void authorizePage(const HttpRequest& req, Storage::Reply& res);
    void staticPage(const HttpRequest& req, Storage::Reply& res);

    Server& m_server;
    Settings m_settings;
    std::unique_ptr<Storage::Listener> m_listener;
    std::unique_ptr<BrokerRoutes> m_brokers;
    std::unique_ptr<CloudFileRoutes> m_files;
    std::unique_ptr<SignRoutes> m_sign;
    std::vector<Seen> m_seen; // I/O thread
};

} // namespace DevService::WebApi
