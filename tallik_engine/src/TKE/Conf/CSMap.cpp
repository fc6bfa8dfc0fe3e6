/*
 * Holds the running call sessions by number, tells the windows' lists when one comes or goes, and
 * tracks whether a call is active. Phone call events create, update and finish sessions;
 * registering or removing one posts tasks to the lists' UI queues and then re-evaluates the active
 * state. A change of that state reaches the media settings, the sleep guard, the user session and
 * the listener. The state has no lock, so its callers must stay on the engine thread.
 */
#include "TKE/Conf/CSMap.h"

#include "ASIO/Timer.h"
#include "Log/Log.h"
#include "TKE/Application.h"
#include "TKE/EngineThread.h"
#include "TKE/Conf/MediaSettings.h"
#include "TKE/UI/UserSession.h"
#include "ZAZ/UI/Calls/PhoneCall.h"
#include "ZAZ/UI/Session/NetClient.h"

#include <malloc.h>

#include <map>
#include <vector>

namespace TKE::Conf {

namespace {

struct MapState {
    std::map<uint32_t, CallSession::Ptr> sessions;
    std::vector<CSList::Ptr> lists;
    bool active = false;
    std::function<void(bool)> listener;
    // hangUpAll's, until the map is empty.
    std::function<void()> whenEmpty;
};

MapState& state()
{
    // Built on first use, so it does not depend on the order in which other globals are
    // initialised.
    static MapState s;
    return s;
}

// Whether the service can still end the session's call: its phone call's client is online (a
// hang-up made offline is dropped, and no close comes for it).
bool heardFrom(const CallSession& s)
{
    // A missing phone call or client counts as unreachable, so such a session does not hold up
    // hangUpAll.
    const ZAZ::UI::PhoneCall* call = s.phoneCall();
    const ZAZ::UI::NetClient* net = call ? call->client() : nullptr;
    return net && net->isAlive() && net->ready();
}

// hangUpAll's ended, once no session is left that the service could still end.
void tellEmpty()
{
    if (!state().whenEmpty) return;
    for (const auto& [number, s] : state().sessions)
        if (heardFrom(*s)) return;
    // Taken out of the state before the call, so the callback runs once and may itself call
    // hangUpAll. The explicit null is needed because a moved-from std::function has no specified
    // content.
    std::function<void()> ended = std::move(state().whenEmpty);
    state().whenEmpty = nullptr;
    ended();
}

// A call's media frees much of what it took, but the allocator keeps the freed pages of its arenas
// (one per thread that allocated) until trimmed: some seconds after the last call ended (its
// engines' teardown done), they go back to the system.
constexpr uint32_t kTrimAfterMs = 10000;

void trimHeapLater()
{
    EngineThread* engine = EngineThread::instance();
    if (!engine) return;
    ASIO::Timer::schedule(engine->ioContext(), kTrimAfterMs, [] {
        // Asked when the timer fires: if the last call ended at 0 s and another is active at 10 s,
        // nothing is trimmed.
        if (!Application::isRunning() || CSMap::activeState()) return;
        ::malloc_trim(0);
        LOG_INF("TKE:: heap trimmed after the last call");
    });
}

void postNewCall(const CSList::Ptr& list, uint32_t number)
{
    // The task owns a reference to the list and tests isAlive() on the UI thread, where destroy
    // may have run meanwhile.
    list->queue()->postSync([list, number] {
        if (list->isAlive()) list->newCall(number);
    });
}

} // namespace

void CSMap::addList(CSList* list)
{
    CSList::Ptr l(list);
    state().lists.push_back(l);
    // Sessions already running are announced to the new list; later ones reach it through
    // registerSession. Both run on the engine thread, so none falls between the two.
    for (const auto& [number, session] : state().sessions) postNewCall(l, number);
}

void CSMap::removeList(CSList* list)
{
    auto& lists = state().lists;
    for (auto it = lists.begin(); it != lists.end(); ++it) {
        if (it->get() == list) {
            lists.erase(it);
            return;
        }
    }
    LOG_PNC("TKE:: CSList[%p] not found", static_cast<void*>(list));
}

void CSMap::registerSession(CallSession* session)
{
    state().sessions[session->number()] = CallSession::Ptr(session);
    for (const CSList::Ptr& l : state().lists) postNewCall(l, session->number());
    updateActiveState();
}

void CSMap::removeSession(CallSession* session)
{
    auto& sessions = state().sessions;
    auto it = sessions.find(session->number());
    // The pointer is compared too, because registerSession replaces an entry of the same number; a
    // late removal of the old session must not take out its successor.
    if (it != sessions.end() && it->second.get() == session) {
        // Keeps the session alive after the erase, as its number is still read below.
        CallSession::Ptr gone = std::move(it->second);
        sessions.erase(it);
        const uint32_t number = session->number();
        for (const CSList::Ptr& l : state().lists) {
            CSList::Ptr list = l;
            list->queue()->postSync([list, number] {
                if (list->isAlive()) list->callFinished(number);
            });
        }
    } else {
        LOG_PNC("TKE:: failed remove CallSession[%p] %u from CSMap", static_cast<void*>(session), session->number());
    }
    updateActiveState();
    tellEmpty();
}

// The pointer is borrowed from the map and stays valid only while the session is registered; keep
// a counted reference to use it longer.
CallSession* CSMap::find(uint32_t number)
{
    auto it = state().sessions.find(number);
    if (it == state().sessions.end()) {
        LOG_WRN("TKE:: call session %u not found", number);
        return nullptr;
    }
    return it->second.get();
}

bool CSMap::hasActiveCall()
{
    for (const auto& [number, s] : state().sessions)
        if (s->alive() && (s->sessionFlags() & SessionFlags::active)) return true;
    return false;
}

bool CSMap::activeState()
{
    return state().active;
}

void CSMap::updateActiveState()
{
    // Once the application is no longer running, the stored state stays as it is and nobody is
    // notified.
    if (!Application::isRunning()) return;
    const bool active = hasActiveCall();
    const char* word = active ? "HAVE" : "NONE";
    if (active == state().active) {
        LOG_EVT("TKE:: active call state unchanged %s", word);
        return;
    }
    // Stored before the notifications, so code they call reads the new value from activeState().
    state().active = active;
    LOG_INF("TKE:: active call state changed to %s", word);
    if (MediaSettings* media = MediaSettings::instance()) media->updateActivity(active);
    if (Application* app = Application::instance()) {
        app->setSleepGuard(active);
        UI::UserSessionBase::Ptr session = app->currentSession();
        UIQueue* main = Application::mainQueue();
        // The user session is used on the main queue, so the task holds a reference and looks for
        // its client only there.
        if (session && main)
            main->post([session, active] {
                auto* user = dynamic_cast<UI::UserSession*>(session.get());
                if (user && user->hasClient()) user->setActiveCallStatus(active);
            });
    }
    if (!active) trimHeapLater();
    if (state().listener) state().listener(active);
}

void CSMap::forEachMediaSettingsChanged(const MediaChoice& media)
{
    // Walks the map itself, unlike syncAllVoipLegs, so onMediaSettingsChanged must not remove a
    // session.
    for (const auto& [number, s] : state().sessions) s->onMediaSettingsChanged(media);
}

void CSMap::syncAllVoipLegs()
{
    // Works on counted copies, so a session removed during syncVoipLeg neither breaks the loop nor
    // is freed in the middle of it.
    std::vector<CallSession::Ptr> all;
    for (const auto& [number, s] : state().sessions) all.push_back(s);
    for (const CallSession::Ptr& s : all) s->syncVoipLeg(true);
}

void CSMap::hangUpAll(std::function<void()> ended)
{
    // Set before the hang-ups, so a removal they cause can already report the end. The tellEmpty
    // call below covers an empty map and sessions whose client is offline.
    state().whenEmpty = std::move(ended);
    std::vector<CallSession::Ptr> all;
    for (const auto& [number, s] : state().sessions) all.push_back(s);
    if (!all.empty()) LOG_INF("TKE:: hang up %zu call sessions", all.size());
    for (const CallSession::Ptr& s : all) s->hungup();
    tellEmpty();
}

size_t CSMap::size()
{
    return state().sessions.size();
}

void CSMap::onNewPhoneCall(ZAZ::UI::PhoneCall* call)
{
    CallSession::Ptr s = CallSession::Ptr::adopt(new CallSession(call->number()));
    // Attached before registration, so the lists and the active-state check do not meet a session
    // without its phone call.
    s->attachPhoneCall(call);
    registerSession(s.get());
}

void CSMap::onPhoneCallChanged(ZAZ::UI::PhoneCall* call, bool infoChanged)
{
    auto it = state().sessions.find(call->number());
    if (it == state().sessions.end()) {
        LOG_PNC("CallSession %u not found", call->number());
        return;
    }
    // Counted, so the session survives the handler even if it leaves the map meanwhile.
    CallSession::Ptr s = it->second;
    s->onPhoneCallChanged(call, infoChanged);
}

void CSMap::onPhoneCallFinished(ZAZ::UI::PhoneCall* call, int32_t reason)
{
    auto it = state().sessions.find(call->number());
    if (it == state().sessions.end()) {
        LOG_PNC("CallSession %u not found", call->number());
        return;
    }
    CallSession::Ptr s = it->second;
    // The bridges are told the reason while the session is still registered. Removal then posts
    // callFinished to the lists, and finish comes last, on the reference held here.
    s->endBridges(reason);
    removeSession(s.get());
    s->finish();
}

void CSMap::setActiveStateListener(std::function<void(bool)> listener)
{
    state().listener = std::move(listener);
}

// Drops the references without telling the lists or calling the hangUpAll callback; the
// active-state listener stays set.
void CSMap::clear()
{
    state().sessions.clear();
    state().lists.clear();
    state().active = false;
    state().whenEmpty = nullptr;
}

} // namespace TKE::Conf
