#pragma once
// FuzzStubs::messageMetaResolve: the native functions a message model's metadata readers reach,
// as stubs for a UI context in fuzz targets: logs dropped, a fixed recording address, a call
// record, and no attachment or user-data objects; every other function is left unresolved.
#include "tkd_api.h"

#include <string_view>
#include <type_traits>

namespace FuzzStubs {

// A stub as a resolver hands it out. Its type must be the declared export's to the letter: the UI
// calls it through a pointer of that type, which UBSan's function check verifies.
template <typename Declared, typename Stub>
void* stub(Stub* fn) noexcept
{
    static_assert(std::is_same_v<Declared, Stub*>, "a stub's type differs from its export's declaration");
    return reinterpret_cast<void*>(fn);
}

inline void logLine(const char*, uint32_t) noexcept {}
inline tkd_EString recordingURL() noexcept
{
    return {"https://rec.test/r", 18, 0};
}
inline tkd_zaz_CallMsg callMsg(tkd_zaz_msg*) noexcept
{
    return {3, 3725};
}
inline tkd_zaz_atm* noAttachment(tkd_zaz_msg*) noexcept
{
    return nullptr;
}
inline tkd_zaz_uad* noUserData(tkd_zaz_msg*) noexcept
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
    if (n.rfind("tkd_log_", 0) == 0) return stub<decltype(&tkd_log_debug)>(&logLine);
    if (n == "tkd_recordingURL") return stub<decltype(&tkd_recordingURL)>(&recordingURL);
    if (n == "tkd_zaz_msg_parseCallMsg") return stub<decltype(&tkd_zaz_msg_parseCallMsg)>(&callMsg);
    if (n == "tkd_zaz_atm_create") return stub<decltype(&tkd_zaz_atm_create)>(&noAttachment);
    if (n == "tkd_zaz_msg_uad") return stub<decltype(&tkd_zaz_msg_uad)>(&noUserData);
    return nullptr;
}

} // namespace FuzzStubs
