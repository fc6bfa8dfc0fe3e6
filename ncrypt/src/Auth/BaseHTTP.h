#pragma once
// Auth::BaseHTTP: a loader plug-in that adds "Authorization: Basic <base64 of user:password>"
// to every request of its loader. Never logs the credentials. Thread: its loader's event loop.
#include "ASIO/HTTPLoader.h"

#include <string>

namespace Auth {

class BaseHTTP : public ASIO::HTTPLoader::Plugin {
public:
    BaseHTTP(std::string user, std::string password);
    ~BaseHTTP() override;

    // Appends the header line; false, so the loader goes on with the rest of the head.
    bool addHeaders(std::string& out) override;

    std::string user;
    std::string password;
};

} // namespace Auth
