// Feeds arbitrary bodies to the reader of the update check's answer: it may refuse a body
// (Exception) but must never crash, hang or read out of bounds, and what it accepts is either no
// update at all or a complete one with a bare installer name and a lower-case SHA-256.
#include "FuzzLog.h"
#include "TKE/UpdateService.h"

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const TKE::UpdateService::CheckAnswer a =
            TKE::UpdateService::readCheckAnswer(Utils::StrSlice(text.data(), static_cast<int32_t>(text.size())));
        if (a.version.empty()) {
            if (!a.installer.empty() || !a.link.empty() || !a.sha256.empty()) std::abort();
        } else {
            if (a.link.empty() || !TKE::UpdateService::isBareFileName(a.installer) || a.sha256.size() != 64)
                std::abort();
            for (char c : a.sha256)
                if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) std::abort();
        }
    } catch (const std::exception&) {}
    return 0;
}
