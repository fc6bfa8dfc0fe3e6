// Exports of a contacts filter.
#include "tkd_api.h"

#include "Log/Log.h"
#include "TKD/ExportGuard.h"
#include "TKD/Text.h"
#include "ZAZ/UxContactsFilter.h"

using TKD::guarded;
using ZAZ::UxContactsFilter;

namespace {

UxContactsFilter* filterOf(void* filter) noexcept
{
    return static_cast<UxContactsFilter*>(filter);
}

} // namespace

void tkd_zaz_cnf_setLink(void* filter, const tkd_zaz_ContactsFilterLink* link) noexcept
{
    guarded<void>(__func__, [&] {
        if (link)
            filterOf(filter)->setLink(*link);
    });
}

void tkd_zaz_cnf_setRefId(void* filter, int32_t refId) noexcept
{
    guarded<void>(__func__, [&] { filterOf(filter)->setRefId(refId); });
}

int32_t tkd_zaz_cnf_getRefId(void* filter) noexcept
{
    return guarded<int32_t>(__func__, [&] { return filterOf(filter)->refId(); });
}

void tkd_zaz_cnf_init(void* filter, uint32_t mode, void* text) noexcept
{
    guarded<void>(__func__, [&] { filterOf(filter)->init(mode, TKD::textOf(text)); });
}

void tkd_zaz_cnf_setFilter(void* filter, uint32_t mode, void* text, int32_t force) noexcept
{
    guarded<void>(__func__, [&] { filterOf(filter)->setFilter(mode, TKD::textOf(text), force == 1); });
}

uint32_t tkd_zaz_cnf_size(void* filter) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return static_cast<uint32_t>(filterOf(filter)->size()); });
}

void* tkd_zaz_cnf_contact(void* filter, uint32_t index) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* {
        UxContactsFilter* f = filterOf(filter);
        const size_t size = f->size();
        if (index >= size) {
            LOG_PNC("TKD:: try get contact %u but filter size is %u", index, static_cast<uint32_t>(size));
            return nullptr;
        }
        return f->at(index);
    });
}

int32_t tkd_zaz_cnf_isLikeNumber(void* filter) noexcept
{
    return guarded<int32_t>(__func__, [&] { return filterOf(filter)->isLikeNumber() ? 1 : 0; });
}

int32_t tkd_zaz_cnf_isSuggestionsReady(void* filter) noexcept
{
    return guarded<int32_t>(__func__, [&] { return filterOf(filter)->isSuggestionsReady() ? 1 : 0; });
}

void tkd_zaz_cnf_addIgnoreUID(void* filter, uint64_t userId) noexcept
{
    guarded<void>(__func__, [&] { filterOf(filter)->addIgnoreUID(userId); });
}

void tkd_zaz_cnf_resetIgnoreUIDs(void* filter) noexcept
{
    guarded<void>(__func__, [&] { filterOf(filter)->resetIgnoreUIDs(); });
}

void tkd_zaz_cnf_turnGroupsOnly(void* filter, int32_t on) noexcept
{
    guarded<void>(__func__, [&] { filterOf(filter)->turnGroupsOnly(on != 0); });
}

void tkd_zaz_cnf_turnNumberSuggestions(void* filter, int32_t on) noexcept
{
    guarded<void>(__func__, [&] { filterOf(filter)->turnNumberSuggestions(on != 0); });
}

void tkd_zaz_cnf_turnSelfContact(void* filter, int32_t on) noexcept
{
    guarded<void>(__func__, [&] { filterOf(filter)->turnSelfContact(on != 0); });
}

void tkd_zaz_cnf_turnWithDuplicates(void* filter, int32_t on) noexcept
{
    guarded<void>(__func__, [&] { filterOf(filter)->turnWithDuplicates(on != 0); });
}

void tkd_zaz_cnf_turnWithGroups(void* filter, int32_t on) noexcept
{
    guarded<void>(__func__, [&] { filterOf(filter)->turnWithGroups(on != 0); });
}

uint64_t tkd_zaz_cnf_personaUID(void* filter) noexcept
{
    return guarded<uint64_t>(__func__, [&] { return filterOf(filter)->personaUid(); });
}

void tkd_zaz_cnf_destroy(void* filter) noexcept
{
    guarded<void>(__func__, [&] {
        if (UxContactsFilter* f = filterOf(filter)) {
            f->detach();
            f->release();
        }
    });
}
