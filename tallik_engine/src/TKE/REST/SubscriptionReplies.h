#pragma once
// TKE::REST::Subscription and TKE::REST::Widgets: the web-API replies that carry subscription
// records, read in one pass with the JSON path reader. Absent keys leave fields as they were,
// unknown keys are ignored; a widget's "configuration" object is kept as its raw text. The
// readers throw Exception on malformed JSON (what was read before stays). One thread.
#include "TKE/REST/ReplyStatus.h"
#include "TKE/REST/SubscriptionInfo.h"
#include "Utils/StrSlice.h"

#include <vector>

namespace TKE::REST {

// The common part, the "subscription" object and the "widget" object into one record.
struct Subscription : ReplyStatus {
    // Common part, "subscription" and "widget" (the subscription load, the phone-number update).
    void parse(Utils::StrSlice body);
    // Common part and "widget" only (the widget creation).
    void parseWidget(Utils::StrSlice body);
    // The reader of the typed request: parse().
    void readBody(Utils::StrSlice body) { parse(body); }

    SubscriptionInfo info;
};

// The common part and one record per object of the array "widgets".
struct Widgets : ReplyStatus {
    void parse(Utils::StrSlice body);
    void readBody(Utils::StrSlice body) { parse(body); }

    std::vector<SubscriptionInfo> widgets;
};

} // namespace TKE::REST
