/*
 * Fills the process-wide table of calls through which the call code reaches the engine thread, the
 * voice engine and the configuration. Nearly all the defaults look up their singleton at call
 * time, so the table can be built before those objects exist and falls back to doing nothing or to
 * default values while they are missing.
 */
#include "TKE/Conf/CallEnv.h"

#include "ASIO/Timer.h"
#include "TKE/AppConfig.h"
#include "TKE/Application.h"
#include "TKE/Conf/MediaSettings.h"
#include "TKE/Conf/VoEPort.h"
#include "TKE/Conf/VoIPLegPort.h"
#include "TKE/EngineThread.h"
#include "TKE/NotificationsSection.h"
#include "TKE/UI/UserSession.h"
#include "VoIPService.h"

namespace TKE::Conf {

namespace {

CallEnv defaults()
{
    CallEnv env;
    // Without an engine thread the task is destroyed here unrun, and whatever it owns goes with
    // it.
    env.postToEngine = [](CallEnv::Task task) {
        if (EngineThread* engine = EngineThread::instance()) engine->post(std::move(task));
    };
    env.postDelayed = [](uint32_t delayMs, CallEnv::Task task) {
        if (EngineThread* engine = EngineThread::instance())
            ASIO::Timer::schedule(engine->ioContext(), delayMs, std::move(task));
    };
    env.voipStarted = [] { return qv::VoIPService::isStarted(); };
    env.makeLegPort = [] { return std::unique_ptr<LegPort>(new VoIPLegPort()); };
    env.mediaChoice = [] {
        MediaSettings* settings = MediaSettings::instance();
        return settings ? settings->choice() : MediaChoice();
    };
    env.ringOnIncoming = [] {
        NotificationsSection section;
        if (AppConfig* config = AppConfig::instance()) config->reloadSection(section);
        return section.ring_on_incoming_call_enabled;
    };
    env.callForChatClosed = [](const ZAZ::ChatID& chat) {
        Application* app = Application::instance();
        UIQueue* main = Application::mainQueue();
        if (!app || !main) return;
        UI::UserSessionBase::Ptr session = app->currentSession();
        if (!session) return;
        main->post([session, chat] {
            // The session is checked inside the task because its client may go between the post
            // and the run.
            auto* user = dynamic_cast<UI::UserSession*>(session.get());
            if (user && user->hasClient()) user->onCallForChatClosed(chat);
        });
    };
    // The voice engine's ports, made once for the process and kept past its end (the checks'
    // channels must not be torn down after the VoIP service's loop).
    static VoEPort* voe = new VoEPort();
    env.sounds = voe;
    env.voice = voe;
    return env;
}

} // namespace

CallEnv& CallEnv::get()
{
    static CallEnv env = defaults();
    return env;
}

// Replaces the whole table, so stopPresenter and presentingTask become empty again, while the
// voice port stays the same object.
void CallEnv::reset()
{
    get() = defaults();
}

} // namespace TKE::Conf
