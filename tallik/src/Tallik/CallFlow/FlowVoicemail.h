#pragma once
// Tallik::CallFlow::FlowVoicemail: the voicemail page of a call flow: the switch and the greeting,
// on a copy of the flow's voicemail settings. Apply uploads a pending greeting file, stores the
// settings in the store's flow, sends it and closes; a failed or cancelled upload keeps the page
// and its file. make() gives none (logged) when the store has no flow for the id.
#include "TKL/Ivr/IvrVoicemail.h"
#include "Tallik/CallFlow/FlowPromptUpload.h"
#include "Tallik/Utils/ViewPage.h"

#include <memory>

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class FlowVoicemail : public Utils::ViewPage {
public:
    static constexpr int kGreetingResource = 7;

    FlowVoicemail(TKD::UiContext& ctx, int64_t flowId, TKL::Ivr::IvrVoicemail voicemail);
    static std::shared_ptr<FlowVoicemail> make(TKD::UiContext& ctx, int64_t flowId);

    QString title() const override { return "Voicemail"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    QWidget* rightButton(QWidget* parent) override;

    const TKL::Ivr::IvrVoicemail& voicemail() const { return m_voicemail; }
    bool canApply() const;
    void setEnabled(bool on);
    void setGreeting(const TKL::Ivr::IvrPrompt& prompt);
    void setPending(FlowPromptUpload::Pending pending);
    void apply();
    void applyVoicemailToFlow();

private:
    TKD::UiContext& m_ctx;
    int64_t m_flowId;
    TKL::Ivr::IvrVoicemail m_voicemail;
    TKL::Ivr::IvrVoicemail m_original;
    FlowPromptUpload::Pending m_pending;
    bool m_applying = false;
};

} // namespace Tallik::CallFlow
