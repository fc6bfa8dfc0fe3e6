// Exports of a contacts filter.
#include "tkd_api.h"

#include "Log/Log.h"
#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "TKD/Text.h"
#include "ZAZ/UxContactsFilter.h"

using TKD::guarded;
using ZAZ::UxContactsFilter;

namespace {

// Turns the handle into a pointer made from a reference, which is why the exports below use the
// result without a null test.
UxContactsFilter* filterOf(tkd_zaz_cnf* filter)
{
    return &TKD::objectOf<UxContactsFilter>(filter, "contacts filter");
}

} // namespace

// A null link is ignored and keeps the one already set, so this call cannot be used to take a link
// away.
void tkd_zaz_cnf_setLink(tkd_zaz_cnf* filter, const tkd_zaz_ContactsFilterLink* link) noexcept
{
    guarded<void>(__func__, [&] {
        if (link) filterOf(filter)->setLink(*link);
    });
}

void tkd_zaz_cnf_setRefId(tkd_zaz_cnf* filter, int32_t refId) noexcept
{
    guarded<void>(__func__, [&] { filterOf(filter)->setRefId(refId); });
}

int32_t tkd_zaz_cnf_getRefId(tkd_zaz_cnf* filter) noexcept
{
    return guarded<int32_t>(__func__, [&] { return filterOf(filter)->refId(); });
}

void tkd_zaz_cnf_init(tkd_zaz_cnf* filter, uint32_t mode, tkd_string* text) noexcept
{
    guarded<void>(__func__, [&] { filterOf(filter)->init(mode, TKD::textOf(text)); });
}

// Replaces mode and text together, so a caller changing only one of them has to pass the other
// again. Unlike the turn calls below, force counts only when it is exactly 1: a value of 2 means
// false here, but true for them.
void tkd_zaz_cnf_setFilter(tkd_zaz_cnf* filter, uint32_t mode, tkd_string* text, int32_t force) noexcept
{
    guarded<void>(__func__, [&] { filterOf(filter)->setFilter(mode, TKD::textOf(text), force == 1); });
}

uint32_t tkd_zaz_cnf_size(tkd_zaz_cnf* filter) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return static_cast<uint32_t>(filterOf(filter)->size()); });
}

// Reads one contact by zero-based position. With three contacts, index 2 reaches at(2), while
// index 3 is logged and gives null. An empty filter refuses even index 0, and a -1 converted to
// uint32_t becomes 4294967295 and is refused too.
tkd_zaz_cnt* tkd_zaz_cnf_contact(tkd_zaz_cnf* filter, uint32_t index) noexcept
{
    return TKD::handleOf<tkd_zaz_cnt>(guarded<void*>(__func__, [&]() -> void* {
        UxContactsFilter* f = filterOf(filter);
        // The size is read once, so the number in the log line is the one the index was compared
        // with.
        const size_t size = f->size();
        if (index >= size) {
            LOG_PNC("TKD:: try get contact %u but filter size is %u", index, static_cast<uint32_t>(size));
            return nullptr;
        }
        return f->at(index);
    }));
}

int32_t tkd_zaz_cnf_isLikeNumber(tkd_zaz_cnf* filter) noexcept
{
    return guarded<int32_t>(__func__, [&] { return filterOf(filter)->isLikeNumber() ? 1 : 0; });
}

int32_t tkd_zaz_cnf_isSuggestionsReady(tkd_zaz_cnf* filter) noexcept
{
    return guarded<int32_t>(__func__, [&] { return filterOf(filter)->isSuggestionsReady() ? 1 : 0; });
}

void tkd_zaz_cnf_addIgnoreUID(tkd_zaz_cnf* filter, uint64_t userId) noexcept
{
    guarded<void>(__func__, [&] { filterOf(filter)->addIgnoreUID(userId); });
}

void tkd_zaz_cnf_resetIgnoreUIDs(tkd_zaz_cnf* filter) noexcept
{
    guarded<void>(__func__, [&] { filterOf(filter)->resetIgnoreUIDs(); });
}

// Any nonzero value switches the option on and 0 switches it off. The other turn calls follow the
// same rule.
void tkd_zaz_cnf_turnGroupsOnly(tkd_zaz_cnf* filter, int32_t on) noexcept
{
    guarded<void>(__func__, [&] { filterOf(filter)->turnGroupsOnly(on != 0); });
}

void tkd_zaz_cnf_turnNumberSuggestions(tkd_zaz_cnf* filter, int32_t on) noexcept
{
    guarded<void>(__func__, [&] { filterOf(filter)->turnNumberSuggestions(on != 0); });
}

void tkd_zaz_cnf_turnSelfContact(tkd_zaz_cnf* filter, int32_t on) noexcept
{
    guarded<void>(__func__, [&] { filterOf(filter)->turnSelfContact(on != 0); });
}

void tkd_zaz_cnf_turnWithDuplicates(tkd_zaz_cnf* filter, int32_t on) noexcept
{
    guarded<void>(__func__, [&] { filterOf(filter)->turnWithDuplicates(on != 0); });
}

void tkd_zaz_cnf_turnWithGroups(tkd_zaz_cnf* filter, int32_t on) noexcept
{
    guarded<void>(__func__, [&] { filterOf(filter)->turnWithGroups(on != 0); });
}

uint64_t tkd_zaz_cnf_personaUID(tkd_zaz_cnf* filter) noexcept
{
    return guarded<uint64_t>(__func__, [&] { return filterOf(filter)->personaUid(); });
}

// Ends the caller's use of a filter. The handle must not be used again after this call.
void tkd_zaz_cnf_destroy(tkd_zaz_cnf* filter) noexcept
{
    guarded<void>(__func__, [&] {
        if (UxContactsFilter* f = filterOf(filter)) {
            // Detaching comes first, while the reference about to be given up still keeps the
            // filter alive. After release the object may be gone, so nothing may touch it past
            // that point.
            f->detach();
            f->release();
        }
    });
}
