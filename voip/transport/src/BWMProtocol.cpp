/*
 * Measures a connection in up to three steps, in fixed order: round trip time, download speed,
 * upload speed, then closes the stream. nextStep picks the next step enabled in m_tests and sends
 * its request; the peer's answers reach onCommand as text frames, and the answer that ends a step
 * calls nextStep again. Other frames are only counted as download bytes. Text goes out through the
 * callbacks of m_stream when they are set, else through the GWTransport taken in onConnected.
 */
#include "BWMProtocol.h"

#include "Exception.h"
#include "GWTransport.h"
#include "Log/Log.h"
#include "Protocols/WEBSocket.h"
#include "SDPParser.h"
#include "Utils/Clock.h"

#include <cstdlib>

namespace qv {

namespace {

// The clock cut to 32 bits. Unsigned differences stay right across its wrap: sent at 4294967290,
// answered at 10, gives 16 ms.
uint32_t nowMs()
{
    return static_cast<uint32_t>(Utils::monotonicMs());
}

} // namespace

BWMProtocol::BWMProtocol(uint32_t tests, int32_t pings, uint32_t ringSize)
    : BWMProtocol(Stream{}, tests, pings, ringSize)
{}

// A ring size of 0 becomes 1, because addRoundTrip divides by the size and takes a remainder with
// it.
BWMProtocol::BWMProtocol(Stream stream, uint32_t tests, int32_t pings, uint32_t ringSize)
    : m_stream(std::move(stream)), m_tests(tests), m_ring(ringSize ? ringSize : 1, 0), m_pingsLeft(pings)
{}

void BWMProtocol::onConnected(ASIO::IOStream* stream)
{
    IProtocol::onConnected(stream);
    if (auto* gw = dynamic_cast<GWTransport*>(stream)) {
        m_transport = gw;
        gw->setFrameSink([this](uint32_t opcode, const uint8_t* data, uint32_t size) { onFrame(opcode, data, size); });
    }
}

void BWMProtocol::send(const std::string& text)
{
    if (m_stream.sendText)
        m_stream.sendText(text);
    else if (m_transport)
        m_transport->sendText(text);
}

void BWMProtocol::closeStream()
{
    if (m_stream.close)
        m_stream.close();
    else if (m_transport)
        m_transport->close();
}

void BWMProtocol::onFrame(uint32_t opcode, const uint8_t* data, uint32_t size)
{
    if (opcode == Protocols::WEBSocket::Text) {
        onCommand(std::string(reinterpret_cast<const char*>(data), size));
        return;
    }
    m_bytesReceived += static_cast<uint64_t>(size) + 4;
}

// The average covers the latest samples held in the ring, while the minimum and maximum cover the
// whole run. With 4 slots, the fifth sample finds m_rttCount at 4, so slot 0, the oldest, leaves
// the sum before it is overwritten.
void BWMProtocol::addRoundTrip(uint32_t rtt)
{
    uint32_t size = static_cast<uint32_t>(m_ring.size());
    uint32_t n = m_rttCount + 1;
    m_rttSum += rtt;
    if (n > size) {
        m_rttSum -= m_ring[m_rttCount % size];
        m_rttAvg = m_rttSum / size;
    } else {
        m_rttAvg = m_rttSum / n;
    }
    m_ring[m_rttCount % size] = rtt;
    if (m_rttCount == 0) {
        m_rttMin = m_rttMax = rtt;
    } else {
        if (rtt < m_rttMin) m_rttMin = rtt;
        if (rtt > m_rttMax) m_rttMax = rtt;
    }
    m_rttCount = n;
    m_rttLast = rtt;
}

void BWMProtocol::onCommand(const std::string& text)
{
    LOG_DBG("Command [%s]", text.c_str());
    if (text.rfind("PONG ", 0) == 0) {
        // The answer carries the time its ping was sent, so no list of outstanding pings is kept.
        addRoundTrip(nowMs() - sdpUInt(std::string_view(text).substr(5)));
        if (m_pingsLeft > 0) {
            sendPing();
        } else {
            LOG_DBG("BWM Ping stat: %u, %u, %u", m_rttMin, m_rttAvg, m_rttMax);
            nextStep();
        }
        return;
    }
    if (text.rfind("UPLOAD_STAT ", 0) == 0) {
        std::vector<std::string> parts;
        for (size_t a = 0; a < text.size();) {
            size_t b = text.find(' ', a);
            if (b == std::string::npos) b = text.size();
            if (b > a) parts.push_back(text.substr(a, b - a));
            a = b + 1;
        }
        uint64_t bytes = parts.size() == 3 ? std::strtoull(parts[1].c_str(), nullptr, 10) : 0;
        uint64_t ms = parts.size() == 3 ? std::strtoull(parts[2].c_str(), nullptr, 10) : 0;
        // Zero milliseconds, also the result of a text without digits, is refused before the
        // division below.
        if (parts.size() != 3 || ms == 0)
            throw Exception("BWMProtocol::onCommand() - incorrect upload stat format [" + text + "]");
        m_uploadSpeed = bytes * 1000 / ms;
        nextStep();
        return;
    }
    if (text == "START_SEND") {
        // Time and bytes restart at the peer's marker, which keeps the request's own trip out of
        // the speed.
        m_startTime = nowMs();
        m_bytesReceived = 0;
        return;
    }
    if (text == "STOP_SEND") {
        uint32_t elapsed = nowMs() - m_startTime;
        // The data may end in the millisecond it started: count that as 1 ms.
        if (elapsed == 0) elapsed = 1;
        m_downloadSpeed = m_bytesReceived * 1000 / elapsed;
        LOG_DBG("Readed %lli bytes in %lli msec (speed %lli B/sec)", static_cast<long long>(m_bytesReceived),
                static_cast<long long>(elapsed), static_cast<long long>(m_downloadSpeed));
        nextStep();
    }
}

void BWMProtocol::sendPing()
{
    send("PING " + std::to_string(nowMs()));
    --m_pingsLeft;
}

void BWMProtocol::nextStep()
{
    // Enabled pings send at least one, even with a count of 0, since the count is first tested
    // when an answer arrives.
    if (m_state < 2 && (m_tests & Ping)) {
        setState(2);
        sendPing();
        return;
    }
    if (m_state < 3 && (m_tests & Download)) {
        m_startTime = nowMs();
        send("START_SEND");
        setState(3);
        return;
    }
    if (m_state < 4 && (m_tests & Upload)) {
        send("UPLOAD_REQUEST");
        setState(4);
        return;
    }
    if (m_state < 5) {
        setState(5);
        closeStream();
    }
}

} // namespace qv
