#include "ZAZ/Protocol.h"

#include "ASIO/IOStream.h"
#include "Log/Log.h"
#include "NCrypt/Base64.h"
#include "Protocols/HTTP/Head.h"
#include "Protocols/HTTP/Header.h"
#include "Protocols/HTTP/Response.h"
#include "UCP/PKT/KVPacket.h"
#include "Utils/Random.h"
#include "Utils/StrBuffer.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/PacketProcessors.h"

#include <boost/asio/post.hpp>

namespace ZAZ {

Protocol::Protocol(ClientImpl* client) : m_client(client)
{
    // The session's factories and processors, beside those of the packet library (idempotent).
    registerPacketProcessors();
    sizeLimit = kSizeLimit;
    m_client->addRef();
}

Protocol::~Protocol()
{
    m_client->release();
}

bool Protocol::onIOTimer(uint32_t, uint32_t, uint32_t)
{
    if (!m_handshakePending) m_client->transport().sendPing();
    return false;
}

void Protocol::onConnected(ASIO::IOStream* stream)
{
    stream->setIOTimeOut(ioTimeoutSec, 4);
    if (host.empty()) {
        LPProtocol::onConnected(stream);
        m_client->transport().startLogin();
        return;
    }
    IProtocol::onConnected(stream);
    m_handshakePending = true;

    uint8_t nonce[16];
    Utils::Random random;
    random.fillBytes(nonce, sizeof nonce);
    char key[25] = {};
    NCrypt::base64Encode(nonce, sizeof nonce, key, true);

    auto* request = new Utils::StrBuffer();
    request->appendFormat("GET %s HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n", path.c_str());
    if (!Protocols::HTTP::appendField(request->text, "Host", host)) {
        request->release();
        failf("ZAZ::Protocol: host can't be sent in a header");
        return;
    }
    request->appendFormat("Pragma: no-cache\r\nCache-Control: no-cache\r\nSec-WebSocket-Key: %s\r\n"
                          "Sec-WebSocket-Version: 13\r\n\r\n",
                          key);
    LOG_IO1("%s[%p] send TALK WS request:\r\n%s", stream->name(), static_cast<void*>(stream),
            m_client->transport().maskSecrets(request->text).c_str());
    stream->sendBuffer(request);

    m_handshake.ensureCapacity(kHandshakeBufferSize);
    stream->readMode = ASIO::IOStream::ReadSome;
    stream->requestData(m_handshake.data() + m_handshake.size(), m_handshake.getCapacity() - m_handshake.size());
}

bool Protocol::onDataReceived(ASIO::IOStream* stream, uint8_t*& data, uint32_t& size)
{
    if (!m_handshakePending) return LPProtocol::onDataReceived(stream, data, size);
    if (!onHandshakeData(stream, size)) return false;
    data = m_handshake.data() + m_handshake.size();
    size = m_handshake.getCapacity() - m_handshake.size();
    return true;
}

// Collects the upgrade reply; true asks to read on into the rest of the buffer.
bool Protocol::onHandshakeData(ASIO::IOStream* stream, uint32_t size)
{
    const uint32_t used = m_handshake.size() + size;
    m_handshake.resize(used);
    const char* bytes = reinterpret_cast<const char*>(m_handshake.data());
    const uint32_t head = Protocols::HTTP::headLength(bytes, used);
    if (head == 0) {
        if (used < m_handshake.getCapacity()) {
            LOG_IO1("ZAZ:: %s[%p] WS response not completed (%u bytes), continue reading ...", stream->name(),
                    static_cast<void*>(stream), used);
            return true;
        }
        LOG_FLT("ZAZ:: %s[%p] WS response too large (%u bytes):\r\n%.*s", stream->name(), static_cast<void*>(stream),
                used, static_cast<int>(used), bytes);
        // No error event: the disconnection that follows tells the owner.
        stream->postClose(false);
        return false;
    }
    LOG_IO1("ZAZ:: %s[%p] receive WS response (%u of %u bytes):\r\n%.*s", stream->name(), static_cast<void*>(stream),
            head, used, static_cast<int>(head), bytes);
    Protocols::HTTP::Response response;
    response.parse(bytes, head);
    if (response.status != 101) {
        LOG_FLT("ZAZ:: %s[%p] bad WS response status %u", stream->name(), static_cast<void*>(stream), response.status);
        m_client->transport().onError(3, 0x10000, "Bad WS response code");
        stream->postClose(false);
        return false;
    }
    if (used > head) stream->returnData(m_handshake.data() + head, used - head);
    m_handshake.freeStorage();
    LOG_INF("ZAZ:: %s[%p] WS handshake completed, start ZAZ protocol", stream->name(), static_cast<void*>(stream));
    m_handshakePending = false;
    std::shared_ptr<ASIO::IOStream> keep = stream->ptr();
    boost::asio::post(stream->ioContext(), [keep] { startPackets(keep); });
    return false;
}

void Protocol::startPackets(const std::shared_ptr<ASIO::IOStream>& stream)
{
    const uint32_t s = stream->state();
    auto* self = dynamic_cast<Protocol*>(stream->protocol());
    if ((s != ASIO::IOStream::Connected && s != ASIO::IOStream::Flushing) || !self) {
        LOG_FLT("ZAZ:: %s[%p] fail start ZAZ protocol on closed connection", stream->name(),
                static_cast<void*>(stream.get()));
        return;
    }
    self->LPProtocol::onConnected(stream.get());
    self->m_client->transport().startLogin();
}

void Protocol::onAllDataSent(ASIO::IOStream*) {}

void Protocol::onIOError(ASIO::IOStream* stream, uint32_t op, const ASIO::Error& error)
{
    IProtocol::onIOError(stream, op, error);
    m_client->transport().onError(3, static_cast<uint32_t>(error.code), error.message);
}

void Protocol::onDisconnected(ASIO::IOStream* stream)
{
    LPProtocol::onDisconnected(stream);
    m_client->transport().onDisconnected();
}

bool Protocol::onPacket(Protocols::LPPacket* packet)
{
    auto* p = static_cast<UCP::PKT::BasePacket*>(packet);
    if (!p->hasFlag(UCP::PKT::BasePacket::Response)) return BaseProtocol::onPacket(packet);
    // Every response goes to its pending request, whatever its class (history answers carry
    // room events and shared histories beside messages).
    m_client->transport().onResponse(p);
    return true;
}

} // namespace ZAZ
