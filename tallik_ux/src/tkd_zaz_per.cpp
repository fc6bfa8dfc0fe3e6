// Exports of a persona: its own fields, neither locked nor counted; the persona owns them.
#include "tkd_api.h"

#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "ZAZ/UI/Session/APersona.h"

using TKD::guarded;
using ZAZ::UI::APersona;
using ZAZ::UI::BasePersona;

namespace {

BasePersona* personaOf(tkd_zaz_per* persona)
{
    return &TKD::objectOf<BasePersona>(persona, "persona");
}

// A persona of the main client, or null for one of the second client.
APersona* mainClientPersona(tkd_zaz_per* persona)
{
    return dynamic_cast<APersona*>(personaOf(persona));
}

} // namespace

uint64_t tkd_zaz_per_uid(tkd_zaz_per* persona) noexcept
{
    return guarded<uint64_t>(__func__, [&] { return personaOf(persona)->uid(); });
}

tkd_zaz_user* tkd_zaz_per_user(tkd_zaz_per* persona) noexcept
{
    return TKD::handleOf<tkd_zaz_user>(guarded<void*>(__func__,
                                                      [&] { return static_cast<void*>(personaOf(persona)->user()); }));
}

tkd_zaz_ul* tkd_zaz_per_usersList(tkd_zaz_per* persona) noexcept
{
    return TKD::handleOf<tkd_zaz_ul>(guarded<void*>(__func__, [&] {
        return static_cast<void*>(personaOf(persona)->usersList());
    }));
}

tkd_zaz_cnl* tkd_zaz_per_contacts(tkd_zaz_per* persona) noexcept
{
    return TKD::handleOf<tkd_zaz_cnl>(guarded<void*>(__func__, [&] {
        return static_cast<void*>(personaOf(persona)->contactsList());
    }));
}

tkd_zaz_ph* tkd_zaz_per_phoneHistory(tkd_zaz_per* persona) noexcept
{
    return TKD::handleOf<tkd_zaz_ph>(guarded<void*>(__func__, [&] {
        return static_cast<void*>(personaOf(persona)->callHistory());
    }));
}

tkd_zaz_mm* tkd_zaz_per_meetings(tkd_zaz_per* persona) noexcept
{
    return TKD::handleOf<tkd_zaz_mm>(guarded<void*>(__func__, [&] {
        return static_cast<void*>(personaOf(persona)->meetingsManager());
    }));
}

tkd_zaz_chl* tkd_zaz_per_chatsList(tkd_zaz_per* persona) noexcept
{
    return TKD::handleOf<tkd_zaz_chl>(guarded<void*>(__func__, [&]() -> void* {
        APersona* p = mainClientPersona(persona);
        return p ? p->chatsList() : nullptr;
    }));
}
