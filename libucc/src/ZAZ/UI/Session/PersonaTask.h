#pragma once
// ZAZ::UI::PersonaTask: a resolver task bound to the resolver's persona; its step runs on the
// persona of the main client and, with the second-client flag, also on the second client's.
#include "ZAZ/UI/Session/ResolvTask.h"

namespace ZAZ::UI {

class BasePersona;

class PersonaTask : public ResolvTask {
public:
    PersonaTask(const char* name, bool onClient2) noexcept : ResolvTask(name), m_onClient2(onClient2) {}

    bool isReady(Resolver& resolver) override;
    void ui_exec(NetClient& netClient, uint64_t ownerId) override;
    void ui2_exec(NetClient& netClient, uint64_t ownerId) override;
    void scheduleUI(NetClient& netClient, Resolver& resolver) override;
    std::string taskName() const override;
    virtual void ui_exec4Persona(BasePersona& persona) = 0;

    bool onClient2() const noexcept { return m_onClient2; }

private:
    void runOn(BasePersona* persona, uint64_t ownerId);

    bool m_onClient2;
};

} // namespace ZAZ::UI
