#pragma once
// qv::VoIPChannel: the transport-independent half of one call's signalling channel: the notice
// queue (one notice in progress at a time), the call state, the local, remote and pending media
// sets, offers and answers turned into media reports, RT responses matched to their requests.
// The WebSocket channel derives from it. Thread: the SIP engine's.
//
// A notice in progress does not stall the queue for ever: an RT line whose RESPONSE never comes,
// or an offer whose answer never comes, fails after noticeTimeoutMs (result 10 to the client);
// "RESPONSE <id> 6" resends the line at most maxResends times, then fails the same way.
#include "CallState.h"
#include "MediaSet.h"
#include "Notice.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace qv {

class VoIPSession;

class VoIPChannel {
public:
    // From the start notice (type 1): local set, secure flag from "secure_media". Throws
    // VoIPException when no media factory is installed or the notice has no such number.
    explicit VoIPChannel(const Notice& start);
    virtual ~VoIPChannel();

    // The transport's side: the description of an offer or an answer, written.
    virtual void sendOffer(const std::string& sdp) = 0;
    virtual void sendAnswer(const std::string& sdp) = 0;
    virtual void sendMessage(const std::string& text) = 0;
    virtual void sendChatMessage(const std::string& from, const std::string& to, const std::string& text,
                                 const std::string& meta) = 0;
    virtual void close() = 0;
    virtual void start(const Notice& notice);

    // From the SIP engine.
    void doNotify(const Notice& notice);
    void sendDTMF(const std::string& digits);
    void hangUp();
    void setClosed();
    void setCallState(CallState state);

    // From the transport. A failure of an answer or an offer (the SDES keying, media the answer
    // does not carry, an offer that leaves no media, a description that cannot be written) is the
    // transport's to end: the call's notice queue is left as it stood.
    [[nodiscard]] Utils::Result<void, Error> onAnswer(const std::shared_ptr<MediaSet>& answer);
    // A final refusal of the offer in progress: its notice fails (10); a refused first offer fails
    // the start (5) and ends the call, as no call can follow it.
    void onOfferRefused();
    [[nodiscard]] Utils::Result<void, Error> onOffer(const std::shared_ptr<MediaSet>& offer);
    void onRTMessage(const std::string& text);
    void onChatMessage(const std::string& from, const std::string& to, const std::string& text,
                       const std::string& meta);
    void processNextNotice();
    const MediaSet& currentParams() const;
    // A notice in progress that waited too long: fails it (result 10) and goes on.
    void onNoticeTimeout(uint64_t generation);

    int32_t callState() const noexcept { return toWire(m_callState); }
    uint32_t sessionId() const noexcept { return m_sessionId; }
    bool busy() const noexcept { return m_busy; }
    size_t queued() const noexcept { return m_queue.size(); }
    const std::shared_ptr<VoIPSession>& session() const noexcept { return m_session; }
    const std::shared_ptr<MediaSet>& local() const noexcept { return m_local; }
    const std::shared_ptr<MediaSet>& remote() const noexcept { return m_remote; }

    uint32_t noticeTimeoutMs = 15000;
    uint32_t maxResends = 3;

protected:
    // The transport arms a one-shot timer that calls onNoticeTimeout(generation); none by default.
    virtual void armNoticeTimer(uint32_t /*ms*/, uint64_t /*generation*/) {}
    void setReady(bool ready);
    bool ready() const noexcept { return m_ready; }
    // The notice in progress stays at the head but the queue may be worked again (491 retry).
    void releaseBusy() { m_busy = false; }
    // Replies code to the notice in progress and goes on with the next.
    void failNotice(int32_t code);
    std::shared_ptr<MediaSetFactory> m_media;

private:
    Utils::Result<void, Error> setMedia(const Notice& notice);
    void finishNotice();
    Utils::Result<void, Error> updateRemoteMedia(const std::shared_ptr<MediaSet>& next, uint32_t force);
    Utils::Result<void, Error> applyRemoteMedia();
    void startNoticeTimer();

    bool m_ready = false;
    uint32_t m_sessionId = 0;
    CallState m_callState = CallState::Idle;
    std::shared_ptr<VoIPSession> m_session;
    bool m_busy = false;
    std::shared_ptr<MediaSet> m_local, m_remote, m_pendingOffer;
    std::deque<Notice> m_queue;
    uint64_t m_generation = 0;
    uint32_t m_resends = 0;
};

} // namespace qv
