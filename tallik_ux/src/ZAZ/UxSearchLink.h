#pragma once
// ZAZ::UxSearchLink: the UI link of a message search and of a found message's context: the UI
// context and the two callbacks, copied from the UI's record.
#include "TKD/RefOps.h"
#include "tkd_api.h"

namespace ZAZ {

struct UxSearchCallbacks {
    tkd_zaz_search_NewMessageFn onNewMessage = nullptr;
    tkd_zaz_search_StateFn onStateChanged = nullptr;
};

using UxSearchLink = TKD::Link<UxSearchCallbacks>;

static_assert(sizeof(UxSearchLink) == sizeof(tkd_zaz_MessageSearchRequestLink), "the UI's record");
static_assert(sizeof(UxSearchLink) == sizeof(tkd_zaz_SearchResultLink), "the UI's record");

} // namespace ZAZ
