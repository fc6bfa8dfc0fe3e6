#include "ZAZ/UI/Session/APIRequest.h"

#include "Log/Log.h"
#include "UCP/PKT/Error.h"
#include "UCP/PKT/MeetingPacket.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/Resolver.h"

#include <exception>
#include <memory>
#include <utility>

namespace ZAZ::UI {

namespace {

constexpr uint32_t kErrorFlag = 0x10000;

} // namespace

APIRequest::APIRequest(const char* name, NetClient* netClient, UCP::PKT::BasePacket* packet, UIDelegate* delegate)
    : ZAZRequest(name, netClient, packet), m_delegate(delegate)
{}

APIRequest::~APIRequest()
{
    delete m_delegate;
}

template <class Fn>
auto APIRequest::held(Fn fn)
{
    addRef();
    std::shared_ptr<APIRequest> self(this, [](APIRequest* r) { r->release(); });
    return [self, fn = std::move(fn)]() mutable { fn(*self); };
}

void APIRequest::start(uint64_t ownerUid)
{
    if (m_status != Created) {
        LOG_PNC("ZAZ::UI %s[%p] fail start in status %u", name(), static_cast<void*>(this), m_status);
        return;
    }
    LOG_EVT("ZAZ::UI %s[%p] start on owner %llu", name(), static_cast<void*>(this),
            static_cast<unsigned long long>(ownerUid));
    m_ownerUid = ownerUid;
    m_status = Started;
    NetClient::Ptr nc = m_netClient;
    nc->postToIO(held([nc](APIRequest& r) {
        if (!nc->isAlive()) return;
        if (Resolver* resolver = r.findResolver(true)) resolver->queueRequest(&r);
    }));
}

void APIRequest::close()
{
    if (m_status != Started) {
        LOG_DBG("ZAZ::UI %s[%p] ignore cancel for status %u", name(), static_cast<void*>(this), m_status);
        return;
    }
    NetClient::Ptr nc = m_netClient;
    nc->postToIO(held([nc](APIRequest& r) {
        if (!nc->isAlive()) return;
        if (Resolver* resolver = r.findResolver(false)) resolver->cancelRequest(&r);
    }));
}

bool APIRequest::setPayload(uint64_t meetingId)
{
    auto* meeting = dynamic_cast<UCP::PKT::MeetingPacket*>(packet());
    if (!meeting || m_status != Created) {
        LOG_PNC("ZAZ::UI %s[%p] takes no meeting payload in status %u", name(), static_cast<void*>(this), m_status);
        return false;
    }
    meeting->setMeetingId(meetingId);
    return true;
}

Resolver* APIRequest::findResolver(bool log) const
{
    if (m_ownerUid != 0) {
        for (Resolver* r : m_netClient->resolverList())
            if (r->ownerId() == m_ownerUid) return r;
        if (log) LOG_PNC("ZAZ::UI resolver for %llu not found", static_cast<unsigned long long>(m_ownerUid));
    }
    return m_netClient->mainResolver();
}

void APIRequest::onCompleted(int32_t code, const std::string& text)
{
    if (code == 0) {
        complete();
        return;
    }
    fail({static_cast<uint32_t>(code), 0, text});
}

void APIRequest::onOkPacket(UCP::PKT::KVPacket* packet)
{
    try {
        readReply(packet);
    } catch (const std::exception& e) {
        LOG_FLT("ZAZ::UI %s[%p] bad reply: %s", name(), static_cast<void*>(this), e.what());
        fail({Service, -1, "bad reply"});
        return;
    }
    if (packet->hasFlag(UCP::PKT::BasePacket::Final)) complete();
}

void APIRequest::onOtherPacket(UCP::PKT::BasePacket* packet)
{
    if (!packet) return;
    logUnread(*packet);
    // An answer ending with a packet of another kind is no success: the request fails as a bad reply.
    if (packet->hasFlag(UCP::PKT::BasePacket::Final)) fail({Service, -1, "bad reply"});
}

void APIRequest::logUnread(const UCP::PKT::BasePacket& packet) const
{
    LOG_PNC("ZAZ::UI unsuported response packet %u", packet.type());
}

void APIRequest::onError(ZAZ::ProgressStatus* result)
{
    fail({NotSent, -1, result ? result->text : std::string()});
}

uint32_t APIRequest::errorKindOf(const UCP::PKT::BasePacket& packet) noexcept
{
    return (packet.flagsWord() & kErrorFlag) ? ServiceFlagged : Service;
}

void APIRequest::onErrorPacket(UCP::PKT::KVPacket* packet)
{
    Result result;
    result.kind = errorKindOf(*packet);
    try {
        UCP::PKT::Error::Info info = static_cast<UCP::PKT::Error*>(packet)->read();
        result.code = static_cast<int32_t>(info.code);
        result.text = std::move(info.text);
    } catch (const std::exception& e) {
        LOG_FLT("ZAZ::UI %s[%p] bad error reply: %s", name(), static_cast<void*>(this), e.what());
        result.code = -1;
    }
    fail(std::move(result));
}

void APIRequest::complete()
{
    if (!m_delegate) return;
    m_delegate->post(held([](APIRequest& r) {
        if (r.m_status > Started) return;
        LOG_EVT("ZAZ::UI %s[%p] completed", r.name(), static_cast<void*>(&r));
        r.m_status = Completed;
        r.m_delegate->onCompleted(&r);
    }));
}

void APIRequest::fail(Result result)
{
    if (!m_delegate) return;
    m_delegate->post(held([result = std::move(result)](APIRequest& r) {
        if (r.m_status > Started) return;
        LOG_FLT("ZAZ::UI %s[%p] failed %u : %i : %s", r.name(), static_cast<void*>(&r), result.kind, result.code,
                result.text.c_str());
        r.m_status = Failed;
        r.m_delegate->onFailed(&r, result);
    }));
}

} // namespace ZAZ::UI
