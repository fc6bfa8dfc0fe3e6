#pragma once
// Qorvane::ADPStream: the client-side object for one screen-share stream of a DP conference, in
// any role: it binds the DP stream handle to the task thread its codec work runs on. The roles
// (AHostStream, AParticipantStream) derive from it. Made by its client or by the client's user;
// the client keeps a reference while the stream is in its list. attachQVStream, onStreamData and
// onStreamRData come on the client's loop; app_ operations run on the task thread (or inline on
// the caller's thread when there is none).
#include "Qorvane/ClientLink.h"
#include "ASIO/EventLoop.h"
#include "ASIO/Timer.h"
#include "DP/Net/QVStream.h"
#include "Qorvane/ATaskThread.h"
#include "RefObj.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace Qorvane {

class AClient;

class ADPStream : public RefObj {
public:
    static constexpr uint32_t kFlushMs = 40;

    explicit ADPStream(AClient& client);
    ~ADPStream() override;

    // A holder's release (in place of RefObj's): when the client's list is left as the only
    // holder, onLastRelease hands the stream to the client's loop.
    uint32_t release() noexcept;

    void setTaskThread(RefObj::Ptr<ATaskThread> thread);
    // The DP layer attached (stream) or detached (null) a DP screen stream; ownership passes.
    void attachQVStream(DP::Net::QVStream* stream);
    void onStreamData();
    void onStreamRData();
    // Data a node sent to this stream's client (copied; app_onNodeData runs on the task thread).
    void onNodeData(uint32_t fromUserId, const uint8_t* data, uint32_t size);

    // The application asks for a whiteboard painter id; each role says what the id means.
    virtual void requestPainterID(uint32_t id) = 0;

    bool isHost() const noexcept { return m_isHost; }
    const std::string& name() const noexcept { return m_name; }
    uint32_t streamType() const noexcept { return m_type; }
    uint32_t dpStreamId() const noexcept { return m_dpStreamId.load(); }
    uint32_t myUserId() const noexcept { return m_myUserId; }
    // The 40 ms flush timer runs (on the client's loop).
    bool flushing() const noexcept { return m_flushTimer->isActive(); }
    bool startRequested = false;

protected:
    virtual void app_processData();
    virtual void processRData();
    virtual void app_attachQVStream(DP::Net::QVStream* stream);
    virtual void app_onNodeData(uint32_t fromUserId, const uint8_t* data, uint32_t size);
    // Makes the painter match the role's painter id and picture size (on the task thread).
    virtual void syncPainter() = 0;
    // Creates (an id not the current painter's), resizes (the current id) or drops (0) the
    // painter, whose empty picture is background; ends with painterChanged.
    virtual void resizePainter(uint32_t painterId, int32_t width, int32_t height, uint32_t background) = 0;
    // The whiteboard painter was made, resized or dropped (on the task thread).
    virtual void painterChanged() {}
    // Sends the painter's changes, on the task thread: queued (at most once) by a 40 ms tick while
    // a DP stream is attached, a painter exists and its change counter differs from the flushed one.
    virtual void app_flushPaint() {}
    // The role made or dropped its painter (none): the flush timer follows, and its tick reads the
    // painter's change counter (from any thread).
    void setPainterChanges(std::shared_ptr<const std::atomic<uint32_t>> changes);
    // A painter exists and its change counter moved since the last recorded flush (any thread).
    bool painterChangedSinceFlush();

    // Runs fn on the task thread, holding a reference to the stream, or now without a thread.
    void run(std::function<void()> fn);
    // At most one queued run of handler; it runs twice, so nothing that arrives meanwhile waits.
    void runCollapsed(std::atomic<bool>& pending, void (ADPStream::*handler)());

    AClient& m_client;
    std::shared_ptr<ClientLink> m_link; // outlives the client; see ClientLink
    ASIO::EventLoop& m_loop;            // the client's loop, read without touching the client
    bool m_isHost = false;
    std::string m_name;
    uint32_t m_type = 2;
    std::atomic<uint32_t> m_dpStreamId{0};
    RefObj::Ptr<ATaskThread> m_taskThread;
    std::unique_ptr<DP::Net::QVStream> m_stream; // used on the task thread
    DP::Net::QVStream* m_current = nullptr;      // as last given to attachQVStream (its thread only)
    std::atomic<bool> m_processDataPending{false};
    std::atomic<bool> m_processRDataPending{false};
    uint32_t m_myUserId = 0;
    // False for a role that sends its painter's changes itself (the desktop host's capture tick).
    bool m_flushOnTimer = true;
    // The painter's change counter at the last flush; a tick that finds it unchanged queues nothing.
    std::atomic<uint32_t> m_flushedChangeCount{0};

private:
    friend class AClient;

    // Starts or stops the flush timer on the client's loop, as attachment and painter say.
    void syncFlushTimer();
    // The last holder but the client's list let the stream go: AClient::onUnusedStream runs on the
    // client's loop and drops or keeps it there. Reads nothing of the stream, which another thread
    // may destroy meanwhile.
    static void onLastRelease(std::shared_ptr<ClientLink> link, ASIO::EventLoop& loop, ADPStream* stream);

    RefObj::Ptr<ASIO::Timer> m_flushTimer;
    std::atomic<bool> m_flushPending{false};
    std::atomic<bool> m_hasPainter{false};
    std::mutex m_changesLock;
    std::shared_ptr<const std::atomic<uint32_t>> m_painterChanges; // under m_changesLock
    // In the client's stream list (written on the client's loop).
    std::atomic<bool> m_listed{false};
};

} // namespace Qorvane
