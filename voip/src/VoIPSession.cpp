/*
 * Hands what the engine's threads report to the call's client, chiefly by posting to the service
 * loop through toClient or toAudio and looking the client up when the handler runs. RT text takes
 * two routes: deliverRTText passes it through the RT filter, the client and then the controller,
 * while onRTNotice goes to the controller first and the client second. Speaker levels skip the
 * loop and are delivered on the calling thread. The posting calls use shared_from_this, so a
 * shared handle must own the session before they run. Attributes, RT filter and speaker levels
 * have separate locks.
 */
#include "VoIPSession.h"

#include "ASIO/EventLoop.h"
#include "AudioFacade.h"
#include "CallSessionSeam.h"
#include "FacadeFactory.h"
#include "Log/Log.h"
#include "OLCManager.h"
#include "RTFilter.h"
#include "RTParser.h"
#include "SIPEngine.h"
#include "SessionController.h"
#include "VoIPClient.h"
#include "VideoFacade.h"
#include "VoIPService.h"

namespace qv {

namespace {

// The facades and engines below the call layer find a session's SBC record through their
// factory seam, and the rest of what they read of it through the session seam.
[[maybe_unused]] const bool g_sessionSeams = [] {
    // The initialiser runs for its side effects; the bool only gives the lambda something to
    // initialise.
    FacadeFactory::setSessionSbc([](const VoIPSession& session) { return session.sbcInfo(); });
    SessionSeam::install(std::make_shared<CallSessionSeam>());
    return true;
}();

} // namespace

// Members are built in declaration order, so the controller is made before m_sbcInfo exists and
// before shared_from_this works. Its constructor may keep the reference but must not use either
// through it.
VoIPSession::VoIPSession()
    : m_controller(std::make_unique<SessionController>(*this)), m_sbcInfo(std::make_shared<SBCInfo>())
{
    LOG_EVT(" VoIPSession::VoIPSession - %p", static_cast<void*>(this));
}

VoIPSession::~VoIPSession()
{
    LOG_EVT(" VoIPSession::~VoIPSession - %p", static_cast<void*>(this));
    // A channel may hold the same record and outlive the session, so the record is emptied under
    // its lock instead of being left to the last owner.
    Utils::MutexLock guard(m_sbcInfo->lock);
    m_sbcInfo->clear();
}

std::string VoIPSession::attr(const std::string& name) const
{
    // The value is returned as a copy, so it stays valid after the lock is released. An unknown
    // name gives the same empty text as an attribute set to empty; the log line is the difference.
    Utils::MutexLock guard(m_lock);
    auto it = m_attributes.find(name);
    if (it == m_attributes.end()) {
        LOG_PNC("VoIPSession::attr(%s) - session attribute not found !", name.c_str());
        return {};
    }
    return it->second;
}

Utils::Result<uint32_t, Error> VoIPSession::attrInt(const std::string& name) const
{
    return RTParser::toU32(attr(name));
}

void VoIPSession::setAttr(const std::string& name, const std::string& value)
{
    Utils::MutexLock guard(m_lock);
    m_attributes[name] = value;
}

VoIPClient* VoIPSession::getVoIPClient()
{
    // Looked up afresh at each call, with no pointer kept in the session, so an unregistered
    // client is not found again.
    return OLCManager::instance().getClient(shared_from_this());
}

void VoIPSession::terminate()
{
    SIPEngine::instance()->notify(Notice(Notice::Terminate, shared_from_this()));
}

void VoIPSession::toClient(std::function<void(VoIPClient&)> fn)
{
    auto self = shared_from_this();
    ASIO::EventLoop* loop = VoIPService::instance().getIOService();
    // Without a service loop the event is dropped, not kept for later.
    if (!loop) return;
    // The client is searched for when the handler runs, not when it is posted: one that left in
    // between is not called.
    loop->post([self, fn = std::move(fn)] {
        if (VoIPClient* client = self->getVoIPClient()) fn(*client);
    });
}

void VoIPSession::onStartResult(int32_t code)
{
    toClient([code](VoIPClient& c) { c.onStartCallResult(code); });
}

void VoIPSession::onTerminateResult(int32_t code)
{
    toClient([code](VoIPClient& c) { c.onTerminateResult(code); });
}

void VoIPSession::onDTMFResult(int32_t code)
{
    toClient([code](VoIPClient& c) { c.onDTMFResult(code); });
}

void VoIPSession::onMessageResult(int32_t code)
{
    toClient([code](VoIPClient& c) { c.onMessageResult(code); });
}

void VoIPSession::onChannelNotice(const NoticeAttrs& report)
{
    // A plain pointer is enough here, because toClient's handler holds a strong handle while fn
    // runs. The report is copied, since the caller's reference may end before then.
    VoIPSession* self = this;
    toClient([report, self](VoIPClient& c) { c.onCallStateNotice(report, self); });
}

void VoIPSession::onMessageNotice(const NoticeAttrs& report)
{
    toClient([report](VoIPClient& c) {
        auto it = report.find("message");
        c.onChatMessage(VoIPClient::ChatMessage::fromJSON(it == report.end() ? std::string() : it->second));
    });
}

void VoIPSession::onMediaNotice(const NoticeAttrs& report)
{
    toClient([report](VoIPClient& c) { c.onEndpointNotice(report); });
}

void VoIPSession::onMediaStateNotice(const NoticeAttrs& report)
{
    toClient([report](VoIPClient& c) { c.onMediaStateNotice(report); });
}

void VoIPSession::onRTNotice(const NoticeAttrs& report)
{
    auto it = report.find("message");
    const std::string text = it == report.end() ? std::string() : it->second;
    auto self = shared_from_this();
    ASIO::EventLoop* loop = VoIPService::instance().getIOService();
    if (!loop) return;
    loop->post([self, text] {
        VoIPClient* client = self->getVoIPClient();
        if (!client) return;
        // The controller parses first, so a client that reads it from onRTText finds this text
        // already handled. deliverRTText uses the opposite order.
        self->m_controller->parseRT(text, true);
        client->onRTText(text);
    });
}

RTFilter* VoIPSession::getRTFilterPlugins()
{
    // The lock covers both the check and the creation, so two threads asking at once get the same
    // filter. A null result for want of a loop is not remembered, and a later call tries again.
    Utils::MutexLock guard(m_filterLock);
    if (m_rtFilter) return m_rtFilter.get();
    ASIO::EventLoop* loop = VoIPService::instance().getIOService();
    if (!loop) return nullptr;
    // The session owns the filter, so a strong handle in the sink's functions would form a cycle
    // and the session would never be destroyed.
    std::weak_ptr<VoIPSession> weak = weak_from_this();
    RTFilter::Sink sink;
    sink.nextCommand = [weak]() -> uint32_t {
        auto self = weak.lock();
        // The counter is incremented before use, so a live session's numbers start at 1; 0 stands
        // for a session that has gone.
        return self ? self->nextRequestId() : 0;
    };
    sink.send = [weak](const std::string& line) {
        auto self = weak.lock();
        VoIPClient* client = self ? self->getVoIPClient() : nullptr;
        if (!client) return false;
        try {
            // The filter is told of a failed send by false, the same answer as for a client that
            // is gone; the exception stops here.
            client->sendMessage(line);
        } catch (const std::exception& e) {
            LOG_FLT("RT line not sent: %s", e.what());
            return false;
        }
        return true;
    };
    sink.hasClient = [weak] {
        auto self = weak.lock();
        return self && self->getVoIPClient() != nullptr;
    };
    m_rtFilter = std::make_unique<RTFilter>(*loop, std::move(sink));
    return m_rtFilter.get();
}

void VoIPSession::deliverRTText(const std::string& text, const std::vector<uint32_t>& joined)
{
    auto self = shared_from_this();
    ASIO::EventLoop* loop = VoIPService::instance().getIOService();
    if (!loop) return;
    loop->post([self, text, joined] {
        // The filter works on a copy. A false answer ends the delivery, and so does a text left
        // empty, in which case neither the client nor the controller hears of the line.
        std::string rest = text;
        // The media transport's lines (direct-path negotiation, answers to its own lines) stop here.
        if (RTFilter* filter = self->getRTFilterPlugins())
            if (!filter->onRTMessage(rest)) return;
        if (rest.empty()) return;
        VoIPClient* client = self->getVoIPClient();
        if (!client) return;
        client->onRTMessage(rest);
        // Sessions the video facade's agent refuses stay out of the conference view.
        if (VideoFacade* video = client->getVideoEngine())
            for (uint32_t id : joined)
                if (!video->acceptsSession(id)) self->m_controller->addForbidden(id);
        // Parsed last, so the ids refused above are already forbidden when the controller reads
        // the text that goes with them.
        self->m_controller->parseRT(rest, false);
    });
}

void VoIPSession::onCSRCLevels(const std::map<uint32_t, int32_t>& levels)
{
    // Checked before the lock is taken, so a switched-off display costs the media thread one
    // atomic read per call.
    if (!m_levelsEnabled.load()) return;
    Utils::MutexLock lock(m_speakersLock);
    // After {7: 40}, a second {7: 40} ends here, while {7: 41} or an added speaker goes through.
    if (levels == m_lastLevels) return;
    m_lastLevels = levels;
    VoIPClient* client = getVoIPClient();
    if (!client) return;
    if (AudioFacade* audio = client->getAudioEngine()) audio->onActiveSpeakers(levels);
    m_controller->updateLevels(levels);
}

void VoIPSession::waitForSpeakers()
{
    // The empty locked section is the whole point: taking the lock waits out a delivery in
    // progress. Call it after unregistering the client, so that deliveries starting later find
    // none, and not from a thread that holds the lock.
    Utils::MutexLock lock(m_speakersLock);
}

void VoIPSession::toAudio(std::function<void(AudioFacade&)> fn)
{
    toClient([fn = std::move(fn)](VoIPClient& c) {
        if (AudioFacade* audio = c.getAudioEngine()) fn(*audio);
    });
}

void VoIPSession::onAloneTimeout(bool leftAlone)
{
    toAudio([leftAlone](AudioFacade& a) { a.onAloneTimeout(leftAlone); });
}

void VoIPSession::onNoiseFeedback(uint16_t flags)
{
    toAudio([flags](AudioFacade& a) { a.onNoiseSuppressionFeedback(flags); });
}

void VoIPSession::onAudioLevels(int32_t input, int32_t output)
{
    toAudio([input, output](AudioFacade& a) {
        // The switch is read when the handler runs, so turning levels off also drops those already
        // posted.
        if (a.isAudioLevelsEnabled()) a.onAudioLevels(input, output);
    });
}

void VoIPSession::onVolumes(uint32_t microphone, uint32_t speaker)
{
    toAudio([microphone, speaker](AudioFacade& a) { a.onVolumes(microphone, speaker); });
}

void VoIPSession::onCallState(int32_t state)
{
    toClient([this, state](VoIPClient& c) {
        // The order is client, media dispatcher, controller: during the client's callback the
        // controller still holds the previous state.
        c.onCallStateChanged(state);
        if (auto d = OLCManager::instance().getMediaDispatcher(shared_from_this())) d->onCallState(state);
        m_controller->setCallState(state);
    });
}

void VoIPSession::onMediaState(int32_t type, int32_t mode, int32_t state, bool modeOnly)
{
    toClient([this, type, mode, state, modeOnly](VoIPClient& c) {
        // A change of mode alone goes to the controller without a state callback to the client.
        if (!modeOnly) c.onMediaStateChanged(type, state);
        m_controller->setMediaState(type, mode, state);
    });
}

} // namespace qv
