#pragma once
// DP::Net::QVStreamImpl: the screen-share handle over a session's stream and its screen data manager.
// Holds one use of the session and a reference of the stream; the stream reference is dropped on
// the session's loop. Thread: one user thread at a time; reliable data goes to the loop.
#include "DP/QVBlocks.h"
#include "DP/Net/QVStream.h"
#include "RefObj.h"

namespace DP::Net {

class CQorvaneSDM;
class RDataReceiver;
class SessionImpl;
class Stream;

class QVStreamImpl : public QVStream {
public:
    QVStreamImpl(SessionImpl& session, Stream& stream);
    ~QVStreamImpl() override;

    const char* getName() override;
    uint32_t getDelay() override;
    uint32_t getSentFrames() override;
    bool hasReadySubscriber() override;
    bool hasMeta() override;
    void sendMeta(const uint8_t* data, uint32_t size) override;
    void sendBlock(uint16_t index, const uint8_t* data, uint32_t size) override;
    bool flush() override;
    void sendAppData(const uint8_t* data, uint32_t size) override;
    void sendProperty(const uint8_t* data, uint32_t size, uint32_t id) override;
    void sendLatestData(const uint8_t* data, uint32_t size) override;
    void sendRData(uint32_t sid, uint32_t type, const uint8_t* data, uint32_t size, bool requestAck) override;
    void rewind() override;
    RefObj::Ptr<Data> getNextData() override;
    RefObj::Ptr<Data> getNextRData() override;

    using QVStream::sendBlock;
    using QVStream::sendMeta;

private:
    void closeBlocks(uint16_t kind);

    QVBlocks m_blocks;
    bool m_blocksOpen = false;
    SessionImpl& m_session;
    Stream* m_stream;
    CQorvaneSDM* m_sdm;
    RDataReceiver* m_receiver = nullptr;
    uint32_t m_pullIndex = 0;
};

} // namespace DP::Net
