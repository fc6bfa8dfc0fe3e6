/*
 * Turns a posted UI step into a call on the persona with the given owner id, looked up when the
 * step runs.
 */
#include "ZAZ/UI/Session/PersonaTask.h"

#include "Log/Log.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Session/AClient2.h"
#include "ZAZ/UI/Session/APersona.h"
#include "ZAZ/UI/Session/NetClient.h"

namespace ZAZ::UI {

bool PersonaTask::isReady(Resolver&)
{
    return true;
}

// Null stands for a missing client as well as a missing persona; either way the step is logged and
// dropped.
void PersonaTask::runOn(BasePersona* persona, uint64_t ownerId)
{
    if (!persona) {
        LOG_PNC("ZAZ::UI persona %llu not found for %s", static_cast<unsigned long long>(ownerId), taskName().c_str());
        return;
    }
    ui_exec4Persona(*persona);
}

void PersonaTask::ui_exec(NetClient& netClient, uint64_t ownerId)
{
    AClient* client = netClient.client();
    runOn(client ? client->findPersona(ownerId) : nullptr, ownerId);
}

void PersonaTask::ui2_exec(NetClient& netClient, uint64_t ownerId)
{
    AClient2* client = netClient.client2();
    runOn(client ? client->findPersona(ownerId) : nullptr, ownerId);
}

void PersonaTask::scheduleUI(NetClient& netClient, Resolver& resolver)
{
    ResolvTask::scheduleUI(netClient, resolver);
    // The same task object goes to both queues, so ui_exec4Persona must not use up the task's
    // data.
    if (m_onClient2) scheduleUI2(netClient, resolver);
}

std::string PersonaTask::taskName() const
{
    return name;
}

} // namespace ZAZ::UI
