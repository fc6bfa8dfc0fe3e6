#include "ZAZ/UI/Contacts/ZazSuggestionsResponseInfo.h"

#include "ZAZ/UI/Contacts/ZAZLoadContactsRequest.h"
#include "ZAZ/UI/Session/NetClient.h"

#include <utility>

namespace ZAZ::UI {

ZazSuggestionsResponseInfo::ZazSuggestionsResponseInfo(AContactsFilter* filter, std::string text)
    : m_filter(filter), m_text(std::move(text))
{}

void ZazSuggestionsResponseInfo::read(const UCP::PKT::KVPacket& packet)
{
    ZAZLoadContactsRequest::readRecords(packet, m_records, "ZAZ::UI skip entry 0x%08X in suggestions response");
}

void ZazSuggestionsResponseInfo::apply()
{
    NetClient* client = m_filter ? m_filter->client() : nullptr;
    if (client && client->hasClient(0) && m_filter->hasFlag(AContactsFilter::Alive))
        m_filter->onSuggestionsResponse(m_text, m_records);
}

} // namespace ZAZ::UI
