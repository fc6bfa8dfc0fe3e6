#pragma once
// Tallik::Profile::ProfileVoicemail: the "Voicemail" page of a persona: the switch and the greeting,
// over the subscription's access configuration that the window's SubscriptionController keeps. It
// shows what the controller holds, asks it to load the configuration right after opening, and
// follows the configurations it stores for the id. Apply uploads a pending greeting file (a failed
// or cancelled upload stops there, the file kept), stores the configuration and closes once the
// service took it; a refusal shows "Voicemail update failed" and keeps the page.
#include "TKD/Scheduler.h"
#include "TKL/Ivr/IvrPrompt.h"
#include "Tallik/CallFlow/FlowPromptUpload.h"
#include "Tallik/CallFlow/VoicemailBody.h"
#include "Tallik/Utils/SubscriptionListenerMixin.h"
#include "Tallik/Utils/ViewPage.h"

#include <QPointer>

#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Profile {

class ProfileVoicemail : public Utils::ViewPage, public Utils::SubscriptionListenerMixin {
public:
    ProfileVoicemail(TKD::UiContext& ctx, const QString& subscriptionId);
    ~ProfileVoicemail() override;

    QString title() const override { return "Voicemail"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    QWidget* rightButton(QWidget* parent) override;
    void onPageDispose() override;

    QString subscriptionId() const override { return m_subscriptionId; }
    void onSubscriptionProfileChanged() override;

    bool enabled() const { return m_enabled; }
    const TKL::Ivr::IvrPrompt& prompt() const { return m_prompt; }
    bool canApply() const;
    void setEnabled(bool on);
    void setGreeting(const TKL::Ivr::IvrPrompt& prompt);
    void setPending(CallFlow::FlowPromptUpload::Pending pending);
    void apply();
    void _updateACLConfiguration();

private:
    void store();
    void leave();

    TKD::UiContext& m_ctx;
    QString m_subscriptionId;
    bool m_enabled = false;
    bool m_loadedEnabled = false;
    TKL::Ivr::IvrPrompt m_prompt;
    TKL::Ivr::IvrPrompt m_originalPrompt;
    CallFlow::FlowPromptUpload::Pending m_pending;
    bool m_applying = false;
    bool m_listening = false;
    TKD::Scheduler::Id m_start = 0;
    QPointer<CallFlow::VoicemailBody> m_body;
};

} // namespace Tallik::Profile
