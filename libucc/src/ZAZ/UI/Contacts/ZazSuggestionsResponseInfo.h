#pragma once
// ZAZ::UI::ZazSuggestionsResponseInfo: one reply of a suggestions request on its way to the filter:
// the filter, the text the request asked for and the reply's contact records. Counted; read on the
// network thread, then applied (and let go) on the filter's UI thread.
#include "RefObj.h"
#include "ZAZ/UI/Contacts/AContactsFilter.h"

#include <string>

namespace UCP::PKT {
class KVPacket;
}

namespace ZAZ::UI {

class ZazSuggestionsResponseInfo : public RefObj {
public:
    using Ptr = RefObj::Ptr<ZazSuggestionsResponseInfo>;

    ZazSuggestionsResponseInfo(AContactsFilter* filter, std::string text);

    // Appends the records of a reply packet (key 93 groups); other entries are logged and skipped.
    // Throws the cursor's Exception on a malformed record.
    void read(const UCP::PKT::KVPacket& packet);
    // UI thread: hands the records to the filter while its client has the main UI client and the
    // filter is alive; else nothing.
    void apply();

    AContactsFilter* filter() const noexcept { return m_filter.get(); }
    const std::string& text() const noexcept { return m_text; }
    const AContactsFilter::Records& records() const noexcept { return m_records; }

private:
    AContactsFilter::Ptr m_filter;
    std::string m_text;
    AContactsFilter::Records m_records;
};

} // namespace ZAZ::UI
