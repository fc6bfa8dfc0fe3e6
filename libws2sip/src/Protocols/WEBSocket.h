#pragma once
// Protocols::WEBSocket: the WebSocket protocol on a stream: the HTTP upgrade on either side, then
// framing, masking, close and ping handling. Fragmented messages are reassembled and delivered
// once, with the opcode of their first frame; control frames are delivered as they come.
// A frame that breaks the protocol (reserved bits or opcodes, a fragmented or long control frame,
// a masked frame from a server, a one-byte close, text that is not UTF-8, checked fragment by
// fragment) is not delivered: the connection fails with a close frame carrying 1002 or 1007, and
// the stream closes once that is written. Derived classes consume the frames (onFrameData,
// onEmptyFrame).
// Thread: the loop of its stream; no locks.
#include "Protocols/BufferedStream.h"
#include "Protocols/HTTP/HeadReader.h"
#include "Protocols/Utf8Stream.h"
#include "Utils/StrSlice.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Utils {
class Buffer;
class StrBuffer;
} // namespace Utils

namespace Protocols {

class WSRequest;

class WEBSocket : public BufferedStream {
public:
    enum ReadState : uint32_t {
        ReadRequest = 1,     // server side, initial
        ReadResponse = 2,    // client side, after sendHandshake
        ReadHeader = 3,      // the two first bytes of a frame
        ReadExtLength = 4,   // extended length (and masking key)
        ReadMaskedShort = 5, // masking key and payload of a short masked frame
        ReadPayload = 6,
    };
    enum ConnState : uint32_t { New = 0, Upgrading = 1, Open = 2, Closing = 3, Closed = 4 };
    enum Flags : uint32_t { CloseReceived = 1, MaskOutgoing = 2, Redirected = 8, Failed = 16 };
    // Close status codes sent when the connection fails.
    enum CloseCode : uint16_t { ProtocolError = 1002, InvalidPayload = 1007 };
    enum Opcode : uint32_t { Continuation = 0, Text = 1, Binary = 2, Close = 8, Ping = 9, Pong = 10 };

    // Appended to a client's key before hashing for the accept value.
    static const std::string kGuid;

    // maximumSize is also the largest frame, and the largest reassembled message, received.
    WEBSocket(uint32_t initialSize, uint32_t maximumSize);
    ~WEBSocket() override;

    uint32_t processData(const uint8_t* data, uint32_t size) override;

    // The server's 101 response, or null to refuse (the caller owns it).
    virtual Utils::StrBuffer* buildUpgradeResponse(WSRequest& request);
    // Parses and verifies the response head; throws on failure.
    virtual void checkUpgradeResponse(const uint8_t* data, uint32_t size);
    virtual void onOpen() {}
    virtual void onFrameData(uint32_t opcode, const uint8_t* data, uint32_t size) = 0;
    virtual void onEmptyFrame(uint32_t /*opcode*/) {}
    // Delivers a received frame (opcode in `opcode`), then handles close and ping.
    virtual void onFrame(const uint8_t* data, uint32_t size);
    // Server side: request headers other than the key, Origin and User-Agent.
    virtual void onHeader(Utils::StrSlice /*name*/, Utils::StrSlice /*value*/) {}

    // Client side: sends the upgrade request on the attached stream.
    void sendHandshake(const std::string& path, const std::string& host);
    void sendFrame(bool fin, uint32_t opcode, const void* data, uint32_t size);
    void close(ASIO::IOStream* stream) override;

    // Writes one frame into buffer (resized); a masked frame gets a fresh random key.
    static void encodeFrame(Utils::Buffer& buffer, bool fin, uint32_t opcode, bool mask, const void* data,
                            uint32_t size);
    // base64(SHA-1(key + kGuid)), padded.
    static std::string acceptValue(Utils::StrSlice key);

    void onConnected(ASIO::IOStream* stream) override;
    void onAllDataSent(ASIO::IOStream* stream) override;
    void onIOError(ASIO::IOStream* stream, uint32_t op, const ASIO::Error& error) override;

    uint32_t readState = ReadRequest;
    bool fin = false;
    uint32_t opcode = 0;
    bool masked = false;
    uint32_t payloadLength = 0;
    uint8_t maskKey[4] = {0, 0, 0, 0};
    uint32_t flags = 0;
    uint32_t connState = New;
    std::string userAgent;
    std::string handshakeKey;
    // Reserved data opcodes (3..7, one bit each) a protocol of its own takes as data frames.
    uint32_t extraDataOpcodes = 0;
    // All of them, for extraDataOpcodes.
    static constexpr uint32_t kReservedDataOpcodes = 0xF8;

protected:
    const char* streamName() const;

private:
    uint32_t readHandshake(const uint8_t* data, uint32_t size);
    // A whole frame's payload has arrived (unmasked).
    void frameComplete(const uint8_t* data, uint32_t size);
    void nextFrame();
    // The first two bytes of a frame break the protocol: the reason, or null.
    const char* headerFault(const uint8_t* data) const;
    // Fails the connection: no more reading, a close frame with code when open, then the stream
    // closes once everything queued is written.
    void failConnection(uint16_t code, const char* why);

    // The upgrade head, bounded like every read by the maximum size.
    HTTP::HeadReader m_headReader;
    std::vector<uint8_t> m_unmasked;
    // Reassembly of a fragmented message.
    bool m_fragmented = false;
    uint32_t m_messageOpcode = 0;
    std::vector<uint8_t> m_message;
    Utf8Stream m_text; // the text message being received
};

} // namespace Protocols
