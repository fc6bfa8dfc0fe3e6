#pragma once
// Protocols::TxtProtocol: cuts received bytes into lines (CR, LF, CR LF or LF CR) in a fixed
// line buffer and hands each to applyLine. A line longer than the buffer closes the stream.
// Thread: the loop of its stream.
#include "Protocols/IProtocol.h"
#include "Utils/Buffer.h"

#include <cstdint>
#include <string>

namespace Protocols {

class TxtProtocol : public IProtocol {
public:
    explicit TxtProtocol(uint32_t lineBufferSize);
    ~TxtProtocol() override;

    void onConnected(ASIO::IOStream* stream) override;
    bool onDataReceived(ASIO::IOStream* stream, uint8_t*& data, uint32_t& size) override;
    // line is zero-terminated at its end. False keeps the line to offer it again, extended, at the
    // next line end; with the stop flag set, false drops it and the rest of the read.
    virtual bool applyLine(char* line, int length) = 0;

    // A byte string goes as one StrBuffer, a C string as raw bytes.
    void sendText(const std::string& text);
    void sendText(const char* text);
    void sendTextf(const char* format, ...) __attribute__((format(printf, 2, 3)));

protected:
    Utils::Buffer m_line;
    uint32_t m_lineStart = 0;
    uint32_t m_dataEnd = 0;
    bool m_stop = false;
    char m_pendingEol = 0;
};

} // namespace Protocols
