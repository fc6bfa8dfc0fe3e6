#pragma once
// DevService::WebApi::BrokerRoutes: the service's brokers of the outside cloud-file and e-signature
// accounts on the web API. The service keeps each subscription's link; the client asks for the
// linked account, a short-lived access token for the outside API, the address that starts a link
// and the unlink. A link completes when the outside host's authorize page is confirmed with the
// state the address carries. Tokens and states are stored as hashes. Handlers and the checks run
// on the server's I/O thread.
#include "DevService/Http.h"

#include <cstdint>
#include <optional>
#include <string>

namespace DevService::WebApi {

class Module;

class BrokerRoutes {
public:
    enum class Service { cloudFile, sign };
    struct Settings {
        uint32_t tokenTtlSec = 14400; // outside access tokens
        uint32_t stateTtlSec = 600;   // an authorize address
    };

    // authorizeBase: the outside host's base URL that authorize addresses point at.
    BrokerRoutes(Module& module, std::string authorizeBase, Settings settings);
    // Registers the web API routes (before the server starts).
    void install();

    // The subscription whose link an unexpired outside token of service names (I/O thread).
    std::optional<int64_t> accountOf(Service service, const std::string& token);
    // The service of a pending authorize state (I/O thread).
    std::optional<Service> pending(const std::string& state);
    // Links the subscription the unexpired state names; that subscription (I/O thread).
    std::optional<int64_t> completeLink(const std::string& state);
    uint64_t now() const;

private:
    void account(Service s, const HttpRequest& req, HttpResponse& res);
    void token(Service s, const HttpRequest& req, HttpResponse& res);
    void authorize(Service s, const HttpRequest& req, HttpResponse& res);
    void unlink(Service s, const HttpRequest& req, HttpResponse& res);
    std::optional<int64_t> caller(const HttpRequest& req, HttpResponse& res);
    bool linked(Service s, int64_t subscriptionId);

    Module& m_module;
    std::string m_authorizeBase;
    Settings m_settings;
};

} // namespace DevService::WebApi
