#pragma once
// DevService::WebApi::BrowserPages: the pages the client opens in the person's browser on the
// service's own address: adding a payment card ("/card"), paying a top-up ("/pay?amount=") and an
// identity check ("/identity/check/<session>"). This local service takes no card and checks no
// document: each page says so and what to do instead. Plain functions; any thread.
#include "DevService/Http.h"

#include <string>

namespace DevService {
class Server;
}

namespace DevService::WebApi {

class BrowserPages {
public:
    static void install(Server& server);
    // The HTML of the page at path (amount: the top-up's); empty for a path that is none of them.
    static std::string page(const std::string& path, const std::string& amount);
};

} // namespace DevService::WebApi
