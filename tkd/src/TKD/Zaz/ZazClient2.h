#pragma once
// TKD::Zaz::ZazClient2: a second native client without a session, with which the conference window
// reads the contacts of any persona; keeps one contacts-list model per persona asked for. One per
// UI context. Thread: its UI thread.
#include "tkd_api.h"

#include <cstdint>
#include <map>
#include <memory>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazContactsList;

class ZazClient2 {
public:
    explicit ZazClient2(UiContext& ctx) : m_ctx(ctx) {}
    static ZazClient2& instance(UiContext& ctx);

    void init();
    tkd_zaz_cli2* handle() const { return m_impl; }
    // The persona's contacts list (0 or the main list's owner: the main list); null before init
    // or when the native client has none for that persona (then nothing is cached).
    std::shared_ptr<ZazContactsList> personaContacts(uint64_t personaId);
    // tkd_zaz_cli2_netClient of the context's second client, or null before init.
    static tkd_zaz_net* netClient(UiContext& ctx);

private:
    std::shared_ptr<ZazContactsList> makeList(tkd_zaz_cnl* native);

    UiContext& m_ctx;
    tkd_zaz_cli2* m_impl = nullptr;
    tkd_zaz_cnl* m_mainNative = nullptr;
    uint64_t m_mainOwner = 0;
    std::shared_ptr<ZazContactsList> m_main;
    std::map<uint64_t, std::shared_ptr<ZazContactsList>> m_byPersona;
};

} // namespace TKD::Zaz
