// Arbitrary app meta and meta texts through the readers and the "urls" edits: none may throw.
// The input is split at its first NUL into the message's app meta and an update.
#include "FuzzLog.h"
#include "ZAZ/UI/Chats/AMetaMessage.h"
#include "ZAZ/UI/Chats/AppMetaMgr.h"

#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    const char* text = reinterpret_cast<const char*>(data);
    const char* nul = static_cast<const char*>(std::memchr(text, 0, size));
    const size_t first = nul ? static_cast<size_t>(nul - text) : size;
    std::string a(text, first);
    std::string b = nul ? std::string(nul + 1, size - first - 1) : std::string();

    ZAZ::UI::AMetaMessage::typeOf(a);
    ZAZ::UI::AppMetaMgr meta;
    meta.parse(a);
    const std::string written = ZAZ::UI::AppMetaMgr::toJSON(meta.previews);
    ZAZ::UI::AppMetaMgr again;
    again.parse(written);
    if (again.previews != meta.previews) __builtin_trap();

    std::string merged = a;
    ZAZ::UI::AppMetaMgr::mergeUrls(merged, b);
    std::string removed = a;
    ZAZ::UI::AppMetaMgr::removeUrls(removed);
    return 0;
}
