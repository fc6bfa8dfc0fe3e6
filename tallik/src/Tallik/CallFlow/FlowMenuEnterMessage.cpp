/*
 * Edits a voice prompt on a copy and hands it on once its audio files are uploaded. The editor
 * widget reports each change through the three setters, which store it and refresh the title so
 * that the apply button matches canApply. apply starts the upload, and its callback takes over the
 * resulting prompt and the files still pending, then either calls m_done or leaves the page open.
 */
#include "Tallik/CallFlow/FlowMenuEnterMessage.h"

#include "Tallik/CallFlow/FlowPromptUpload.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Dialogs/TallikPrompt.h"

#include <QVBoxLayout>

namespace Tallik::CallFlow {

using TKL::Ivr::IvrPrompt;

// Working copy and original start out equal, so there is nothing to apply until the first edit.
FlowMenuEnterMessage::FlowMenuEnterMessage(TKD::UiContext& ctx, Done done, const IvrPrompt& prompt, int options)
    : ViewPage(false), m_ctx(ctx), m_done(std::move(done)), m_options(options), m_prompt(prompt), m_original(prompt)
{}

// A pending file counts as a change by itself, as it is kept beside the prompt until its upload.
bool FlowMenuEnterMessage::changed() const
{
    return !m_prompt.equalsTo(m_original) || m_pendingAudio || m_pendingRecording;
}

// Refuses while an upload runs, so a second tap can't start another. An untouched prompt gives
// false at once; with a pending recording, audioComplete decides from the prompt and both files.
bool FlowMenuEnterMessage::canApply() const
{
    if (!changed() || m_applying) return false;
    return FlowPromptUpload::audioComplete(m_prompt, {m_pendingRecording, m_pendingAudio});
}

void FlowMenuEnterMessage::setPrompt(const IvrPrompt& prompt)
{
    m_prompt.copy(prompt);
    updateTitle(); // the editor shows its own state; only ✓ follows
}

void FlowMenuEnterMessage::setPendingAudio(std::optional<QString> file)
{
    m_pendingAudio = std::move(file);
    updateTitle(); // the editor shows its own state; only ✓ follows
}

void FlowMenuEnterMessage::setPendingRecording(std::optional<QString> file)
{
    m_pendingRecording = std::move(file);
    updateTitle(); // the editor shows its own state; only ✓ follows
}

QWidget* FlowMenuEnterMessage::createWidget(Utils::ViewController&, QWidget* parent)
{
    // The callbacks hold the page weakly, so the editor neither keeps it alive nor calls into one
    // that is gone. shared_from_this needs a page already owned by a shared_ptr, so this can't run
    // from the constructor.
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto self = [weak]() { return std::static_pointer_cast<FlowMenuEnterMessage>(weak.lock()); };
    auto* editor = new Widgets::TallikPrompt(
        m_ctx,
        [self](const IvrPrompt& p) {
            if (auto s = self()) s->setPrompt(p);
        },
        [self](std::optional<QString> f) {
            if (auto s = self()) s->setPendingRecording(std::move(f));
        },
        [self](std::optional<QString> f) {
            if (auto s = self()) s->setPendingAudio(std::move(f));
        },
        m_options, m_prompt);
    editor->setObjectName("flow.message.editor");
    // The editor scrolls itself: inside the page's scroll area it would get a box too low to show it.
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 30, 16, 0);
    column->addWidget(editor);
    return page;
}

// canApply is read once, when the button is made: an empty function gives it no action. Later
// changes show only in a newly made button.
QWidget* FlowMenuEnterMessage::rightButton(QWidget* parent)
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto* button =
        Widgets::Button::roundApply(m_ctx, canApply() ? std::function<void()>([weak] {
                                        if (auto s = std::static_pointer_cast<FlowMenuEnterMessage>(weak.lock()))
                                            s->apply();
                                    })
                                                      : std::function<void()>());
    button->setParent(parent);
    button->setObjectName("flow.apply");
    return button;
}

void FlowMenuEnterMessage::onBack()
{
    // Back drops the edits: nothing reached the caller before Apply.
    popPage();
}

void FlowMenuEnterMessage::apply()
{
    if (!canApply()) return;
    // Set before the upload starts, because the callback clears it; the other way round, an
    // immediate answer would leave the page stuck as applying.
    m_applying = true;
    uploadNext();
}

void FlowMenuEnterMessage::uploadNext()
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    // The order recording, then audio, matters: both are optional strings, so swapping them would
    // still compile.
    FlowPromptUpload::run(m_ctx, m_prompt, {m_pendingRecording, m_pendingAudio}, kPromptResource,
                          [weak](bool ok, const IvrPrompt& prompt, const FlowPromptUpload::Pending& left) {
                              auto s = std::static_pointer_cast<FlowMenuEnterMessage>(weak.lock());
                              // A page can be disposed while something still holds it, so a
                              // successful lock isn't enough; after Back, a finished upload must
                              // not reach m_done.
                              if (!s || s->isDisposed()) return;
                              s->m_applying = false;
                              // Taken over on failure as well, so the next try starts from the
                              // prompt and the pending files as this run left them.
                              s->m_prompt = prompt;
                              s->m_pendingRecording = left.recording;
                              s->m_pendingAudio = left.audio;
                              // A failed upload hands nothing on: the pending file stays for another try.
                              if (!ok) return s->updateTitle(); // the editor still shows the file
                              // Comes last, since the caller may pop the page in it; s keeps the
                              // page alive until the call returns.
                              s->m_done(s->m_prompt);
                          });
}

} // namespace Tallik::CallFlow
