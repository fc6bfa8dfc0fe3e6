#pragma once
// FuzzStubs::messageMetaResolve: the native functions a message model's metadata readers reach,
// as stubs for a UI context in fuzz targets: logs dropped, a fixed recording address, a call
// record, and no attachment or user-data objects; every other function is left unresolved.
#include "tkd_api.h"

#include <string_view>

namespace FuzzStubs {

inline void logLine(const char*, int32_t) noexcept {}
inline tkd_EString recordingURL() noexcept
{
    return {"https://rec.test/r", 18, 0};
}
inline tkd_zaz_CallMsg callMsg(void*) noexcept
{
    return {3, 3725};
}
inline void* noObject(void*) noexcept
{
    return nullptr;
}

// A message record of the kind picked by pick (bit 7: a type of its own, else 3) whose meta and
// application meta are rest split at its first NUL byte. The views point into rest.
inline tkd_zaz_MsgInfo messageInfo(uint8_t pick, std::string_view rest)
{
    const size_t nul = rest.find('\0');
    const std::string_view meta = rest.substr(0, nul);
    const std::string_view app = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
    tkd_zaz_MsgInfo info{};
    info.type = (pick & 0x80) ? (pick & 0x7) : 3;
    info.kind = pick & 0x7;
    info.meta = {meta.data(), int32_t(meta.size()), 0};
    info.appMeta = {app.data(), int32_t(app.size()), 0};
    return info;
}

inline void* messageMetaResolve(const char* name)
{
    const std::string_view n(name);
    if (n.rfind("tkd_log_", 0) == 0) return reinterpret_cast<void*>(&logLine);
    if (n == "tkd_recordingURL") return reinterpret_cast<void*>(&recordingURL);
    if (n == "tkd_zaz_msg_parseCallMsg") return reinterpret_cast<void*>(&callMsg);
    if (n == "tkd_zaz_atm_create" || n == "tkd_zaz_msg_uad") return reinterpret_cast<void*>(&noObject);
    return nullptr;
}

} // namespace FuzzStubs
