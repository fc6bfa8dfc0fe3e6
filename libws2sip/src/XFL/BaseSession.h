#pragma once
// XFL::BaseSession: the reliable side of the XML frame layer: numbers outgoing frames, keeps them
// until the peer acknowledges them, sends them all again when a new connection is attached, and
// drops duplicate incoming frames by number. Lives independently of connections.
// Thread: the loop of the attached connection; the owner calls the writer there too.
#include <cstdint>
#include <memory>

namespace ASIO {
class IOStream;
}

namespace XFL {

class BaseFrameParser;
class BaseFrameWriter;
class OutFrame;

class BaseSession {
public:
    // Creates the base parser and writer; derived sessions install their own (setParser,
    // setWriter).
    BaseSession();
    BaseSession(const BaseSession&) = delete;
    BaseSession& operator=(const BaseSession&) = delete;
    virtual ~BaseSession();

    // Takes a shared reference (throws std::bad_weak_ptr for a stream no longer owned), replacing
    // a previous connection, and sends every queued frame again, oldest first.
    virtual void attachConnection(ASIO::IOStream* stream);
    // Detaches stream when it is the current one (any current one for null): its protocol is
    // taken away and released on the loop, the stream is closed. The queue stays.
    virtual void detachConnection(ASIO::IOStream* stream);
    // Wraps a frame's text for the transport.
    virtual OutFrame* makeFrame(const char* text, uint32_t size, uint32_t id) = 0;
    // Drops the queued frames numbered up to id.
    virtual void onAck(uint32_t id);

    // Queues the frame (numbered lastOutId) and sends it when connected; true when sent.
    bool writeFrame(OutFrame* frame);
    // The envelope of an incoming frame: applies its ack; false for a duplicate to skip.
    bool onFrameHeader(uint32_t id, uint32_t ack);

    BaseFrameParser& parser() { return *m_parser; }
    BaseFrameWriter& writer() { return *m_writer; }
    void setParser(BaseFrameParser* parser);
    void setWriter(BaseFrameWriter* writer);
    ASIO::IOStream* connection() const noexcept { return stream.get(); }
    OutFrame* queueFront() const noexcept { return queueHead; }

    std::shared_ptr<ASIO::IOStream> stream;
    OutFrame* queueHead = nullptr;
    OutFrame* queueTail = nullptr;
    uint32_t lastOutId = 0;
    uint32_t lastReceivedId = 0;
    uint32_t queuedBytes = 0;
    uint32_t queuedCount = 0;

protected:
    // The base acknowledgement handling, without what derived sessions add.
    void dropAcknowledged(uint32_t id);

    BaseFrameParser* m_parser = nullptr;
    BaseFrameWriter* m_writer = nullptr;
};

} // namespace XFL
