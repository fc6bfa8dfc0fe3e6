#pragma once
// ZAZ::UI::PersonaFTask: a persona task whose step is a stored function of the persona.
#include "ZAZ/UI/Session/PersonaTask.h"

#include <functional>

namespace ZAZ::UI {

class PersonaFTask : public PersonaTask {
public:
    using Function = std::function<void(BasePersona&)>;

    PersonaFTask(const char* name, bool onClient2, Function fn);
    ~PersonaFTask() override;

    void ui_exec4Persona(BasePersona& persona) override { m_fn(persona); }

private:
    Function m_fn;
};

} // namespace ZAZ::UI
