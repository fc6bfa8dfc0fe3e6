#include "Protocols/TxtProtocol.h"

#include "ASIO/IOStream.h"
#include "Log/Log.h"
#include "Utils/Format.h"
#include "Utils/StrBuffer.h"

#include <cstdarg>
#include <cstring>

namespace Protocols {

namespace {

bool isEol(uint8_t c)
{
    return c == '\r' || c == '\n';
}

uint8_t otherEol(uint8_t c)
{
    return c == '\r' ? '\n' : '\r';
}

} // namespace

TxtProtocol::TxtProtocol(uint32_t lineBufferSize) : m_line(lineBufferSize ? lineBufferSize : 1) {}

TxtProtocol::~TxtProtocol() = default;

void TxtProtocol::onConnected(ASIO::IOStream* stream)
{
    IProtocol::onConnected(stream);
    m_lineStart = 0;
    m_dataEnd = 0;
    m_pendingEol = 0;
    m_stop = false;
    stream->readMode = ASIO::IOStream::ReadSome;
    stream->requestData(m_line.data(), m_line.size());
}

bool TxtProtocol::onDataReceived(ASIO::IOStream* stream, uint8_t*& data, uint32_t& size)
{
    uint8_t* buf = m_line.data();
    const uint32_t cap = m_line.size();
    const uint32_t first = m_dataEnd;
    const uint32_t end = m_dataEnd + size;
    const uint8_t previousEol = static_cast<uint8_t>(m_pendingEol);

    // A single line-end byte closing this read may pair with the first byte of the next one.
    m_pendingEol = 0;
    if (size > 0 && isEol(buf[end - 1]) && !(end - 1 > first && buf[end - 2] == otherEol(buf[end - 1])))
        m_pendingEol = static_cast<char>(buf[end - 1]);

    for (uint32_t i = first; i < end; ++i) {
        const uint8_t c = buf[i];
        if (!isEol(c)) continue;
        if (i == first && i == m_lineStart && previousEol == otherEol(c)) {
            if (Log::enabled(Log::IO1))
                LOG_IO1("%s[%p] colapse splitted EOL", stream ? stream->name() : "", static_cast<void*>(stream));
            m_lineStart = i + 1;
            continue;
        }
        uint32_t eolLen = (i + 1 < end && buf[i + 1] == otherEol(c)) ? 2 : 1;
        buf[i] = 0;
        bool taken = applyLine(reinterpret_cast<char*>(buf + m_lineStart), static_cast<int>(i - m_lineStart));
        // The line's command left the stream or closed it: nothing more is read.
        if (m_stream != stream || stream->state() >= ASIO::IOStream::Closing) return false;
        if (taken) {
            m_lineStart = i + eolLen;
        } else if (m_stop) {
            m_stop = false;
            m_pendingEol = 0;
            m_lineStart = 0;
            m_dataEnd = 0;
            data = buf;
            size = cap;
            return true;
        } else {
            buf[i] = c;
        }
        i += eolLen - 1;
    }

    m_dataEnd = end;
    if (m_lineStart >= m_dataEnd) {
        m_lineStart = 0;
        m_dataEnd = 0;
        data = buf;
        size = cap;
        return true;
    }
    if (m_dataEnd < cap) {
        data = buf + m_dataEnd;
        size = cap - m_dataEnd;
        return true;
    }
    if (m_lineStart == 0) {
        failf("TxtProtocol::onDataReceive() - command to large (max size is: %u bytes)", cap);
        return false;
    }
    std::memmove(buf, buf + m_lineStart, m_dataEnd - m_lineStart);
    m_dataEnd -= m_lineStart;
    m_lineStart = 0;
    data = buf + m_dataEnd;
    size = cap - m_dataEnd;
    return true;
}

void TxtProtocol::sendText(const std::string& text)
{
    if (!m_stream) {
        if (Log::enabled(Log::PNC))
            LOG_PNC("TxtProtocol[%p]::sendText(%s) - no connection fro this protocol", static_cast<void*>(this),
                    text.c_str());
        return;
    }
    m_stream->sendBuffer(new Utils::StrBuffer(text));
}

void TxtProtocol::sendText(const char* text)
{
    if (!m_stream) {
        if (Log::enabled(Log::PNC))
            LOG_PNC("TxtProtocol[%p]::sendText(%s) - no connection fro this protocol", static_cast<void*>(this),
                    text ? text : "");
        return;
    }
    if (text) m_stream->send(text, static_cast<uint32_t>(std::strlen(text)), 0);
}

void TxtProtocol::sendTextf(const char* format, ...)
{
    std::string text;
    va_list ap;
    va_start(ap, format);
    Utils::appendFormatV(text, format, ap);
    va_end(ap);
    sendText(text);
}

} // namespace Protocols
