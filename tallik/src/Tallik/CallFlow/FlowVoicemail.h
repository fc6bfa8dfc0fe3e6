#pragma once
// Tallik::CallFlow::FlowVoicemail: the voicemail page of a call flow: the switch and the greeting,
// on a copy of the flow's voicemail settings. Apply uploads a pending greeting file, stores the
// settings in the store's flow, sends it and closes; a failed or cancelled upload keeps the page
// and its file. Making the page throws when the store has no flow for the id; make() then gives
// none, the failure written as the UI's panic line.
#include "TKL/Ivr/IvrVoicemail.h"
#include "Tallik/CallFlow/FlowPromptUpload.h"
#include "Tallik/CallFlow/VoicemailBody.h"
#include "Tallik/Utils/ViewPage.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class FlowVoicemail : public Utils::ViewPage {
public:
    static constexpr int kGreetingResource = 7;

    // Throws std::runtime_error when the store has no flow for flowId.
    FlowVoicemail(TKD::UiContext& ctx, int64_t flowId);
    static std::shared_ptr<FlowVoicemail> make(TKD::UiContext& ctx, int64_t flowId);
    // The voicemail pages' body: the "Enable Voicemail" switch and, while on, the greeting editor.
    static VoicemailBody* body(TKD::UiContext& ctx, bool enabled, const TKL::Ivr::IvrPrompt& greeting,
                         std::function<void(bool)> onEnabled,
                         std::function<void(const TKL::Ivr::IvrPrompt&)> onGreeting,
                         std::function<void(FlowPromptUpload::Pending)> onPending);
    // The body over a voicemail page's setEnabled, setGreeting and setPending, held weakly.
    template <class Page>
    static VoicemailBody* bodyOf(Page& page, TKD::UiContext& ctx, bool enabled, const TKL::Ivr::IvrPrompt& greeting)
    {
        std::weak_ptr<Utils::ViewPage> weak = page.weak_from_this();
        auto self = [weak] { return std::static_pointer_cast<Page>(weak.lock()); };
        return body(
            ctx, enabled, greeting,
            [self](bool on) {
                if (auto s = self()) s->setEnabled(on);
            },
            [self](const TKL::Ivr::IvrPrompt& p) {
                if (auto s = self()) s->setGreeting(p);
            },
            [self](FlowPromptUpload::Pending p) {
                if (auto s = self()) s->setPending(std::move(p));
            });
    }

    QString title() const override { return "Voicemail"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    QWidget* rightButton(QWidget* parent) override;

    const TKL::Ivr::IvrVoicemail& voicemail() const { return m_voicemail; }
    bool canApply() const;
    void setEnabled(bool on);
    void setGreeting(const TKL::Ivr::IvrPrompt& prompt);
    void setPending(FlowPromptUpload::Pending pending);
    // Apply: uploads a pending greeting file, then applyVoicemailToFlow.
    void save();
    void applyVoicemailToFlow();

private:
    TKD::UiContext& m_ctx;
    int64_t m_flowId;
    TKL::Ivr::IvrVoicemail m_voicemail;
    TKL::Ivr::IvrVoicemail m_original;
    FlowPromptUpload::Pending m_pending;
    bool m_applying = false;
    QPointer<VoicemailBody> m_body;
};

} // namespace Tallik::CallFlow
