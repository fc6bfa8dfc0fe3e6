// Feeds arbitrary link texts to the scheme handler's reader and to the URL built from a
// configuration id: a text may ask for nothing, but must never crash, hang or read out of bounds,
// and a configuration URL always keeps the id inside its one path segment.
#include "FuzzLog.h"
#include "TKE/SchemeHandler.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    TKE::SchemeHandler::Link link = TKE::SchemeHandler::parseLink(text);
    if (link.kind == TKE::SchemeHandler::Link::Config) {
        const std::string url = TKE::SchemeHandler::configURL(link.value);
        const std::string_view base = "/api/v4/shared_configs/";
        const size_t at = url.find(base);
        if (!url.empty() &&
            (at == std::string::npos || url.find_first_of("/?#", at + base.size()) != std::string::npos))
            std::abort();
    }
    return 0;
}
