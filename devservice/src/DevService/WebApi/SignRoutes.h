#pragma once
// DevService::WebApi::SignRoutes: the outside e-signature API v3 on the outside host: pages of an
// account's signature requests and templates (templates filtered by a title query) and their
// documents, for the account an unexpired broker token names. A newly linked account gets a set of
// requests and templates. Thread: the server's I/O thread.
#include "DevService/Server.h"
#include "DevService/Storage/Reply.h"

#include <cstdint>
#include <string>

namespace DevService::WebApi {

class SignRoutes {
public:
    static constexpr int kSeedRequests = 23;
    static constexpr int kSeedTemplates = 3;

    // webUrl: the signatures web page the requests' details point at.
    SignRoutes(Server& server, std::string webUrl);

    // True for the API paths.
    static bool handles(const std::string& path);
    void answer(int64_t account, const HttpRequest& req, Storage::Reply& res);
    // Gives a linked account its first requests and templates (once).
    void seed(int64_t account);
    // A new signature request of account; its id.
    std::string addRequest(int64_t account, const std::string& title);

private:
    void listRequests(int64_t account, const HttpRequest& req, Storage::Reply& res);
    void listTemplates(int64_t account, const HttpRequest& req, Storage::Reply& res);
    void file(int64_t account, bool isTemplate, const std::string& id, Storage::Reply& res);

    Server& m_server;
    std::string m_webUrl;
};

} // namespace DevService::WebApi
