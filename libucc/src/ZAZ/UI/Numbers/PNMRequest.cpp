#include "ZAZ/UI/Numbers/PNMRequest.h"

#include "Log/Log.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/PNMPacket.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/KVGroupReader.h"
#include "ZAZ/UI/Session/NetClient.h"

#include <exception>
#include <utility>

namespace ZAZ::UI {

namespace {

enum Command : uint16_t { CmdLoad = 1, CmdUpdate = 2, CmdRelease = 3, CmdForce = 4, CmdAdd = 6, CmdRestore = 7 };
enum Key : uint32_t {
    KeyName = 3,
    KeyVersion = 13,
    KeyId = 26,
    KeyValue29 = 29,
    KeyState = 49,
    KeyOwner = 65,
    KeyNumber = 71,
    KeyCountry = 97,
    KeyInternational = 98,
    KeyLocal = 99,
    KeyType = 102,
    KeySlots = 158,
};

UCP::PKT::PNMPacket* withId(uint16_t command, uint64_t id)
{
    auto* p = new UCP::PKT::PNMPacket(command, 12);
    p->addU64(KeyId, id);
    return p;
}

APhoneNumberManager::NumberInfo readNumber(UCP::PKT::KVCursor cursor)
{
    APhoneNumberManager::NumberInfo n;
    KVGroupReader::read(cursor, true, false, [&n](const UCP::PKT::KVCursor& c) {
        switch (c.id()) {
        case KeyId: n.id = c.getU64(); break;
        case KeyName: c.copyString(n.name); break;
        case KeyCountry: c.copyString(n.country); break;
        case KeyInternational: c.copyString(n.international); break;
        case KeyLocal: c.copyString(n.local); break;
        case KeyOwner: n.ownerId = c.getU64(); break;
        case KeyType: n.type = c.getU32(); break;
        case KeyState: n.state = c.getU32(); break;
        case KeyValue29: n.value29 = c.getU32(); break;
        default: LOG_PNC("ZAZ::UI skip entry 0x%08x in PNM phone number", c.key()); break;
        }
    });
    return n;
}

} // namespace

PNMRequest::PNMRequest(NetClient* netClient, uint32_t channel, uint32_t code, UCP::PKT::PNMPacket* packet)
    : ZAZClientRequest(nameOf(code), netClient, packet, channel), m_code(code)
{}

const char* PNMRequest::nameOf(uint32_t code) noexcept
{
    switch (code) {
    case APhoneNumberManager::Load: return "PNMLoad";
    case APhoneNumberManager::NumberUpdate: return "PNMNumberUpdate";
    case APhoneNumberManager::NumberRelease: return "PNMNumberRelease";
    case APhoneNumberManager::ForceUpdate: return "PNMForceUpdate";
    case APhoneNumberManager::AddNumber: return "PNMAddNumber";
    case APhoneNumberManager::NumberRestore: return "PNMNumberRestore";
    default: return "PNMRequest";
    }
}

UCP::PKT::PNMPacket* PNMRequest::makeLoad()
{
    return new UCP::PKT::PNMPacket(CmdLoad, 0);
}

UCP::PKT::PNMPacket* PNMRequest::makeForceUpdate()
{
    return new UCP::PKT::PNMPacket(CmdForce, 0);
}

UCP::PKT::PNMPacket* PNMRequest::makeUpdate(uint64_t id, uint64_t ownerId, const std::string& name)
{
    auto* p = withId(CmdUpdate, id);
    p->addU64(KeyOwner, ownerId);
    p->addString(KeyName, Utils::StrSlice(name));
    return p;
}

UCP::PKT::PNMPacket* PNMRequest::makeRelease(uint64_t id)
{
    return withId(CmdRelease, id);
}

UCP::PKT::PNMPacket* PNMRequest::makeRestore(uint64_t id)
{
    return withId(CmdRestore, id);
}

UCP::PKT::PNMPacket* PNMRequest::makeAdd(const std::string& number, uint64_t ownerId)
{
    auto* p = new UCP::PKT::PNMPacket(CmdAdd, static_cast<uint32_t>(number.size()) + 20);
    p->addString(KeyNumber, Utils::StrSlice(number));
    p->addU64(KeyOwner, ownerId);
    return p;
}

void PNMRequest::readReply(const UCP::PKT::KVPacket& packet, Reply& reply)
{
    for (UCP::PKT::KVCursor c(packet); c.hasEntry(); c.nextSibling()) {
        switch (c.id()) {
        case KeySlots: reply.slots = c.getS32(); break;
        case KeyVersion: reply.version = c.getU64(); break;
        case KeyNumber:
            KVGroupReader::needGroup(c);
            reply.numbers.push_back(readNumber(c));
            break;
        default: LOG_PNC("ZAZ::UI skip entry 0x%08x in phone number manager info", c.key()); break;
        }
    }
}

void PNMRequest::onOkPacket(UCP::PKT::KVPacket* packet)
{
    Reply reply;
    try {
        readReply(*packet, reply);
    } catch (const std::exception& e) {
        LOG_FLT("ZAZ::UI %s[%p] bad reply: %s", name(), static_cast<void*>(this), e.what());
        ZAZ::ProgressStatus failed = ZAZ::ProgressStatus::aborted();
        failed.text = "bad reply";
        onError(&failed);
        return;
    }
    const uint32_t code = m_code;
    postToUI([code, reply = std::move(reply)](NetClient& nc, uint32_t number) mutable {
        if (APhoneNumberManager* m = nc.phoneNumberManager(number))
            m->onLoaded(code, reply.version, reply.slots, std::move(reply.numbers));
    });
}

void PNMRequest::onError(ZAZ::ProgressStatus* result)
{
    auto error = RefObj::Ptr<ZAZ::Error2>::adopt(new ZAZ::Error2(*result));
    const uint32_t code = m_code;
    postToUI([code, error](NetClient& nc, uint32_t number) {
        if (APhoneNumberManager* m = nc.phoneNumberManager(number)) m->onFailed(code, error.get());
    });
}

} // namespace ZAZ::UI
