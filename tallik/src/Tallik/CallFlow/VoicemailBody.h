#pragma once
// Tallik::CallFlow::VoicemailBody: the body of the voicemail pages: the "Enable Voicemail" switch
// and, while it is on, the greeting editor 16 px below. The owner's new value (setOn) slides the
// switch and shows or hides the editor in place, so a flip keeps the switch and what the editor
// holds. Owned by the page's widget tree. Thread: the GUI thread.
#include "TKL/Ivr/IvrPrompt.h"
#include "Tallik/CallFlow/FlowPromptUpload.h"
#include "Tallik/Widgets/Controls/TallikSwitch.h"
#include "Tallik/Widgets/Dialogs/TallikPrompt.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class VoicemailBody : public QWidget {
public:
    VoicemailBody(TKD::UiContext& ctx, bool on, const TKL::Ivr::IvrPrompt& greeting, std::function<void(bool)> onEnabled,
                  std::function<void(const TKL::Ivr::IvrPrompt&)> onGreeting,
                  std::function<void(FlowPromptUpload::Pending)> onPending);

    void setOn(bool on);
    bool isOn() const { return m_on; }
    Widgets::TallikSwitch* toggle() const { return m_switch; }
    Widgets::TallikPrompt* editor() const { return m_editor; }

private:
    bool m_on;
    QPointer<Widgets::TallikSwitch> m_switch;
    QPointer<Widgets::TallikPrompt> m_editor;
};

} // namespace Tallik::CallFlow
