#pragma once
// Auth::BearerHTTP: a loader plug-in that adds "Authorization: Bearer <token>" to every request
// of its loader. A token holding CR, LF or a zero byte is not sent (it would split the head).
// Never logs the token. Thread: its loader's event loop.
#include "ASIO/HTTPLoader.h"

#include <string>

namespace Auth {

class BearerHTTP : public ASIO::HTTPLoader::Plugin {
public:
    explicit BearerHTTP(std::string token);
    ~BearerHTTP() override;

    // Appends the header line; false, so the loader goes on with the rest of the head.
    bool addHeaders(std::string& out) override;

    std::string token;
};

} // namespace Auth
