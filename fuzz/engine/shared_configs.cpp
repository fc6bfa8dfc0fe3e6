// Feeds arbitrary reply bodies to the shared-configuration reader and turns what it read into the
// action's task: a body may be refused (Exception) but must never crash, hang or read out of
// bounds.
#include "FuzzLog.h"
#include "TKE/SchemeHandler.h"
#include "TKE/SharedConfig.h"

#include <cstdint>
#include <exception>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const TKE::SharedConfig config =
            TKE::SharedConfig::parse(Utils::StrSlice(text.data(), static_cast<int32_t>(text.size())));
        (void)TKE::SchemeHandler::taskFor(config);
    } catch (const std::exception&) {}
    return 0;
}
