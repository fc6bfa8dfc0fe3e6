#include "TKE/Conf/CallEnv.h"

#include "TKE/AppConfig.h"
#include "TKE/Conf/VoIPLegPort.h"
#include "TKE/EngineThread.h"
#include "TKE/NotificationsSection.h"
#include "VoIPService.h"

namespace TKE::Conf {

namespace {

CallEnv defaults()
{
    CallEnv env;
    env.postToEngine = [](CallEnv::Task task) {
        if (EngineThread* engine = EngineThread::instance()) engine->post(std::move(task));
    };
    env.voipStarted = [] { return qv::VoIPService::isStarted(); };
    env.makeLegPort = [] { return std::unique_ptr<LegPort>(new VoIPLegPort()); };
    env.mediaChoice = [] { return MediaChoice(); };
    env.ringOnIncoming = [] {
        NotificationsSection section;
        if (AppConfig* config = AppConfig::instance()) config->reloadSection(section);
        return section.ring_on_incoming_call_enabled;
    };
    return env;
}

} // namespace

CallEnv& CallEnv::get()
{
    static CallEnv env = defaults();
    return env;
}

void CallEnv::reset()
{
    get() = defaults();
}

} // namespace TKE::Conf
