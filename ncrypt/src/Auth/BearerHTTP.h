#pragma once
// Auth::BearerHTTP: a loader plug-in that adds "Authorization: Bearer <token>" to every request
// of its loader. A token that cannot stand in a header (CR, LF, a zero byte or another control
// character) is never sent: the load fails before its head goes out. Never logs the token.
// Thread: its loader's event loop.
#include "ASIO/HTTPLoader.h"

#include <string>

namespace Auth {

class BearerHTTP : public ASIO::HTTPLoader::Plugin {
public:
    explicit BearerHTTP(std::string token);
    ~BearerHTTP() override;

    // Appends the header line (nothing for a refused token); false, so the loader goes on with
    // the rest of the head.
    bool addHeaders(std::string& out) override;
    // A refused token fails the load (true: nothing is sent); otherwise false.
    bool sendRequest(ASIO::HTTPLoader* loader, ASIO::IOStream* stream) override;

    std::string token;

private:
    std::string fieldValue() const;
};

} // namespace Auth
