#include "ASIO/HTTPProxyTransport.h"

#include "Exception.h"
#include "Log/Log.h"
#include "Protocols/HTTP/Response.h"
#include "Utils/Format.h"
#include "Utils/StrBuffer.h"

#include <boost/asio/post.hpp>

#include <arpa/inet.h>

#include <cctype>
#include <cstring>
#include <exception>
#include <string_view>

namespace ASIO {

namespace {

// Characters that would end the CONNECT line or change the authority it names.
bool unsafeHostChar(unsigned char c)
{
    return c <= 0x20 || c == 0x7F || std::strchr(":/?#@[]\\", c) != nullptr;
}

bool isIPv6(const std::string& text)
{
    unsigned char buf[16];
    return inet_pton(AF_INET6, text.c_str(), buf) == 1;
}

// The bytes of a proxy reply for a log line, with the values of any Proxy-Authorization lines
// replaced, so no credential reaches the log.
std::string maskedForLog(const uint8_t* data, uint32_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    static constexpr std::string_view kName = "proxy-authorization:";
    size_t lineStart = 0;
    while (lineStart < text.size()) {
        size_t lineEnd = text.find_first_of("\r\n", lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        if (lineEnd - lineStart >= kName.size()) {
            bool match = true;
            for (size_t i = 0; i < kName.size() && match; ++i)
                match = static_cast<char>(std::tolower(static_cast<unsigned char>(text[lineStart + i]))) == kName[i];
            if (match) {
                size_t valueStart = lineStart + kName.size();
                text.replace(valueStart, lineEnd - valueStart, " ********");
                lineEnd = valueStart + 9;
            }
        }
        lineStart = lineEnd + 1;
    }
    return text;
}

} // namespace

HTTPProxyTransport::HTTPProxyTransport(EventLoop& loop, Protocols::IProtocol* upperProtocol)
    : IOTransport(loop, "HTTPProxyTransport", upperProtocol), m_headReader(kResponseBuffer)
{}

HTTPProxyTransport::~HTTPProxyTransport() = default;

void HTTPProxyTransport::requestData(uint8_t*, uint32_t)
{
    throwException("HTTPProxyTransport::requestData() - not allowed");
}

void HTTPProxyTransport::sendBuffer(Utils::IBuffer* buffer)
{
    if (buffer) buffer->release();
    throwException("HTTPProxyTransport::sendBuffer() - not allowed");
}

std::string HTTPProxyTransport::authority(const std::string& host, uint32_t port)
{
    if (port == 0 || port > 65535) throwExceptionf("HTTPProxyTransport - bad target port %u", port);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']' && isIPv6(host.substr(1, host.size() - 2)))
        return Utils::format("%s:%u", host.c_str(), port);
    if (isIPv6(host)) return Utils::format("[%s]:%u", host.c_str(), port);
    if (host.empty() || host.size() > 255) throwException("HTTPProxyTransport - bad target host");
    for (char c : host)
        if (unsafeHostChar(static_cast<unsigned char>(c))) throwException("HTTPProxyTransport - bad target host");
    return Utils::format("%s:%u", host.c_str(), port);
}

void HTTPProxyTransport::onConnected(IOStream* stream)
{
    IOTransport::onConnected(stream);
    std::string target = authority(targetHost, targetPort);
    auto* request = new Utils::StrBuffer;
    request->appendFormat("CONNECT %s HTTP/1.1\r\nHost: %s\r\n\r\n", target.c_str(), target.c_str());
    stream->sendBuffer(request);
    LOG_DBG("%s[%p]::onConnected(%p)", m_name, static_cast<void*>(this), static_cast<void*>(stream));
    m_response.ensureCapacity(kResponseBuffer);
    m_response.resize(0);
    m_headReader.reset();
    stream->readMode = ReadSome;
    stream->requestData(m_response.data(), kResponseBuffer);
}

bool HTTPProxyTransport::onDataReceived(IOStream* stream, uint8_t*& data, uint32_t& size)
{
    if (Log::enabled(Log::DBG)) {
        std::string text = maskedForLog(data, size);
        LOG_DBG("%s[%p]::onDataReceived(%u):\n%.*s", m_name, static_cast<void*>(this), size, int(text.size()),
                text.data());
    }
    m_response.resize(m_response.size() + size);
    uint32_t used = m_response.size();
    uint32_t head = m_headReader.find(m_response.data(), used);
    if (head != 0) {
        LOG_DBG("Found HTTP Proxy response. Size: %u (in %u readed bytes)", head, used);
        Protocols::HTTP::Response response;
        response.parse(reinterpret_cast<const char*>(m_response.data()), head);
        if (response.status != 200)
            throw Exception("HTTP Proxy decline connection to [" + targetHost + ":" + std::to_string(targetPort) +
                            "] with status " + std::to_string(response.status) + ", reason: " + response.reason.str());
        if (used > head) stream->returnData(m_response.data() + head, used - head);
        auto self = std::static_pointer_cast<HTTPProxyTransport>(ptr());
        auto lower = stream->ptr();
        boost::asio::post(ioContext(), [self, lower] { completeProxyConnection(self, lower); });
        return false;
    }
    if (m_headReader.exceeded(used)) {
        std::string text = maskedForLog(m_response.data(), used);
        throwExceptionf("HTTP Proxy response too large[%u]:\r\n%.*s", used, int(text.size()), text.data());
    }
    data = m_response.data() + used;
    size = kResponseBuffer - used;
    return true;
}

void HTTPProxyTransport::completeProxyConnection(const std::shared_ptr<HTTPProxyTransport>& transport,
                                                 const std::shared_ptr<IOStream>& stream)
{
    if (transport->state() == Closed || stream->state() == Closed) {
        LOG_DBG("completeProxyConnection(%p, %p) - stream or/and transport was closed",
                static_cast<void*>(stream.get()), static_cast<void*>(transport.get()));
        return;
    }
    Protocols::IProtocol* upper = transport->protocol();
    transport->setProtocol(nullptr);
    stream->setProtocol(upper);
    transport->release(stream.get());
    if (!upper) return;
    try {
        upper->onConnected(stream.get());
    } catch (const std::exception& e) {
        stream->reportIOError(CONNECT, Error(e.what(), Error::kGeneric));
    } catch (...) {
        stream->reportIOError(CONNECT, Error("UNKNOWN", Error::kGeneric));
    }
}

} // namespace ASIO
