#pragma once
// Tallik::CallFlow::FlowMenuEnterMessage: the "Enter message" page that edits one voice prompt (an
// automatic text with options 1, a typed text, or an audio file it uploads) on its own copy. Apply
// uploads what is pending and hands the prompt to done; the caller pops the page. A failed or
// cancelled upload stops the apply: the page stays with its pending file for another try. Back
// drops the edits without asking.
#include "TKL/Ivr/IvrPrompt.h"
#include "Tallik/Utils/ViewPage.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class FlowMenuEnterMessage : public Utils::ViewPage {
public:
    static constexpr int kPromptResource = 10;
    using Done = std::function<void(const TKL::Ivr::IvrPrompt&)>;

    FlowMenuEnterMessage(TKD::UiContext& ctx, Done done, const TKL::Ivr::IvrPrompt& prompt, int options = 1);

    QString title() const override { return "Enter message"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    QWidget* rightButton(QWidget* parent) override;
    void onBack() override;

    bool changed() const;
    bool canApply() const;
    const TKL::Ivr::IvrPrompt& prompt() const { return m_prompt; }
    void setPrompt(const TKL::Ivr::IvrPrompt& prompt);
    void setPendingAudio(std::optional<QString> file);
    void setPendingRecording(std::optional<QString> file);
    void apply();

private:
    // Uploads the pending files one after the other, then calls done.
    void uploadNext();

    TKD::UiContext& m_ctx;
    Done m_done;
    int m_options;
    TKL::Ivr::IvrPrompt m_prompt;
    TKL::Ivr::IvrPrompt m_original;
    std::optional<QString> m_pendingRecording;
    std::optional<QString> m_pendingAudio;
    bool m_applying = false;
};

} // namespace Tallik::CallFlow
