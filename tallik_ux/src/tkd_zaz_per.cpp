// Exports of a persona: its own fields, neither locked nor counted; the persona owns them.
#include "tkd_api.h"

#include "TKD/ExportGuard.h"
#include "ZAZ/UI/Session/APersona.h"

using TKD::guarded;
using ZAZ::UI::APersona;
using ZAZ::UI::BasePersona;

namespace {

BasePersona* personaOf(void* persona) noexcept
{
    return static_cast<BasePersona*>(persona);
}

// A persona of the main client, or null for one of the second client.
APersona* mainClientPersona(void* persona)
{
    return dynamic_cast<APersona*>(personaOf(persona));
}

} // namespace

uint64_t tkd_zaz_per_uid(void* persona) noexcept
{
    return guarded<uint64_t>(__func__, [&] { return personaOf(persona)->uid(); });
}

void* tkd_zaz_per_user(void* persona) noexcept
{
    return guarded<void*>(__func__, [&] { return static_cast<void*>(personaOf(persona)->user()); });
}

void* tkd_zaz_per_usersList(void* persona) noexcept
{
    return guarded<void*>(__func__, [&] { return static_cast<void*>(personaOf(persona)->usersList()); });
}

void* tkd_zaz_per_contacts(void* persona) noexcept
{
    return guarded<void*>(__func__, [&] { return static_cast<void*>(personaOf(persona)->contactsList()); });
}

void* tkd_zaz_per_phoneHistory(void* persona) noexcept
{
    return guarded<void*>(__func__, [&] { return static_cast<void*>(personaOf(persona)->callHistory()); });
}

void* tkd_zaz_per_meetings(void* persona) noexcept
{
    return guarded<void*>(__func__, [&] { return static_cast<void*>(personaOf(persona)->meetingsManager()); });
}

void* tkd_zaz_per_chatsList(void* persona) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* {
        APersona* p = mainClientPersona(persona);
        return p ? p->chatsList() : nullptr;
    });
}
