/*
 * Stores a function to run on the persona; with onClient2 it is called once per client, so it must
 * stay callable.
 */
#include "ZAZ/UI/Session/PersonaFTask.h"

#include "Log/Log.h"

namespace ZAZ::UI {

PersonaFTask::PersonaFTask(const char* name, bool onClient2, Function fn)
    : PersonaTask(name, onClient2), m_fn(std::move(fn))
{
    LOG_MA2("ZAZ::UI::PersonaFTask[%p]::PersonaFTask()", static_cast<void*>(this));
}

PersonaFTask::~PersonaFTask()
{
    LOG_MA2("ZAZ::UI::PersonaFTask[%p]::~PersonaFTask()", static_cast<void*>(this));
}

} // namespace ZAZ::UI
