#pragma once
// ZAZ::UI::SearchPage: one direction of paging around a found message.
#include <cstdint>

namespace ZAZ::UI {

struct SearchPage {
    bool older = false;
    uint32_t requested = 0;
    bool canLoadMore = true;
    uint64_t ts = 0;
};

} // namespace ZAZ::UI
