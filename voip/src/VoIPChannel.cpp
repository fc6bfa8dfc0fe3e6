/*
 * Works off one call's notices in turn, sending start and update notices as offers and message
 * notices as single RT lines, and turns what the transport brings back into reports to the
 * session. A notice stays at the head of the queue while it is in progress; an answer, a RESPONSE,
 * a timeout or a failure finishes it, and finishing takes up the next. The queue, the busy flag,
 * the pending offer and the timer generation describe that one notice and have to change together.
 * The local, pending and remote media sets are compared to decide what is offered and what the
 * client hears.
 */
#include "VoIPChannel.h"

#include "Log/Log.h"
#include "MediaState.h"
#include "Log/Redact.h"
#include "MediaControl.h"
#include "OLCManager.h"
#include "RTParser.h"
#include "SignalRedact.h"
#include "VoIPClient.h"
#include "VoIPException.h"
#include "VoIPSession.h"

#include <cstdio>

namespace qv {

namespace {

std::string hex(const std::string& bytes)
{
    std::string out;
    // Room for two digits and the terminating zero that snprintf writes; only the digits are
    // appended.
    char b[3];
    // The unsigned type matters: as a negative char, byte 0x80 would print as ffffff80 and be cut
    // to "ff" instead of "80".
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02x", c);
        out.append(b, 2);
    }
    return out;
}

// A channel that cannot be made throws from its constructor: the SIP engine fails the start
// notice with the text.
std::shared_ptr<MediaSetFactory> factoryOrThrow()
{
    auto f = MediaSetFactory::current();
    if (!f) throw VoIPException(toString(Error::NoMediaFactory));
    return f;
}

// Any non-zero number means secure. An attribute that gives no number throws its own message, so
// the call does not fall back to unsecured media.
bool secureOrThrow(const Notice& start)
{
    const auto secure = start.getIntAttr("secure_media");
    if (!secure) throw VoIPException(secure.message());
    return *secure != 0;
}

} // namespace

// The factory and the session are set in the initialiser list because createLocal needs both. The
// notice is only read here; start() is what queues it.
VoIPChannel::VoIPChannel(const Notice& start) : m_media(factoryOrThrow()), m_session(start.session())
{
    m_local = m_media->createLocal(m_session, secureOrThrow(start));
}

VoIPChannel::~VoIPChannel() = default;

void VoIPChannel::start(const Notice& notice)
{
    // Queued first in any case: a start that comes before the transport is ready waits here until
    // setReady(true) takes it up.
    m_queue.push_back(notice);
    if (m_ready && !m_busy) processNextNotice();
}

void VoIPChannel::setReady(bool ready)
{
    const bool was = m_ready;
    m_ready = ready;
    // Only the change from not ready to ready starts the queue, so a repeated setReady(true) sends
    // nothing twice.
    if (ready && !was && !m_queue.empty() && !m_busy) processNextNotice();
}

void VoIPChannel::doNotify(const Notice& notice)
{
    // Takes in Ending and the states ordered after it. Such a notice is answered with 4 at once
    // and does not enter the queue.
    if (m_callState >= CallState::Ending) {
        LOG_WRN("SIPChannel(%p): skipping notice with type=%d", static_cast<void*>(this), notice.type());
        notice.reply(4);
        return;
    }
    LOG_EVT("VoIPChannel(%p): pending notice with type=%d", static_cast<void*>(this), notice.type());
    if (notice.type() == Notice::Update) {
        m_queue.push_back(notice);
    } else if (notice.type() == Notice::Message) {
        const auto text = notice.getAttr("msg");
        if (!text) {
            // As the SIP engine fails a notice it cannot work off.
            LOG_FLT("Failed to process notice[%i]: %s", notice.type(), text.message().c_str());
            notice.reply(10);
            return;
        }
        // Each line becomes a notice of its own, because a RESPONSE answers one request id: a text
        // of two lines is sent as two messages, the second only after the first is finished.
        for (const std::string& line : RTParser::splitLines(*text)) {
            const auto f = RTParser::splitFields(line);
            if (f.size() < 2) {
                // Without a second field there is no id that a RESPONSE could be matched to. The
                // other lines of the text are still queued.
                LOG_FLT("Skipping malformed RT request: %s", redactSignalling(line).c_str());
                continue;
            }
            Notice one(Notice::Message, notice.session());
            one.setAttr("msg", line);
            one.setAttr("request_id", f[1]);
            m_queue.push_back(std::move(one));
        }
    } else {
        LOG_PNC("VoIPChannel::doNotify(%p) - unknown notify %i", static_cast<void*>(this), notice.type());
    }
    if (m_ready && !m_queue.empty() && !m_busy) processNextNotice();
}

// The head is left in the queue while it is worked on, since onAnswer, onRTMessage,
// onNoticeTimeout and failNotice find the notice in progress there; finishNotice removes it.
void VoIPChannel::processNextNotice()
{
    if (m_queue.empty()) return;
    const Notice& head = m_queue.front();
    LOG_EVT("VoIPChannel(%p): processing notice with type=%d", static_cast<void*>(this), head.type());
    // Set before anything is sent, so that a notice coming in meanwhile through doNotify is only
    // queued.
    m_busy = true;
    // A notice that cannot be worked off fails; the transport and the queue go on.
    const auto fail = [this](const std::string& why) {
        LOG_FLT("VoIPChannel(%p): notice with type=%d failed: %s", static_cast<void*>(this), m_queue.front().type(),
                why.c_str());
        // A failed start is answered with 5, a failed update or message with 10. failNotice then
        // goes on to the next notice, so this may run the whole method again from inside.
        failNotice(m_queue.front().type() == Notice::Start ? 5 : 10);
    };
    try {
        switch (head.type()) {
        case Notice::Start:
        case Notice::Update:
            // Armed before the offer is built. If setMedia finishes the notice at once,
            // finishNotice raises the generation and the timer is void.
            startNoticeTimer();
            if (const auto set = setMedia(head); !set) fail(set.message());
            break;
        case Notice::Message:
            startNoticeTimer();
            if (const auto text = head.getAttr("msg"); !text)
                fail(text.message());
            else
                sendMessage(*text);
            break;
        default: LOG_PNC("VoIPChannel::processNextNotice() - unknown notice %i", head.type()); break;
        }
    } catch (const std::exception& e) {
        // The engines' and the transport's own exceptions.
        fail(e.what());
    }
}

void VoIPChannel::startNoticeTimer()
{
    // Raised before arming, so a timer left over from an earlier notice carries an old number.
    ++m_generation;
    m_resends = 0;
    armNoticeTimer(noticeTimeoutMs, m_generation);
}

void VoIPChannel::onNoticeTimeout(uint64_t generation)
{
    // A timer armed with generation 7 finds 8 once its notice has been finished, and returns. A
    // head given free by releaseBusy is not failed either.
    if (generation != m_generation || !m_busy || m_queue.empty()) return;
    LOG_FLT("SIPChannel(%p): notice with type=%d got no answer in %u ms", static_cast<void*>(this),
            m_queue.front().type(), noticeTimeoutMs);
    failNotice(10);
}

void VoIPChannel::onOfferRefused()
{
    if (m_queue.empty()) return;
    // Only a start refused before the call is connected ends the call. For an update the call goes
    // on with the media it has.
    if (m_queue.front().type() != Notice::Start || m_callState >= CallState::Connected) {
        failNotice(10);
        return;
    }
    // Nothing queued behind the start is sent: the call ends here.
    std::deque<Notice> queue = std::move(m_queue);
    // The queue is taken out before the replies and hangUp, so that they find the channel with
    // nothing in progress. A moved-from deque need not be empty, hence the clear.
    m_queue.clear();
    ++m_generation;
    m_busy = false;
    m_pendingOffer.reset();
    queue.front().reply(5);
    // The same code that doNotify gives to a notice arriving when the call is already ending.
    for (size_t i = 1; i < queue.size(); ++i) queue[i].reply(4);
    hangUp();
}

void VoIPChannel::failNotice(int32_t code)
{
    if (m_queue.empty()) return;
    // The reply has to come first, as finishNotice pops the notice.
    m_queue.front().reply(code);
    finishNotice();
}

// Builds the offer from the local set and the notice and keeps it in m_pendingOffer until onAnswer
// compares it with the answer. Success means that the offer was sent or that there was nothing to
// change.
Utils::Result<void, Error> VoIPChannel::setMedia(const Notice& notice)
{
    auto offer = m_media->createOffer(*m_local, notice);
    if (!offer) return offer.failure();
    m_pendingOffer = std::move(offer).value();
    // Before the first answer there is no remote set, so the first offer is not skipped here.
    // Later an offer with the media already agreed finishes its notice without any signalling.
    if (m_remote && m_pendingOffer->sameMedia(*m_remote, true)) {
        LOG_EVT("Skipping set media request: no changes have been found");
        finishNotice();
        return {};
    }
    const auto sdp = m_pendingOffer->writeSDP();
    if (!sdp) return sdp.failure();
    sendOffer(*sdp);
    return {};
}

// The common end of a notice in progress, good or bad. It sends no reply itself; failNotice does
// that beforehand.
void VoIPChannel::finishNotice()
{
    if (!m_queue.empty()) {
        LOG_EVT("SIPChannel(%p): notice with type=%d was processed", static_cast<void*>(this), m_queue.front().type());
        m_queue.pop_front();
    }
    ++m_generation; // a timer of the finished notice finds nothing to do
    m_busy = false;
    m_pendingOffer.reset();
    // Comes last because the next notice sets the busy flag, the generation and the pending offer
    // anew.
    processNextNotice();
}

const MediaSet& VoIPChannel::currentParams() const
{
    // While an offer is unanswered its set is the current one, not the local set it was made from.
    return m_pendingOffer ? *m_pendingOffer : *m_local;
}

Utils::Result<void, Error> VoIPChannel::onAnswer(const std::shared_ptr<MediaSet>& answer)
{
    uint32_t force = 0;
    if (m_pendingOffer && m_pendingOffer->mediaMask() != answer->mediaMask()) {
        // The exclusive or leaves the media on which offer and answer differ. With 1 and 4 offered
        // (mask 5) and only 1 answered, force is 4: medium 4 leaves the pending offer and is
        // reported even if its state looks unchanged.
        force = m_pendingOffer->mediaMask() ^ answer->mediaMask();
        for (int32_t m : {1, 4, 8})
            if (force & static_cast<uint32_t>(m)) m_pendingOffer->removeMediaFromNotice(m);
    }
    if (m_pendingOffer)
        if (const auto applied = m_media->apply(m_local, *m_pendingOffer, *answer); !applied) return applied;
    // The local set must end with exactly the media answered. A failure returns before the remote
    // set or the call state is touched.
    if (m_local->mediaMask() != answer->mediaMask())
        return Utils::Failure(Error::MediaNotAnswered,
                              "Failed to establish call with media type " + std::to_string(m_local->mediaMask()));
    // No remote set yet means that this is the first answer. The session id is stored first
    // because the report sent by setCallState carries it.
    if (!m_remote) {
        m_sessionId = answer->connectionId();
        setCallState(CallState::Connected);
    }
    if (const auto updated = updateRemoteMedia(answer, force); !updated) return updated;
    finishNotice();
    return {};
}

Utils::Result<void, Error> VoIPChannel::onOffer(const std::shared_ptr<MediaSet>& offer)
{
    for (int32_t m : {1, 4, 8}) {
        if (offer->hasMedia(m)) {
            const int32_t mirror = m_media->mirrorDirection(offer->direction(m));
            if (m_local->direction(m) != mirror) m_local->setDirection(m, mirror);
        } else {
            m_local->removeMediaFromNotice(m);
        }
    }
    // Tested before the remote set is replaced, so a wholly rejected offer is not reported to the
    // session as new media.
    if (m_local->noEndpoints()) return Utils::Failure(Error::AllMediaRejected);
    if (const auto updated = updateRemoteMedia(offer, 0); !updated) return updated;
    const auto sdp = m_local->writeSDP();
    if (!sdp) return sdp.failure();
    sendAnswer(*sdp);
    return {};
}

// Collects a report for each medium that changed, but sends them only after the new set is stored
// and applied. An endpoint that cannot be read therefore fails the update before the client has
// heard of any of it.
Utils::Result<void, Error> VoIPChannel::updateRemoteMedia(const std::shared_ptr<MediaSet>& next, uint32_t force)
{
    std::vector<NoticeAttrs> reports;
    // Pairs of the medium's bit in a media set and the type number used in reports: bit 4 is
    // reported as 2, bit 8 as 4.
    const int32_t types[3][2] = {{1, 1}, {4, 2}, {8, 4}};
    for (const auto& t : types) {
        const int32_t m = t[0], v = t[1];
        // With no remote set the old state and direction count as 0, so a medium that is also 0 in
        // the new set gives no report.
        const int32_t oldState = m_remote ? m_remote->mediaState(m) : 0;
        const int32_t newState = next->mediaState(m);
        const int32_t oldMode = m_remote ? m_remote->direction(m) : 0;
        const int32_t newMode = next->direction(m);
        if (oldState == newState && oldMode == newMode && !(force & static_cast<uint32_t>(m))) continue;
        if (m == 1 && newState == MediaLineState::Active) m_local->setAudioCodec(next->firstCodec());
        NoticeAttrs r;
        const int32_t reported = newState == MediaLineState::Unknown ? toWire(MediaLineState::Removed) : newState;
        r["media_type"] = std::to_string(v);
        r["media_state"] = std::to_string(reported);
        r["media_mode"] = std::to_string(newMode);
        if (newState == MediaLineState::Active) {
            const auto ep = next->endpoint(m);
            if (!ep) return ep.failure();
            r["endpoint_address"] = ep->address;
            r["endpoint_port"] = std::to_string(ep->port);
            if (v == MediaKind::Audio) r["audio_codec"] = std::to_string(next->firstCodec());
        }
        LOG_EVT("SIPChannel(%p): media(%d) has state [%d] and mode [%d]", static_cast<void*>(this), v, reported,
                newMode);
        reports.push_back(std::move(r));
    }
    // Must precede applyRemoteMedia, which reads the endpoints from m_remote.
    m_remote = next;
    if (const auto applied = applyRemoteMedia(); !applied) return applied;
    if (m_session)
        for (const auto& r : reports) m_session->onMediaStateNotice(r);
    return {};
}

Utils::Result<void, Error> VoIPChannel::applyRemoteMedia()
{
    if (!m_remote || !m_session) return {};
    auto d = OLCManager::instance().getMediaDispatcher(m_session);
    if (!d) return {};
    // Medium 1 goes before 2, so only one of setupVoice and setupNoVoice is called.
    if (m_local->hasMedia(1) || m_local->hasMedia(2)) {
        const int32_t voice = m_local->hasMedia(1) ? 1 : 2;
        const auto ep = m_remote->endpoint(voice);
        if (!ep) return ep.failure();
        if (voice == 1)
            d->setupVoice(*ep, m_remote->firstCodec());
        else
            d->setupNoVoice(*ep);
    }
    if (m_local->hasMedia(4) && m_remote->mediaState(4) == 4) {
        NoticeAttrs r;
        const auto ep = m_remote->endpoint(4);
        if (!ep) return ep.failure();
        const auto in = m_remote->internalEndpoint(4);
        if (!in) return in.failure();
        // The report number for bit 4; VoIPClient::onEndpointNotice ignores a report with another
        // type.
        r["media_type"] = "2";
        r["endpoint_address"] = ep->address;
        r["endpoint_port"] = std::to_string(ep->port);
        r["internal_address"] = in->address;
        r["internal_port"] = std::to_string(in->port);
        r["crt_fingerprint"] = hex(m_remote->cryptoKey(4, 3));
        r["crt_cname"] = m_remote->cryptoKey(4, 4);
        m_session->onMediaNotice(r);
    }
    if (m_local->hasMedia(8)) {
        const auto ep = m_remote->endpoint(8);
        if (!ep) return ep.failure();
        d->setupVideo(*ep);
    }
    return {};
}

// Takes out the lines the channel deals with itself and passes the rest on as one text. A RESPONSE
// that finishes its request is passed on too, because VoIPClientImpl::onResponse acts on it.
void VoIPChannel::onRTMessage(const std::string& text)
{
    std::string out;
    for (const std::string& line : RTParser::splitLines(text)) {
        const auto f = RTParser::splitFields(line);
        bool consumed = false;
        if (!m_queue.empty() && m_queue.front().type() == Notice::Message && m_busy && f.size() >= 3 &&
            f[0] == "RESPONSE") {
            // Every queued message notice carries its text and request id (doNotify sets them).
            if (f[1] == m_queue.front().getAttr("request_id").valueOr(std::string())) {
                if (f[2] == "6") {
                    consumed = true;
                    // With the default of 3 the line goes out at most four times. The timer is not
                    // armed again, so all sendings share the first one's time limit.
                    if (m_resends < maxResends) {
                        ++m_resends;
                        LOG_EVT("SIPChannel(%p): have to retransmit the last message", static_cast<void*>(this));
                        sendMessage(m_queue.front().getAttr("msg").valueOr(std::string()));
                    } else {
                        LOG_FLT("SIPChannel(%p): request %s still refused after %u resends", static_cast<void*>(this),
                                redactSignalling(f[1], 40).c_str(), maxResends);
                        failNotice(10);
                    }
                } else {
                    finishNotice();
                }
            } else {
                LOG_FLT("SIPChannel(%p): received unknown RT response [id=%s]", static_cast<void*>(this),
                        redactSignalling(f[1], 40).c_str());
            }
        } else if (!f.empty() && f[0] == "PING") {
            Notice pong(Notice::Message, m_session);
            pong.setAttr("msg", "PONG 1");
            doNotify(pong);
            consumed = true;
        }
        if (!consumed) out.append(line).push_back('\n');
    }
    if (m_session && !out.empty()) m_session->onRTNotice({{"message", out}});
}

void VoIPChannel::onChatMessage(const std::string& from, const std::string& to, const std::string& text,
                                const std::string& meta)
{
    if (!m_session) {
        LOG_PNC("VoIPChannel[%p]::onChatMessage() - session is NULL", static_cast<void*>(this));
        return;
    }
    m_session->onMessageNotice({{"message", VoIPClient::ChatMessage{from, to, text, meta}.toJSON()}});
}

void VoIPChannel::sendDTMF(const std::string& digits)
{
    if (!m_session) return;
    // The digits stay out of the log: they carry PINs and card numbers.
    LOG_EVT("Sending DTMF '%s' to channel [%p] ...", Log::textSize(digits).c_str(), static_cast<void*>(this));
    if (!(m_local->mediaMask() & 1u)) return m_session->onDTMFResult(9);
    if (m_callState != CallState::Connected) return m_session->onDTMFResult(4);
    // The whole string is checked before anything is sent: "12a" is refused with 8 and not even
    // "12" goes out.
    for (char c : digits) {
        if ((c >= '0' && c <= '9') || c == '*' || c == '#') continue;
        LOG_FLT(" * ERROR: found invalid code in DTMF sequence: %s", redactSignalling(std::string(1, c), 8).c_str());
        return m_session->onDTMFResult(8);
    }
    if (auto d = OLCManager::instance().getMediaDispatcher(m_session)) d->sendDTMF(digits);
    m_session->onDTMFResult(1);
}

void VoIPChannel::hangUp()
{
    // Set before close, so that notices arriving while the transport closes are answered with 4.
    setCallState(CallState::Ending);
    close();
}

void VoIPChannel::setClosed()
{
    setCallState(CallState::Closed);
}

void VoIPChannel::setCallState(CallState state)
{
    LOG_EVT("VoIPChannel(%p): set call state [%d]", static_cast<void*>(this), toWire(state));
    m_callState = state;
    if (m_session)
        m_session->onChannelNotice({{"call_state", std::to_string(toWire(state))},
                                    {"session_id", std::to_string(m_sessionId)}});
}

} // namespace qv
