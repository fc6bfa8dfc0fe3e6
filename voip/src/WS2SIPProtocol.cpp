/*
 * Drives one WebSocket upgrade for a signalling channel and reports its outcome there. Once the
 * stream is connected the handshake is sent; the response is either taken as a redirect, which the
 * channel follows with a new connection, or checked by the base class. onOpen offers the stream to
 * the channel and keeps the channel's session only when it is accepted, and the idle timer depends
 * on that session. After a disconnect the channel handle is dropped.
 */
#include "WS2SIPProtocol.h"

#include "Exception.h"
#include "Log/Log.h"
#include "SignalRedact.h"
#include "WSChannel.h"
#include "XFL/WSSession.h"

#include <cctype>
#include <exception>
#include <string_view>

namespace qv {

namespace {

bool iequalsPrefix(std::string_view line, std::string_view name)
{
    // Header names are compared without regard to case, as HTTP requires. The casts keep bytes
    // above 127 from reaching tolower as negative values, which is undefined.
    if (line.size() < name.size()) return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(line[i])) != std::tolower(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// The status of the head's first line ("HTTP/1.1 301 Moved"), 0 when it has none, and the
// Location header's value.
int32_t readHead(std::string_view head, std::string& location)
{
    int32_t status = 0;
    size_t eol = head.find("\r\n");
    std::string_view first = head.substr(0, eol);
    const size_t sp = first.find(' ');
    // For "HTTP/1.1 301 Moved" the digits after the first blank build 3, 30, 301, and the next
    // blank ends the loop.
    if (sp != std::string_view::npos)
        for (size_t i = sp + 1; i < first.size() && std::isdigit(static_cast<unsigned char>(first[i])); ++i)
            status = status * 10 + (first[i] - '0');
    // Each turn takes one line after a CRLF; the last has no CRLF behind it, which ends the loop.
    // With several Location headers the last one wins.
    while (eol != std::string_view::npos) {
        const size_t b = eol + 2;
        eol = head.find("\r\n", b);
        std::string_view line = head.substr(b, eol == std::string_view::npos ? std::string_view::npos : eol - b);
        if (iequalsPrefix(line, "location:")) {
            std::string_view v = line.substr(9);
            while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
            while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
            location.assign(v);
        }
    }
    return status;
}

} // namespace

WS2SIPProtocol::WS2SIPProtocol(std::weak_ptr<WSChannel> channel, std::string path, std::string host)
    : WSProtocol(2048, 1048576), m_channel(std::move(channel)), m_path(std::move(path)), m_host(std::move(host))
{}

void WS2SIPProtocol::onConnected(ASIO::IOStream* stream)
{
    WSProtocol::onConnected(stream);
    sendHandshake(m_path, m_host);
}

void WS2SIPProtocol::checkUpgradeResponse(const uint8_t* data, uint32_t size)
{
    try {
        std::string location;
        const int32_t status = readHead(std::string_view(reinterpret_cast<const char*>(data), size), location);
        // This lets 301, 302, 303, 307 and 308 through as redirects. 300, 304, 305 and 306 go to
        // the base check like any other status.
        if (status > 300 && status <= 308 && status != 304 && status != 305 && status != 306) {
            if (location.empty()) throwException("Redirect found, but location is empty");
            auto channel = m_channel.lock();
            if (channel) channel->onUpgradeRedirect(location);
            flags |= Redirected;
            return;
        }
        WSProtocol::checkUpgradeResponse(data, size);
    } catch (const Exception& e) {
        LOG_FLT("Bad HTTP Response from WS2SIP Server %s", redactSignalling(e.message).c_str());
        // The channel knows its TCP connection, not the TLS or proxy stream above it, and ignores
        // a report naming another stream. False means no reconnect: a refused upgrade ends the
        // call.
        if (auto channel = m_channel.lock()) channel->onWSConnectionClosed(connection ? connection : m_stream, false);
        throw;
    }
}

void WS2SIPProtocol::onOpen()
{
    auto channel = m_channel.lock();
    if (!channel) {
        LOG_FLT("WS2SIP::onHandShakeCompleted() - not have assigned channel");
        return;
    }
    // A channel that is closing refuses the stream, and session then stays unset.
    if (channel->onWSConnectionReady(m_stream)) session = &channel->ws2sip();
}

void WS2SIPProtocol::onDisconnected(ASIO::IOStream* stream)
{
    WSProtocol::onDisconnected(stream);
    if (auto channel = m_channel.lock()) channel->onWSConnectionClosed(connection ? connection : stream, true);
    m_channel.reset();
}

bool WS2SIPProtocol::onIOTimer(uint32_t readTicksLeft, uint32_t /*writeTicksLeft*/, uint32_t /*writeIdleTicks*/)
{
    // With 4 read ticks left nothing is sent; from 3 down an acknowledgement goes out, provided
    // the link is open and the channel accepted it.
    if (readTicksLeft <= 3 && connState == Open && session) session->sendAck();
    return false;
}

} // namespace qv
