#include "ZAZ/UI/Contacts/ZAZLoadContactsRequest.h"

#include "Log/Log.h"
#include "UCP/PKT/ContactCmd.h"
#include "UCP/PKT/KVCursor.h"
#include "ZAZ/UI/Contacts/GroupContactsSource.h"
#include "ZAZ/UI/Session/BasePersona.h"
#include "ZAZ/UI/Session/NetClient.h"

#include <exception>
#include <utility>

namespace ZAZ::UI {

namespace {

constexpr uint16_t kLoadGroup = 3;
constexpr uint32_t kKeyContact = 93;

// The protocol channel of the source's persona; 0x100 (none) without one.
uint32_t protocolChannelOf(const GroupContactsSource& source)
{
    NetClient* client = source.client();
    BasePersona* persona = client ? client->findPersona(source.channel(), source.personaUid()) : nullptr;
    return persona && persona->hasChannel() ? static_cast<uint32_t>(persona->channel()) : 0x100;
}

} // namespace

ZAZLoadContactsRequest::ZAZLoadContactsRequest(GroupContactsSource* source)
    : ZAZRequest("LoadContacts", source->client(), makePacket(source->groupId(), protocolChannelOf(*source))),
      m_source(source),
      m_records(std::make_shared<Records>())
{}

ZAZLoadContactsRequest::~ZAZLoadContactsRequest() = default;

UCP::PKT::ContactCmd* ZAZLoadContactsRequest::makePacket(uint64_t groupId, uint32_t protocolChannel)
{
    auto* packet = new UCP::PKT::ContactCmd(kLoadGroup, groupId, 0);
    if (protocolChannel <= 0xFF) packet->orChannel(protocolChannel);
    return packet;
}

void ZAZLoadContactsRequest::readRecords(const UCP::PKT::KVPacket& packet, Records& out, const char* skipText)
{
    for (UCP::PKT::KVCursor c(packet); c.hasEntry(); c.nextSibling()) {
        if (c.id() == kKeyContact && c.isGroupOpen()) {
            UCP::PKT::KVCursor inner = c;
            auto record = ContactInfo::Ptr::adopt(new ContactInfo());
            record->read(inner, false);
            out.push_back(std::move(record));
            continue;
        }
        LOG_PNC(skipText, c.key());
    }
}

void ZAZLoadContactsRequest::onOkPacket(UCP::PKT::KVPacket* packet)
{
    if (!packet || !m_netClient->hasClient(m_source->channel())) return;
    try {
        readRecords(*packet, *m_records, "ZAZ::UI skip entry 0x%08X in load contacts response");
    } catch (const std::exception& e) {
        // The source stays not ready; the next client-ready loads again.
        LOG_FLT("ZAZ::UI bad load contacts reply: %s", e.what());
        m_records->clear();
        return;
    }
    if (!packet->hasFlag(UCP::PKT::BasePacket::Final)) return;
    RefObj::Ptr<GroupContactsSource> source = m_source;
    std::shared_ptr<Records> records = std::exchange(m_records, std::make_shared<Records>());
    m_netClient->postToUI(source->channel(), [source, records] {
        if (source->isAttached()) source->onContactsLoaded(*records);
    });
}

void ZAZLoadContactsRequest::onErrorPacket(UCP::PKT::KVPacket* packet)
{
    ZAZ::ProgressStatus result;
    buildErrorResult(packet, result);
    LOG_PNC("ZAZ::UI load contacts of group %llu failed: %u %s", static_cast<unsigned long long>(m_source->groupId()),
            result.errorCode, result.text.c_str());
}

} // namespace ZAZ::UI
