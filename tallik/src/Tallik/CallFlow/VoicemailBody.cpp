#include "Tallik/CallFlow/VoicemailBody.h"

#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QVBoxLayout>

namespace Tallik::CallFlow {

VoicemailBody::VoicemailBody(TKD::UiContext& ctx, bool on, const TKL::Ivr::IvrPrompt& greeting,
                             std::function<void(bool)> onEnabled,
                             std::function<void(const TKL::Ivr::IvrPrompt&)> onGreeting,
                             std::function<void(FlowPromptUpload::Pending)> onPending)
    : m_on(on)
{
    setObjectName("flow.voicemail");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    QWidget* row = Widgets::TallikSwitch::buildWithInfo(
        "Enable Voicemail", std::move(onEnabled), on, true,
        "If you missed a call or hit Decline button the call will be sent to your Voicemail.");
    m_switch = Widgets::childOf<Widgets::TallikSwitch>(row);
    if (m_switch) m_switch->setObjectName("voicemail.toggle");
    column->addWidget(row);
    Widgets::TallikPrompt::Labels labels;
    labels.defaultMessageTitle = "Default message";
    labels.customMessageTitle = "Custom message";
    labels.hintText = "Enter something";
    // Made at once and hidden while off: its choice, its text and its file outlast a flip.
    m_editor = new Widgets::TallikPrompt(
        ctx, std::move(onGreeting),
        [onPending](std::optional<QString> f) {
            onPending({std::move(f), std::nullopt});
        },
        [onPending](std::optional<QString> f) {
            onPending({std::nullopt, std::move(f)});
        },
        1, greeting, labels);
    m_editor->setVisible(on);
    column->addWidget(m_editor);
}

void VoicemailBody::setOn(bool on)
{
    m_on = on;
    if (m_switch) m_switch->setValue(on);
    if (m_editor) m_editor->setVisible(on);
}

} // namespace Tallik::CallFlow
