#include "TKE/UI/StartCallTask.h"

#include "Log/Log.h"
#include "Log/Redact.h"
#include "TKE/Application.h"
#include "TKE/EngineThread.h"

namespace TKE::UI {

Hooks::CallStarter::Call StartCallTask::buildCall(const UserSessionBase::Ptr& session,
                                                  const UserSessionBase::OwnProfile& own, const std::string& number,
                                                  uint64_t target, bool isMeeting)
{
    Hooks::CallStarter::Call call;
    call.session = session;
    call.number = number;
    call.isMeeting = isMeeting;
    call.caller.id = own.uid;
    call.caller.texts[0] = own.number;
    call.caller.texts[1] = own.number;
    call.caller.texts[3] = own.avatar;
    call.callee.id = target;
    if (number.rfind("ac:", 0) != 0) call.callee.texts[0] = number;
    call.callee.texts[1] = number;
    return call;
}

void StartCallTask::run()
{
    const UserSessionBase::OwnProfile own = session->ownProfile();
    LOG_INF("start call from %s to %s is meeting = %d", Log::maskedNumber(own.number).c_str(),
            Log::maskedNumber(m_number).c_str(), m_isMeeting ? 1 : 0);
    EngineThread* engine = EngineThread::instance();
    if (!engine) {
        LOG_WRN("TKE:: no engine thread, call to %s dropped", Log::maskedNumber(m_number).c_str());
        return;
    }
    engine->post([call = buildCall(session, own, m_number, m_target, m_isMeeting)] {
        if (!Application::isRunning()) return;
        if (Hooks::CallStarter* starter = Hooks::CallStarter::instance())
            starter->startSession(call);
        else
            LOG_WRN("TKE:: no call starter, call to %s dropped", Log::maskedNumber(call.number).c_str());
    });
}

} // namespace TKE::UI
