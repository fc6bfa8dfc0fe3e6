/*
 * Turns the client's requests into notices for the SIP engine, and the engine's reports and RT
 * text into call, media, hold and mute state that drives the audio and screen facades and the
 * session's callbacks. Requests go through sendNotice, which sends them at once or keeps them
 * while a call is being set up or while added media are being gathered; startCall takes the
 * waiting media changes into its start notice. VoIPClientImpl holds the state, and the public
 * methods mostly read it or pass it on. Sent RT requests are remembered until their RESPONSE,
 * since some take effect only then.
 */
#include "VoIPClient.h"

#include "ASIO/EventLoop.h"
#include "CallState.h"
#include "DevKnobs.h"
#include "FacadeFactory.h"
#include "JSON/Object.h"
#include "JSON/Parser.h"
#include "JSON/Writer.h"
#include "Log/Log.h"
#include "Log/Redact.h"
#include "MediaDispatcher.h"
#include "MediaParams.h"
#include "OLCManager.h"
#include "SIPEngine.h"
#include "SessionController.h"
#include "SignalRedact.h"
#include "VoIPClientImpl.h"
#include "VoIPException.h"
#include "VoIPService.h"
#include "VoIPSession.h"
#include "VoiceControl.h"

#include <boost/asio/ip/address.hpp>

#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <utility>

namespace qv {

namespace {

void addNumber(JSON::ObjectBuilder& b, const char* key, uint32_t value)
{
    b.key(key);
    // The digits go straight to the builder's target, so the value stands in the JSON as a number
    // and not as quoted text. The key has to be written first.
    b.target->append(std::to_string(value));
}

std::string textOf(const JSON::Object& root, const char* key)
{
    JSON::Text t = root.getString(key, JSON::Text());
    // Copied by pointer and length, without relying on a terminating zero. A key that is not there
    // gives an empty string.
    return std::string(t.data(), t.size());
}

void parseObject(const std::string& json, JSON::Object& root)
{
    JSON::parseInto(&root, Utils::StrSlice(json.data(), static_cast<int32_t>(json.size())));
}

// A report's field. Reports come from the call's own channel and reach the client on the session
// loop, whose handler is their only error channel: a field that is missing or does not read
// leaves there.
template <class T>
T readOrLeave(Utils::Result<T, Error> read)
{
    if (!read) throw VoIPException(read.message());
    return std::move(read).value();
}

// For fields a report must have. Fields that may be absent are read with valueOr or portOr, which
// give an empty string or 0 instead of throwing.
std::string reportField(const NoticeAttrs& a, const char* name)
{
    auto it = a.find(name);
    if (it != a.end()) return it->second;
    return readOrLeave<std::string>(
        Utils::Failure(Error::MissingAttribute, std::string("Failed to find attribute '") + name + "' in notice"));
}

int32_t reportNumber(const std::string& text)
{
    return readOrLeave(strictInt(text));
}

int32_t reportInt(const NoticeAttrs& a, const char* name)
{
    return reportNumber(reportField(a, name));
}

std::string valueOr(const NoticeAttrs& a, const char* name)
{
    auto it = a.find(name);
    return it == a.end() ? std::string() : it->second;
}

// Only an absent port becomes 0; one that is there but does not read as a number throws.
uint16_t portOr(const NoticeAttrs& a, const char* name)
{
    auto it = a.find(name);
    return it == a.end() ? uint16_t(0) : static_cast<uint16_t>(reportNumber(it->second));
}

// An endpoint of a report; an address that is neither IPv4 nor IPv6 throws (the address error).
MediaEndpoint endpointOf(const NoticeAttrs& a, const char* address, const char* port)
{
    MediaEndpoint e{valueOr(a, address), portOr(a, port)};
    // Called only for the exception, the result is dropped. An absent address arrives here empty
    // and is refused as well, so an endpoint needs its address while its port may be left out.
    boost::asio::ip::make_address(e.address);
    return e;
}

} // namespace

std::string VoIPClient::LineInfo::toJSON() const
{
    // The opening brace is written here and the closing one by b.close(), so the text is complete
    // only after that call.
    std::string out = "{";
    JSON::ObjectBuilder b(out);
    b.add("SbcUrl", sbcUrl);
    b.add("ToNumber", toNumber);
    b.add("UserName", userName);
    b.add("UserEmail", userEmail);
    b.add("UserNumber", userNumber);
    b.add("UserToken", userToken);
    addNumber(b, "ChatMode", chatMode);
    addNumber(b, "SessionId", sessionId);
    addNumber(b, "SessionKey", sessionKey);
    b.close();
    return out;
}

// The keys must match those of toJSON. A missing key does not fail: texts come out empty and
// numbers as 0.
VoIPClient::LineInfo VoIPClient::LineInfo::fromJSON(const std::string& json)
{
    JSON::Object root;
    parseObject(json, root);
    LineInfo info;
    info.sbcUrl = textOf(root, "SbcUrl");
    info.toNumber = textOf(root, "ToNumber");
    info.userName = textOf(root, "UserName");
    info.userEmail = textOf(root, "UserEmail");
    info.userNumber = textOf(root, "UserNumber");
    info.userToken = textOf(root, "UserToken");
    info.chatMode = root.getUInt("ChatMode", 0);
    info.sessionId = root.getUInt("SessionId", 0);
    info.sessionKey = root.getUInt("SessionKey", 0);
    return info;
}

std::string VoIPClient::ChatMessage::toJSON() const
{
    std::string out = "{";
    JSON::ObjectBuilder b(out);
    b.add("from", from);
    b.add("to", to);
    b.add("text", text);
    b.add("meta", meta);
    b.close();
    return out;
}

VoIPClient::ChatMessage VoIPClient::ChatMessage::fromJSON(const std::string& json)
{
    JSON::Object root;
    parseObject(json, root);
    // Fills the members by position, in the order from, to, text, meta.
    return {textOf(root, "from"), textOf(root, "to"), textOf(root, "text"), textOf(root, "meta")};
}

VoIPClient::VoIPClient()
{
    // The session is made first, because the impl's constructor builds the facades on it.
    m_impl = std::make_unique<VoIPClientImpl>(*this, OLCManager::instance().createSession(this));
    LOG_EVT(" VoIPClient::VoIPClient - %p", static_cast<void*>(this));
}

VoIPClient::~VoIPClient()
{
    // The order matters: once the client has left the registry no new speaker sample finds it, so
    // the wait below covers only those already under way, and the impl with its audio facade is
    // freed after them. A failed unregistering is logged and the teardown goes on.
    const auto unregistered = OLCManager::instance().unregisterSession(this, nullptr);
    if (!unregistered) LOG_FLT("%s", unregistered.message().c_str());
    // A speaker sample that found this client before it left the registry is delivered first.
    if (m_impl) m_impl->m_session->waitForSpeakers();
    m_impl.reset();
    LOG_EVT(" VoIPClient::~VoIPClient - %p", static_cast<void*>(this));
}

const std::shared_ptr<VoIPSession>& VoIPClient::session() const
{
    return m_impl->m_session;
}

AudioFacade* VoIPClient::getAudioEngine() const
{
    return m_impl->m_audio.get();
}

VideoFacade* VoIPClient::getVideoEngine() const
{
    return m_impl->m_video.get();
}

ScreenFacade* VoIPClient::getScreenSharingEngine() const
{
    return m_impl->m_screen.get();
}

// Folds the media changes asked for before the call into the start notice, so that the first offer
// can carry them. The id returned is this client's own count, given before the SIP engine has done
// anything.
int32_t VoIPClient::startCall(const LineInfo& line, const std::string& tag)
{
    auto& d = *m_impl;
    LOG_EVT("Starting call(%s);tag=%s ...", Log::maskedNumber(line.toNumber).c_str(), Log::outsideText(tag).c_str());
    const int32_t id = static_cast<int32_t>(d.m_nextCallId++);
    LOG_EVT("Call got call_id=%d", id);
    Notice start(Notice::Start, d.m_session);
    start.setAttr("info", line.toJSON());
    d.m_callId = id;
    // Only updates are taken out of the list. Other notices, such as messages, stay and go out
    // when the call is connected.
    for (auto it = d.m_pending.begin(); it != d.m_pending.end();) {
        if (it->type() != Notice::Update) {
            ++it;
            continue;
        }
        // The pending notices' attributes are the client's own (setIntAttr), present where asked.
        const bool add = !it->hasAttr("set_media") || *it->getAttr("set_media") != "0";
        // An update without set_media counts as an addition; only the text "0" makes it a removal.
        if (add) {
            if (it->mediaStates().count(1) && it->hasAttr("audio_codec"))
                start.setAttr("audio_codec", *it->getAttr("audio_codec"));
            for (const auto& [type, m] : it->mediaStates()) start.mediaStates().emplace(type, m);
        } else {
            // Updates are worked off in the order they were asked for, so adding type 2 and then
            // removing it starts the call without it.
            for (const auto& [type, m] : it->mediaStates()) start.mediaStates().erase(type);
        }
        if (it->hasAttr("br_force")) start.setAttr("br_force", *it->getAttr("br_force"));
        it = d.m_pending.erase(it);
    }
    // Set for every call, as VoIPChannel's constructor throws when this number is missing.
    start.setIntAttr("secure_media", d.m_secureMedia ? 1 : 0);
    start.setIntAttr("set_media", 1);
    start.setIntAttr("welcome_prompt", d.welcomePrompt() ? 1 : 0);
    start.setIntAttr("all_prompts", d.allPrompts() ? 1 : 0);
    SIPEngine::instance()->notify(start);
    return id;
}

void VoIPClient::terminateCall(int32_t callId)
{
    auto& d = *m_impl;
    // A negative id means the active call, whatever its id is. Another id is only logged.
    if (callId < 0 || callId == d.m_callId) {
        LOG_EVT("Terminating active call for session(%p) with call_id=%d", static_cast<void*>(d.m_session.get()),
                d.m_callId);
        SIPEngine::instance()->notify(Notice(Notice::Terminate, d.m_session));
        return;
    }
    LOG_FLT("Retained call with call_id=%d isn't found to be terminated", callId);
}

uint32_t VoIPClient::getSessionId() const
{
    return m_impl->m_sessionId;
}

uint32_t VoIPClient::nextRequestId()
{
    return m_impl->m_session->nextRequestId();
}

int32_t VoIPClient::callState() const
{
    return m_impl->m_callState;
}

void VoIPClient::addMedia(const MediaStateMap& media)
{
    auto& d = *m_impl;
    Notice n(Notice::Update, d.m_session);
    n.setIntAttr("set_media", 1);
    n.setMediaStates(media);
    auto audio = media.find(1);
    if (audio != media.end()) {
        // The codec of the last active audio report goes before the one asked for: after a report
        // with codec 8, a request for codec 0 still asks for 8. The test is >= 0 because 0 counts
        // as a codec here; -1, set when the call closes, means none.
        n.setIntAttr("audio_codec", d.m_forcedAudioCodec >= 0 ? d.m_forcedAudioCodec : audio->second.id);
        n.setIntAttr("welcome_prompt", d.welcomePrompt() ? 1 : 0);
        n.setIntAttr("all_prompts", d.allPrompts() ? 1 : 0);
    }
    d.sendNotice(std::move(n));
}

void VoIPClient::removeMedia(const MediaStateMap& media)
{
    auto& d = *m_impl;
    Notice n(Notice::Update, d.m_session);
    if (media.count(2)) {
        // With the flag down, an Active report that is still on its way does not start the sharing
        // again in updateMediaState.
        d.m_screenStartPending = false;
        if (d.m_screen) d.m_screen->stop();
    }
    n.setIntAttr("set_media", 0);
    n.setMediaStates(media);
    d.sendNotice(std::move(n));
}

void VoIPClient::enableBroadcasting(int32_t type, bool enable, bool presenter, bool force)
{
    if (type != MediaKind::ScreenSharing && type != MediaKind::Video)
        throw VoIPException("Wrong media type to enable broadcasting");
    LOG_EVT("Enabling broadcasting: media=%d, enable=%d, presenter=%d, force=%d", type, enable ? 1 : 0,
            presenter ? 1 : 0, force ? 1 : 0);
    Notice n(Notice::Update, m_impl->m_session);
    // Mode 2 is used only for enabling without being the presenter; enabling as presenter and
    // disabling both send 0.
    n.mediaStates()[type] = MediaState{type, enable && !presenter ? 2 : 0, -1};
    // With 1 the notice is an addition, which sendNotice may hold back to merge with others. With
    // 0 it is a removal and is not merged.
    n.setIntAttr("set_media", enable ? 1 : 0);
    n.setIntAttr("br_force", force ? 1 : 0);
    m_impl->sendNotice(std::move(n));
}

void VoIPClient::sendDTMF(const std::string& digits)
{
    Notice n(Notice::Dtmf, m_impl->m_session);
    n.setAttr("dtmf", digits);
    // Goes the same way as the other notices, so digits entered while the call is being set up
    // wait in the pending list until it is connected.
    m_impl->sendNotice(std::move(n));
}

void VoIPClient::sendMessage(const std::string& text)
{
    auto& d = *m_impl;
    for (const std::string& line : RTParser::splitLines(text)) {
        const auto f = RTParser::splitFields(line);
        // The form with four fields takes effect at once. A line with five fields is left to
        // onResponse, which waits for the server's consent.
        if (f.size() == 4 && f[0] == "MUTE-SELF") {
            const auto sid = RTParser::toU32(f[3]);
            // Only a mute of the client's own session counts, and any third field other than
            // "False" mutes.
            if (sid && *sid == d.m_sessionId) d.setServerMute(f[2] != "False");
        }
    }
    Notice n(Notice::Message, d.m_session);
    n.setAttr("msg", text);
    d.sendNotice(std::move(n));
    // Remembers the id of each line, so that onResponse can find the request its RESPONSE belongs
    // to.
    d.recordRequests(text);
}

void VoIPClient::onCallStateNotice(const NoticeAttrs& report, VoIPSession* from)
{
    auto& d = *m_impl;
    // A report from a session other than the client's current one is ignored.
    if (from != d.m_session.get()) return;
    // Applied before the session is told, so that its callback finds the new state, session id and
    // media in place.
    d.applyCallState(report);
    LOG_EVT("Active line(call_id=%d) state is changed to %d", d.m_callId, d.m_callState);
    if (d.m_callState == CallState::Closed && d.m_audio) d.m_audio->resetAudioCodec();
    d.m_session->onCallState(d.m_callState);
}

void VoIPClient::onMediaStateNotice(const NoticeAttrs& report)
{
    auto& d = *m_impl;
    if (d.m_audio && reportInt(report, "media_type") == MediaKind::Audio) {
        const int32_t state = reportInt(report, "media_state");
        // The facade gets the codec before applyMediaState below tells the session that audio is
        // active.
        if (state == MediaLineState::Active && report.count("audio_codec"))
            d.m_audio->setAudioCodec(reportInt(report, "audio_codec"));
        if (state == MediaLineState::Removed) d.m_audio->resetAudioCodec();
    }
    d.applyMediaState(report);
}

void VoIPClient::onEndpointNotice(const NoticeAttrs& report)
{
    auto& d = *m_impl;
    if (reportField(report, "media_type") != "2") return;
    const MediaEndpoint server = endpointOf(report, "endpoint_address", "endpoint_port");
    const MediaEndpoint internal = endpointOf(report, "internal_address", "internal_port");
    // The channel reports the endpoints each time it applies a remote set. When all four values
    // are the same the screen facade is not disturbed.
    if (server.address == d.m_screenServer.address && server.port == d.m_screenServer.port &&
        internal.address == d.m_screenInternal.address && internal.port == d.m_screenInternal.port)
        return;
    // Kept even if no sharing is running yet: updateMediaState hands these values to the facade
    // when it starts.
    d.m_screenServer = server;
    d.m_screenInternal = internal;
    d.m_crtFingerprint = valueOr(report, "crt_fingerprint");
    d.m_crtName = valueOr(report, "crt_cname");
    if (d.m_screen) d.m_screen->onEndpointChanged(server, internal, d.m_crtFingerprint, d.m_crtName);
}

void VoIPClient::onRTText(const std::string& text)
{
    auto& d = *m_impl;
    // The list holds only the participants joined in this text; parsing fills it through
    // onMessage.
    d.m_joined.clear();
    try {
        d.parse(text);
    } catch (const std::exception& e) {
        // A parsing error does not hold back the text: it is still delivered, with the
        // participants found up to the error.
        LOG_FLT("RT parsing error: %s", e.what());
    }
    d.m_session->deliverRTText(text, d.m_joined);
}

VoIPClientImpl::VoIPClientImpl(VoIPClient& owner, std::shared_ptr<VoIPSession> session)
    : m_owner(owner), m_session(std::move(session))
{
    setSession();
    // Stays 0 until a call state report brings the session's id.
    m_session->setAttr("SESSION_ID", 0);
    if (DevKnobs::insecureMedia()) {
        m_secureMedia = false;
        LOG_INF("Unsecured RTP media by ZN_SECURE_MEDIA setting");
    }
    reset();
}

VoIPClientImpl::~VoIPClientImpl()
{
    // Detaches the notice timer, so that a callback still running no longer reaches this object.
    reset();
}

// Builds the three facades anew from the current factory; without a factory all three end up null.
// m_session must be set before, as each facade is made for it.
void VoIPClientImpl::setSession()
{
    auto factory = FacadeFactory::current();
    // The agent of the facade before goes over to the new one.
    std::shared_ptr<AudioFacade> audio = factory ? factory->createAudio(m_session) : nullptr;
    if (m_audio && audio) m_audio->handOverAgent(*audio);
    {
        // The speaker samples reach the facade under the session's lock; the old one is freed outside it.
        Utils::MutexLock lock(m_session->speakersLock());
        // After the swap the local variable holds the old facade, which lives until this method
        // returns.
        m_audio.swap(audio);
    }
    if (m_screen) m_screen->detachAgent();
    m_screen = factory ? factory->createScreen(m_session) : nullptr;
    m_video = factory ? factory->createVideo(m_session) : nullptr;
}

void VoIPClientImpl::onSubconferenceChanged(int64_t s)
{
    LOG_EVT("Subconference is changed from %lld to %lld", static_cast<long long>(m_subconference),
            static_cast<long long>(s));
    // Stored first, since broadcasterIfHere compares participants with this value.
    m_subconference = s;
    uint32_t broadcaster = 0;
    // Takes the first session that is in the new subconference and passes the medium test. If
    // there is none, the broadcaster stays 0 and the facade is told that, so it does not keep the
    // one from the subconference just left.
    for (const auto& [id, info] : m_session->getController().getSessions())
        if (info.subconference == s && info.hasMedia(2, 1)) {
            broadcaster = id;
            break;
        }
    if (m_screen) m_screen->onBroadcasterChanged(broadcaster, s);
}

// Tells the screen facade of a broadcaster only if the controller knows the participant and it is
// in the client's own subconference.
void VoIPClientImpl::broadcasterIfHere(uint32_t p)
{
    SessionController::SessionInfo info;
    if (m_screen && m_session->getController().getSessionInfo(p, info) && info.subconference == m_subconference)
        m_screen->onBroadcasterChanged(p, m_subconference);
}

void VoIPClientImpl::onMediaSet(uint32_t p, const std::string& list)
{
    const MediaList media = parseMediaList(list);
    auto screen = media.find(2);
    // Only a list that has type 2 with a non-zero value matters here; a list without it changes
    // nothing.
    if (screen != media.end() && screen->second) broadcasterIfHere(p);
}

VoIPClientImpl::NoticeTimer::NoticeTimer(VoIPClientImpl* owner, boost::asio::io_context& context)
    : owner(owner), m_wait(new ASIO::Timer(context))
{
}

VoIPClientImpl::NoticeTimer::~NoticeTimer()
{
    m_wait->stop();
}

void VoIPClientImpl::NoticeTimer::start(uint32_t ms)
{
    // The callback holds only a weak pointer, so a dropped timer is not kept alive by its own
    // wait. This needs a timer owned by a shared_ptr, as sendNotice makes it.
    std::weak_ptr<NoticeTimer> weak = weak_from_this();
    m_wait->start(ms, [weak] {
        auto self = weak.lock();
        if (self && self->owner) self->owner->onNoticeTimer(self.get());
    });
}

void VoIPClientImpl::dropNoticeTimer()
{
    if (!m_timer) return;
    // Cleared before the pointer is let go: a callback that has already locked the timer keeps it
    // alive a little longer and must find no owner.
    m_timer->owner = nullptr;
    m_timer.reset();
}

// Used at construction, at destruction and when a call closes. Unsent notices, awaited responses
// and the hold state belong to the call that ended and must not carry over into the next.
void VoIPClientImpl::reset()
{
    dropNoticeTimer();
    m_pending.clear();
    m_requests.clear();
    m_held = false;
}

// A notice takes one of three ways: merged into an addition already pending, queued, or sent at
// once. Additions are gathered so that media asked for in quick succession lead to one offer.
void VoIPClientImpl::sendNotice(Notice notice)
{
    bool addition = false;
    if (notice.type() == Notice::Update && notice.hasAttr("set_media")) {
        const auto v = MediaParams::noticeBool(*notice.getAttr("set_media"));
        if (!v) throw VoIPException("bad lexical cast: set_media");
        addition = *v;
    }
    if (addition) {
        for (Notice& p : m_pending) {
            if (p.type() != Notice::Update || !p.hasAttr("set_media") || *p.getAttr("set_media") != "1") continue;
            // If audio is added at 0 ms and video at 40 ms, the second is merged here and one
            // notice with both leaves at 100 ms. For a type already in the pending notice the
            // later entry wins.
            for (const auto& [type, m] : notice.mediaStates()) p.mediaStates()[type] = m;
            if (!notice.mediaStates().empty()) {
                if (notice.hasAttr("audio_codec")) p.setAttr("audio_codec", *notice.getAttr("audio_codec"));
                if (notice.hasAttr("br_force")) p.setAttr("br_force", *notice.getAttr("br_force"));
            }
            return;
        }
        // Without an event loop there is no timer, and the addition is sent below at once if the
        // call state allows it.
        if (ASIO::EventLoop* loop = VoIPService::instance().getIOService()) {
            dropNoticeTimer();
            m_timer = std::make_shared<NoticeTimer>(this, loop->ioContext());
            m_timer->start(100);
        }
    }
    // While the timer runs everything is queued, removals and messages too, so that nothing
    // overtakes the addition being gathered.
    if ((m_callState != CallState::Inactive && m_callState != CallState::Connected) || m_timer) {
        m_pending.push_back(std::move(notice));
        return;
    }
    SIPEngine::instance()->notify(notice);
}

void VoIPClientImpl::onNoticeTimer(NoticeTimer* timer)
{
    // The callback of a timer that has since been replaced does nothing.
    if (timer != m_timer.get()) return;
    dropNoticeTimer();
    // In any other state the notices stay pending until applyCallState sees the call connected or
    // startCall takes the updates in.
    if (m_callState == CallState::Inactive || m_callState == CallState::Connected) flushPending();
}

void VoIPClientImpl::flushPending()
{
    auto engine = SIPEngine::instance();
    while (!m_pending.empty()) {
        engine->notify(m_pending.front());
        m_pending.pop_front();
    }
}

// Stops at the first line that does not read; the requests of the lines before it stay recorded.
void VoIPClientImpl::recordRequests(const std::string& text)
{
    for (const std::string& line : splitLines(text)) {
        const auto f = splitFields(line);
        if (f.size() < 2) {
            LOG_FLT("RT parsing error: %s (%s)", toString(Error::MalformedRequest), redactSignalling(line, 200).c_str());
            return;
        }
        const auto id = toU32(f[1]);
        if (!id) {
            LOG_FLT("RT parsing error: %s", toString(id.error()));
            return;
        }
        // Only a MUTE-SELF line is needed again when its RESPONSE comes; for the others the id is
        // enough.
        m_requests.push_back({static_cast<int32_t>(*id), f[0] == "MUTE-SELF" ? line : std::string()});
    }
}

void VoIPClientImpl::setServerMute(bool mute)
{
    if (auto d = OLCManager::instance().getMediaDispatcher(m_session)) d->setServerMute(mute);
}

void VoIPClientImpl::playLineMuteSound(bool mute)
{
    auto d = std::dynamic_pointer_cast<MediaDispatcher>(OLCManager::instance().getMediaDispatcher(m_session));
    // The sound needs the concrete dispatcher and a voice engine of the right type. If either is
    // missing, nothing is played and nothing fails.
    if (auto voice = d ? std::dynamic_pointer_cast<VoiceControl>(d->getEngine(1)) : nullptr)
        voice->playLineMuteSound(mute);
}

void VoIPClientImpl::reapplyHeld()
{
    // Runs over a copy, because updateMediaState may erase entries and also calls out to the
    // session, either of which could change m_media during the loop.
    for (auto& [type, e] : std::map<int32_t, MediaEntry>(m_media))
        updateMediaState(type, e.mode, toWire(m_held ? MediaLineState::Inactive : MediaLineState::Active));
}

// Chooses by the line's first field and its number of fields. A line that fits no case is passed
// over as a success; only a number that does not read is a failure.
Utils::Result<void, Error> VoIPClientImpl::onMessage(const Fields& f)
{
    const std::string& k = f[0];
    if (k == "NOTIFY-JOIN" && f.size() >= 13) {
        const auto parsed = toU32(f[1]);
        if (!parsed) return Utils::Failure(parsed.error());
        const uint32_t p = *parsed;
        // Collected for onRTText, which hands the list to the session along with the text.
        m_joined.push_back(p);
        if (p == m_sessionId) {
            setServerMute(f[9] == "True");
            m_held = f[12] == "True";
        }
        onMediaSet(p, f[2]);
        // Comes after the new hold flag is set, so that media already known switch to Inactive or
        // back to Active.
        if (p == m_sessionId) reapplyHeld();
    } else if (k == "NOTIFY-SET_MEDIA" && f.size() >= 3) {
        const auto p = toU32(f[1]);
        if (!p) return Utils::Failure(p.error());
        onMediaSet(*p, f[2]);
    } else if (k == "NOTIFY-BROADCAST-START" && f.size() == 3) {
        const auto p = toU32(f[1]);
        if (!p) return Utils::Failure(p.error());
        broadcasterIfHere(*p);
    } else if (k == "NOTIFY-SUBCONFERENCE-ENTER" && f.size() >= 4) {
        const auto s = toI64(f[3]);
        if (!s) return Utils::Failure(s.error());
        const auto p = toU32(f[1]);
        if (!p) return Utils::Failure(p.error());
        // A repeated notice for the subconference the client is already in is ignored.
        if (*p == m_sessionId && *s != m_subconference) onSubconferenceChanged(*s);
    } else if (k == "NOTIFY-SUBCONFERENCE-LEAVE" && f.size() >= 2) {
        const auto p = toU32(f[1]);
        if (!p) return Utils::Failure(p.error());
        // 0 stands for no subconference, so a leave while there is none changes nothing.
        if (*p == m_sessionId && m_subconference != 0) onSubconferenceChanged(0);
    } else if (k == "NOTIFY-HOLD" && f.size() == 5) {
        const auto p = toU32(f[4]);
        if (!p) return Utils::Failure(p.error());
        if (*p == m_sessionId) {
            m_held = f[3] == "True";
            reapplyHeld();
        }
    } else if (k == "NOTIFY-MUTE" && f.size() == 6) {
        const auto p = toU32(f[5]);
        if (!p) return Utils::Failure(p.error());
        if (*p == m_sessionId) setServerMute(f[4] != "False");
    } else if (k == "RESPONSE" && f.size() >= 3) {
        return onResponse(f);
    }
    return {};
}

Utils::Result<void, Error> VoIPClientImpl::onResponse(const Fields& f)
{
    const auto requestId = toU32(f[1]);
    if (!requestId) return Utils::Failure(requestId.error());
    const auto result = toU32(f[2]);
    if (!result) return Utils::Failure(result.error());
    const int32_t id = static_cast<int32_t>(*requestId);
    const int32_t code = static_cast<int32_t>(*result);
    for (auto it = m_requests.begin(); it != m_requests.end(); ++it) {
        // The first recorded request with this id is acted on and removed, whatever the result. A
        // RESPONSE to an unrecorded id is no error.
        if (it->id != id) continue;
        if (!it->text.empty()) {
            const auto q = splitFields(it->text);
            if (q.size() == 5 && q[0] == "MUTE-SELF") {
                const auto p = toU32(q[3]);
                if (!p) return Utils::Failure(p.error());
                // The mute takes effect only with the server's consent, and only for the client's
                // own session with "novoice" as the last field. A refusal leaves the mute as it
                // was.
                if (*p == m_sessionId && q[4] == "novoice" && code == kResponseOk) {
                    // The sound is played only where this environment variable is set, to whatever
                    // value.
                    if (std::getenv("ZN_VOE_ENABLE_SELF_MUTE_PLAYOUT")) playLineMuteSound(q[2] != "False");
                    setServerMute(q[2] != "False");
                }
            }
        }
        m_requests.erase(it);
        return {};
    }
    return {};
}

void VoIPClientImpl::applyCallState(const NoticeAttrs& report)
{
    m_callState = reportInt(report, "call_state");
    auto sid = report.find("session_id");
    // The id is optional in a report; without it the one known so far stays.
    if (sid != report.end()) {
        // A report's failure leaves through the session loop's handler, as a bad call state does.
        const auto id = RTParser::toU32(sid->second);
        if (!id) throw std::invalid_argument(toString(id.error()));
        m_sessionId = *id;
        m_session->setAttr("SESSION_ID", m_sessionId);
    }
    // Sends what was held back while the call was being set up.
    if (m_callState == CallState::Connected) flushPending();
    if (m_callState == CallState::Closed) {
        m_media.clear();
        // Back to no codec, so that the next call asks for the one the client wants.
        m_forcedAudioCodec = -1;
        reset();
        m_screenStartPending = false;
        if (m_screen) m_screen->stop();
    }
}

void VoIPClientImpl::applyMediaState(const NoticeAttrs& report)
{
    const int32_t type = reportInt(report, "media_type");
    const int32_t mode = report.count("media_mode") ? reportInt(report, "media_mode") : 0;
    int32_t state = reportInt(report, "media_state");
    if (!m_media.count(type)) {
        // updateMediaState passes over a type it does not know, so the entry has to exist first.
        // State and mode 0 give it something to compare with.
        m_media[type] = MediaEntry{type, 0, 0};
        if (type == MediaKind::ScreenSharing) m_screenStartPending = true;
        // A medium that first appears while the call is on hold is told to the session twice: with
        // its reported state, such as Active, and then as Inactive by the call below.
        if (m_held) {
            updateMediaState(type, mode, state);
            state = toWire(MediaLineState::Inactive);
        }
    }
    // An Inactive report is passed on only while the call is held; otherwise it is dropped and the
    // medium keeps its state.
    if (state == MediaLineState::Inactive && !m_held) return;
    if (type == MediaKind::ScreenSharing && state == MediaLineState::Active)
        m_screenServer = endpointOf(report, "endpoint_address", "endpoint_port");
    updateMediaState(type, mode, state);
    if (type == MediaKind::Audio && state == MediaLineState::Active && report.count("audio_codec"))
        m_forcedAudioCodec = reportInt(report, "audio_codec");
}

// Stores the new state and mode and tells the session, unless both are unchanged. Returns true
// only if the state changed; a new mode alone is reported but gives false.
bool VoIPClientImpl::updateMediaState(int32_t type, int32_t mode, int32_t state)
{
    auto it = m_media.find(type);
    if (it == m_media.end()) return false;
    if (it->second.state == state && it->second.mode == mode) return false;
    const bool changed = it->second.state != state;
    if (changed && type == MediaKind::ScreenSharing) {
        if (state == MediaLineState::Inactive || state == MediaLineState::Removed) {
            if (m_screen) m_screen->stop();
            // Raised again so that the next Active starts the sharing anew; without it a sharing
            // stopped by hold would not come back.
            m_screenStartPending = true;
        } else if (state == MediaLineState::Active && m_screenStartPending) {
            // Lowered before the start, so that one Active starts the sharing once.
            m_screenStartPending = false;
            if (m_screen) m_screen->onStart(m_sessionId, m_screenServer, m_screenInternal, m_crtFingerprint, m_crtName);
        }
    }
    it->second.state = state;
    it->second.mode = mode;
    m_session->onMediaState(type, mode, state, !changed);
    // Removed only after the session has been told. The iterator must not be used from here on.
    if (state == MediaLineState::Removed) m_media.erase(type);
    return changed;
}

} // namespace qv
