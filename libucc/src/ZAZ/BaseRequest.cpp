#include "ZAZ/BaseRequest.h"

#include "ASIO/EventLoop.h"
#include "Log/Log.h"
#include "RefObj.h"
#include "UCP/Key.h"
#include "UCP/PKT/Error.h"
#include "UCP/PKT/Ok.h"
#include "ZAZ/ClientImpl.h"

namespace ZAZ {

ProgressStatus ProgressStatus::aborted()
{
    ProgressStatus r;
    r.code = Failed;
    r.errorCode = kAborted;
    r.text = "Command aborted";
    return r;
}

BaseRequest::BaseRequest(const char* name, ClientImpl* client, UCP::PKT::BasePacket* packet)
    : m_name(name), m_client(client), m_packet(packet), m_id(client->transport().nextRequestId())
{
    m_packet->setRequestId(m_id);
    LOG_MA2("ZAZ::%s[%p]::BaseRequest(%u)", m_name, static_cast<void*>(this), m_id);
}

BaseRequest::~BaseRequest()
{
    LOG_MA2("ZAZ::%s[%p]::~BaseRequest(%u)", m_name, static_cast<void*>(this), m_id);
    if (m_packet) m_packet->release();
}

void BaseRequest::onSuccess(ProgressStatus*) {}
void BaseRequest::onError(ProgressStatus*) {}
void BaseRequest::onOtherPacket(UCP::PKT::BasePacket*) {}

bool BaseRequest::canSend()
{
    return m_client->state() == Established;
}

void BaseRequest::send()
{
    // The request is not counted: the task owns it until doSend hands it on.
    RefObj::Ptr<ClientImpl> client(m_client);
    m_client->loop().post([client, this] { doSend(); });
}

void BaseRequest::doSend()
{
    if (!canSend()) {
        abort();
        release();
        return;
    }
    m_packet->addRef();
    m_client->transport().send(m_packet);
    m_client->transport().addPending(this);
}

void BaseRequest::abort()
{
    ProgressStatus result = ProgressStatus::aborted();
    onError(&result);
}

bool BaseRequest::onResponse(UCP::PKT::BasePacket* packet)
{
    // Received packets are built by the factory of their type; the cast only guards that.
    auto* kv = dynamic_cast<UCP::PKT::KVPacket*>(packet);
    if (kv && packet->type() == UCP::PKT::Ok::kType)
        onOkPacket(kv);
    else if (kv && packet->type() == UCP::PKT::Error::kType)
        onErrorPacket(kv);
    else
        onOtherPacket(packet);
    return packet->hasFlag(UCP::PKT::BasePacket::Final);
}

void BaseRequest::readOkEntries(UCP::PKT::KVCursor c, uint64_t owner, ProgressStatus& result)
{
    using KV = UCP::PKT::KVPacket;
    // Every entry, group contents too, as the packet readers walk.
    for (; c.hasEntry(); c.next()) {
        const uint32_t key = c.key();
        switch (c.id()) {
        case UCP::Key::TimeStamp:
        case UCP::Key::Version: result.timeStamp = c.getU64(); break;
        case UCP::Key::ObjectId:
            if (c.entryType() == KV::U64) {
                result.objectId = ChatID{c.getU64(), 0};
            } else if (c.entryType() == KV::ChatId) {
                result.objectId = c.getChatID();
                result.objectOwner = owner;
            } else {
                LOG_PNC("ZAZ:: Unsuported Object ID type in OK packet (0x%08X)", key);
            }
            break;
        case UCP::Key::ChatId: {
            ChatID id = c.getChatID();
            result.objectId = id;
            result.objectOwner = owner;
            // The high four bits of the identifier's eighth byte.
            result.kind = static_cast<uint32_t>(id.first >> 60) + 1;
            break;
        }
        case 1:
            if (c.entryType() == KV::U64)
                result.value = c.getU64();
            else if (c.entryType() == KV::U32)
                result.value = c.getU32();
            else
                LOG_PNC("ZAZ:: Unsuported Value type in OK packet (0x%08X)", key);
            break;
        default: break;
        }
    }
}

void BaseRequest::buildOkResult(UCP::PKT::KVPacket* packet, ProgressStatus& result)
{
    result.code = ProgressStatus::Ok;
    readOkEntries(UCP::PKT::KVCursor(*packet), m_client->uidForChannel(packet->channel()), result);
}

void BaseRequest::onOkPacket(UCP::PKT::KVPacket* packet)
{
    ProgressStatus result;
    buildOkResult(packet, result);
    onSuccess(&result);
}

void BaseRequest::buildErrorResult(UCP::PKT::KVPacket* packet, ProgressStatus& result)
{
    result.code = ProgressStatus::Failed;
    UCP::PKT::Error::Info info = static_cast<UCP::PKT::Error*>(packet)->read();
    result.errorCode = info.code | ProgressStatus::kServerCode;
    result.text = std::move(info.text);
}

void BaseRequest::onErrorPacket(UCP::PKT::KVPacket* packet)
{
    ProgressStatus result;
    buildErrorResult(packet, result);
    onError(&result);
}

} // namespace ZAZ
