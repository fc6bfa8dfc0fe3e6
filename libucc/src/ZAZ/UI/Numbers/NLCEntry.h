#pragma once
// ZAZ::UI::NLCEntry: what the number-lookup cache knows of one telephone number: the service user
// owning it and the prices of a call and a text message (1/100000 of the currency unit, -1 unknown).
// Counted; the cache's UI thread.
#include "RefObj.h"

#include <cstdint>
#include <string>

namespace ZAZ::UI {

class NLCEntry : public RefObj {
public:
    using Ptr = RefObj::Ptr<NLCEntry>;

    explicit NLCEntry(std::string text) : number(std::move(text)) {}

    std::string number;
    uint64_t userId = 0;
    int32_t callPrice = -1;
    int32_t messagePrice = -1;
    // Clock milliseconds of the last applied result.
    uint64_t updateTime = 0;
    bool hasResult = false;
};

} // namespace ZAZ::UI
