#pragma once
// ZAZ::UI::ZAZSuggestionsRequest ("Suggestions"): asks the service for users that match a filter's
// text or number. Each reply's records, or the error, reach the filter on its channel's UI side
// while the filter is alive. A request the session could not send (or cut off with the
// connection) ends without a call: the filter stays pending until it hears of the disconnect.
// Holds the filter and the text it asked for; the filter reference is let go on the UI side.
#include "ZAZ/UI/Contacts/AContactsFilter.h"
#include "ZAZ/UI/Session/ZAZRequest.h"

#include <string>

namespace UCP::PKT {
class ContactCmd;
}

namespace ZAZ::UI {

class ZAZSuggestionsRequest : public ZAZRequest {
public:
    // Asks for the filter's current text and number.
    explicit ZAZSuggestionsRequest(AContactsFilter* filter);
    // The request's contact command (2) for the filter's state, with the persona's protocol channel.
    static UCP::PKT::ContactCmd* makePacket(const AContactsFilter& filter);
    ~ZAZSuggestionsRequest() override;

    void onOkPacket(UCP::PKT::KVPacket* packet) override;
    void onErrorPacket(UCP::PKT::KVPacket* packet) override;

private:
    void postFailure(uint32_t code, std::string text);

    AContactsFilter::Ptr m_filter;
    std::string m_text;
};

} // namespace ZAZ::UI
