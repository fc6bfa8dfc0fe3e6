#include "ZAZ/UI/Contacts/ZAZSuggestionsRequest.h"

#include "Log/Log.h"
#include "UCP/PKT/ContactCmd.h"
#include "UCP/PKT/Error.h"
#include "ZAZ/UI/Session/BasePersona.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Contacts/ZazSuggestionsResponseInfo.h"

#include <exception>
#include <utility>

namespace ZAZ::UI {

namespace {

constexpr uint16_t kCommand = 2;
constexpr uint32_t kKeyText = 15;
constexpr uint32_t kKeyNumber = 71;

} // namespace

UCP::PKT::ContactCmd* ZAZSuggestionsRequest::makePacket(const AContactsFilter& f)
{
    using F = AContactsFilter;
    const std::string& text = f.text();
    const std::string& number = f.number();
    const uint64_t id = text.size() + number.size() + 16;
    auto* p = new UCP::PKT::ContactCmd(kCommand, id, static_cast<uint32_t>(text.size() + 16));
    uint16_t flags = 0;
    if (f.hasFlag(F::HideGroups)) flags |= 1;
    if (f.hasFlag(F::GroupsOnly)) flags |= 2;
    p->setU16At(18, flags);
    if (f.hasFlag(F::NameSuggestions) && (f.mode() == F::All || f.mode() == F::ServiceUsers) && text.size() >= 3)
        p->addString(kKeyText, Utils::StrSlice(text));
    if (f.hasFlag(F::NumberSuggestions) && f.hasFlag(F::LikeNumber) && number.size() >= 5)
        p->addString(kKeyNumber, Utils::StrSlice((f.hasFlag(F::NumberBeginsWithPlus) ? "+" : "") + number));
    if (NetClient* client = f.client())
        if (BasePersona* persona = client->findPersona(f.channel(), f.personaUid()))
            if (persona->hasChannel()) p->orChannel(static_cast<uint32_t>(persona->channel()));
    return p;
}

ZAZSuggestionsRequest::ZAZSuggestionsRequest(AContactsFilter* filter)
    : ZAZRequest("Suggestions", filter->client(), makePacket(*filter)), m_filter(filter), m_text(filter->text())
{}

ZAZSuggestionsRequest::~ZAZSuggestionsRequest()
{
    // The filter and its contacts belong to the UI side.
    if (!m_filter || !m_netClient) return;
    const uint32_t channel = m_filter->channel();
    m_netClient->postToUI(channel, [f = std::move(m_filter)] {});
}

void ZAZSuggestionsRequest::onOkPacket(UCP::PKT::KVPacket* packet)
{
    if (!packet || !m_netClient->hasClient(m_filter->channel())) return;
    auto info = ZazSuggestionsResponseInfo::Ptr::adopt(new ZazSuggestionsResponseInfo(m_filter.get(), m_text));
    try {
        info->read(*packet);
    } catch (const std::exception& e) {
        LOG_FLT("ZAZ::UI bad suggestions reply: %s", e.what());
        postFailure(0, "bad reply");
        return;
    }
    m_netClient->postToUI(m_filter->channel(), [info] { info->apply(); });
}

void ZAZSuggestionsRequest::onErrorPacket(UCP::PKT::KVPacket* packet)
{
    uint32_t code = 0;
    std::string text;
    try {
        UCP::PKT::Error::Info info = static_cast<UCP::PKT::Error*>(packet)->read();
        code = info.code;
        text = std::move(info.text);
    } catch (const std::exception& e) {
        text = e.what();
    }
    postFailure(code, std::move(text));
}

void ZAZSuggestionsRequest::postFailure(uint32_t code, std::string text)
{
    if (!m_netClient->hasClient(0)) return;
    AContactsFilter::Ptr filter = m_filter;
    NetClient::Ptr client = m_netClient;
    m_netClient->postToUI(filter->channel(), [filter, client, code, text = std::move(text)] {
        if (client->hasClient(0) && filter->hasFlag(AContactsFilter::Alive)) filter->onSuggestionsFailed(code, text);
    });
}

} // namespace ZAZ::UI
