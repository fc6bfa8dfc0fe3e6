/*
 * Turns a request code and its packet into a request, and the service's answer into a call on the
 * manager. create picks the class, then onOkPacket parses the reply on the network side, or
 * onError copies the failure, and either one posts a closure to the UI thread. The closure looks
 * the manager up there and hands it the code, by which the manager tells whether the answer
 * belongs to its pending request.
 */
#include "ZAZ/UI/Numbers/PNMRequest.h"

#include "Log/Log.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/PNMPacket.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/KVGroupReader.h"
#include "ZAZ/UI/Numbers/PNMRequests.h"
#include "ZAZ/UI/Session/NetClient.h"

#include <exception>
#include <utility>

namespace ZAZ::UI {

namespace {

// Takes the cursor by value, so the caller's position does not move. An entry the group lacks
// keeps its default: a number sent without a state reads as 0, Released.
APhoneNumberManager::NumberInfo readNumber(UCP::PKT::KVCursor cursor)
{
    APhoneNumberManager::NumberInfo n;
    KVGroupReader::read(cursor, true, false, [&n](const UCP::PKT::KVCursor& c) {
        switch (c.id()) {
        case PNMRequest::KeyId: n.id = c.getU64(); break;
        case PNMRequest::KeyName: c.copyString(n.name); break;
        case PNMRequest::KeyCountry: c.copyString(n.country); break;
        case PNMRequest::KeyInternational: c.copyString(n.international); break;
        case PNMRequest::KeyLocal: c.copyString(n.local); break;
        case PNMRequest::KeyOwner: n.ownerId = c.getU64(); break;
        case PNMRequest::KeyType: n.type = c.getU32(); break;
        case PNMRequest::KeyState: n.state = c.getU32(); break;
        case PNMRequest::KeyValue29: n.value29 = c.getU32(); break;
        default: LOG_PNC("ZAZ::UI skip entry 0x%08x in PNM phone number", c.key()); break;
        }
    });
    return n;
}

} // namespace

PNMRequest::PNMRequest(const char* name, NetClient* netClient, uint32_t channel, uint32_t code,
                       UCP::PKT::PNMPacket* packet)
    : ZAZClientRequest(name, netClient, packet, channel), m_code(code)
{}

// A new request code needs a case here as well as in nameOf. Without one the packet is released
// and null comes back, so sendPacket sends nothing.
PNMRequest* PNMRequest::create(NetClient* netClient, uint32_t channel, uint32_t code, UCP::PKT::PNMPacket* packet)
{
    switch (code) {
    case PNMLoadRequest::kCode: return new PNMLoadRequest(netClient, channel, packet);
    case PNMNumberUpdateRequest::kCode: return new PNMNumberUpdateRequest(netClient, channel, packet);
    case PNMNumberReleaseRequest::kCode: return new PNMNumberReleaseRequest(netClient, channel, packet);
    case PNMForceUpdateRequest::kCode: return new PNMForceUpdateRequest(netClient, channel, packet);
    case PNMAddNumberRequest::kCode: return new PNMAddNumberRequest(netClient, channel, packet);
    case PNMNumberRestoreRequest::kCode: return new PNMNumberRestoreRequest(netClient, channel, packet);
    default:
        LOG_PNC("ZAZ::UI no phone number manager request %u", code);
        packet->release();
        return nullptr;
    }
}

UCP::PKT::PNMPacket* PNMRequest::withId(uint16_t command, uint64_t id)
{
    auto* p = new UCP::PKT::PNMPacket(command, 12);
    p->addU64(KeyId, id);
    return p;
}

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

// Entries may come in any order; numbers keep the order of the packet, and a repeated version or
// slots entry overwrites the earlier one. Without a slots entry the count stays 0, which the
// manager takes as no room for more numbers.
void PNMRequest::readReply(const UCP::PKT::KVPacket& packet, Reply& reply)
{
    for (UCP::PKT::KVCursor c(packet); c.hasEntry(); c.nextSibling()) {
        switch (c.id()) {
        case KeySlots: reply.subscription.slots = c.getS32(); break;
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
    // Parsed into a local and posted only when complete, so one malformed entry leaves the
    // manager's list as it was.
    Reply reply;
    try {
        readReply(*packet, reply);
    } catch (const std::exception& e) {
        LOG_FLT("ZAZ::UI %s[%p] bad reply: %s", name(), static_cast<void*>(this), e.what());
        // A reply that can't be read takes the same path as a failed request, so the manager still
        // gets an answer for its code and can clear the pending one.
        ZAZ::ProgressStatus failed = ZAZ::ProgressStatus::aborted();
        failed.text = "bad reply";
        onError(&failed);
        return;
    }
    const uint32_t code = m_code;
    // The closure runs later on the UI thread, so it carries the code and the reply instead of
    // this. It is mutable so that the numbers can be moved out of the captured reply. If the
    // client has no manager for that number, the result is dropped.
    postToUI([code, reply = std::move(reply)](NetClient& nc, uint32_t number) mutable {
        if (APhoneNumberManager* m = nc.phoneNumberManager(number))
            m->onLoaded(code, reply.version, reply.subscription.slots, std::move(reply.numbers));
    });
}

void PNMRequest::onError(ZAZ::ProgressStatus* result)
{
    // The status belongs to the caller and may be a local, as in onOkPacket, so it is copied into
    // a counted error. The closure's pointer keeps that error alive until onFailed has run.
    auto error = RefObj::Ptr<ZAZ::Error2>::adopt(new ZAZ::Error2(*result));
    const uint32_t code = m_code;
    postToUI([code, error](NetClient& nc, uint32_t number) {
        if (APhoneNumberManager* m = nc.phoneNumberManager(number)) m->onFailed(code, error.get());
    });
}

} // namespace ZAZ::UI
