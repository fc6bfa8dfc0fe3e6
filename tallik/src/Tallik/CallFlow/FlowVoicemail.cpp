/*
 * Edits a copy of one flow's voicemail settings and writes it back on apply. The body's callbacks
 * change m_voicemail and m_pending, and each change refreshes the title so that the apply button
 * matches canApply. Applying runs in two steps: save uploads the pending audio, and only its
 * successful end calls applyVoicemailToFlow, which updates the store and closes the page. The page
 * has to be owned by a shared_ptr, because its callbacks hold it weakly.
 */
#include "Tallik/CallFlow/FlowVoicemail.h"

#include "TKD/UiContext.h"
#include "Tallik/CallFlow/FlowMenuManager.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Controls/RoundLink.h"

#include <stdexcept>
#include <string>

namespace Tallik::CallFlow {

using TKL::Ivr::IvrPrompt;
using TKL::Ivr::IvrVoicemail;

namespace {

IvrVoicemail voicemailOf(TKD::UiContext& ctx, int64_t flowId)
{
    auto flow = FlowMenuManager::shared(ctx).flowForId(flowId);
    if (!flow) throw std::runtime_error("FlowVoicemail::init: There is no flow for id " + std::to_string(flowId));
    return flow->config.voicemail;
}

} // namespace

// An id without a flow throws from the initialiser list, so no half-made page exists. The clone
// keeps the starting settings apart from the edits, for the comparison in canApply.
FlowVoicemail::FlowVoicemail(TKD::UiContext& ctx, int64_t flowId)
    : ViewPage(false), m_ctx(ctx), m_flowId(flowId), m_voicemail(voicemailOf(ctx, flowId)),
      m_original(m_voicemail.clone())
{}

std::shared_ptr<FlowVoicemail> FlowVoicemail::make(TKD::UiContext& ctx, int64_t flowId)
{
    std::shared_ptr<FlowVoicemail> page;
    // When the constructor throws, page is never assigned and make returns null.
    ctx.guard("voicemail page", [&] { page = std::make_shared<FlowVoicemail>(ctx, flowId); });
    return page;
}

bool FlowVoicemail::canApply() const
{
    if (m_applying) return false;
    // A pending file counts as a change by itself, since the settings don't hold its address until
    // the upload is done.
    const bool changed = !m_voicemail.equalsTo(m_original) || m_pending.any();
    return changed && FlowPromptUpload::audioComplete(m_voicemail.welcome, m_pending);
}

void FlowVoicemail::setEnabled(bool on)
{
    m_voicemail.enabled = on;
    // Without a live body there is nothing to switch in place, so the whole page is refreshed.
    if (!m_body) return update();
    // The switch slides and the editor shows or hides in place; only the apply button follows.
    m_body->setOn(on);
    updateTitle();
}

void FlowVoicemail::setGreeting(const IvrPrompt& prompt)
{
    m_voicemail.welcome = prompt;
    updateTitle(); // the editor shows its own state; only ✓ follows
}

void FlowVoicemail::setPending(FlowPromptUpload::Pending pending)
{
    m_pending = std::move(pending);
    updateTitle(); // the editor shows its own state; only ✓ follows
}

void FlowVoicemail::save()
{
    if (!canApply()) return;
    // Makes canApply false, so a second press during the upload does nothing.
    m_applying = true;
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    FlowPromptUpload::run(m_ctx, m_voicemail.welcome, m_pending, kGreetingResource,
                          [weak](bool ok, const IvrPrompt& prompt, const FlowPromptUpload::Pending& left) {
                              auto s = std::static_pointer_cast<FlowVoicemail>(weak.lock());
                              // The page may have been closed while the upload ran; its result is
                              // then dropped and the flow stays as it was.
                              if (!s || s->isDisposed()) return;
                              s->m_applying = false;
                              // Taken over on failure too: files already uploaded keep their
                              // addresses, and the next try sends only those left.
                              s->m_voicemail.welcome = prompt;
                              s->m_pending = left;
                              // No greeting with an empty address reaches the service.
                              if (!ok) return s->updateTitle(); // the editor still shows the file
                              s->applyVoicemailToFlow();
                          });
}

void FlowVoicemail::applyVoicemailToFlow()
{
    auto flow = FlowMenuManager::shared(m_ctx).flowForId(m_flowId);
    // If the flow has left the store since the page opened, nothing is sent and the page stays
    // open.
    if (!flow) return;
    flow->config.voicemail = m_voicemail;
    FlowMenuManager::shared(m_ctx).updateFlow(*flow);
    popPage();
}

// Whether the button gets an action is decided when it is built, so a change that affects canApply
// must be followed by updateTitle or update.
QWidget* FlowVoicemail::rightButton(QWidget* parent)
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto* button = Widgets::Button::roundApply(m_ctx, canApply() ? std::function<void()>([weak] {
                                                   if (auto s = std::static_pointer_cast<FlowVoicemail>(weak.lock()))
                                                       s->save();
                                               })
                                                                 : std::function<void()>());
    button->setParent(parent);
    button->setObjectName("flow.apply");
    return button;
}

VoicemailBody* FlowVoicemail::body(TKD::UiContext& ctx, bool enabled, const IvrPrompt& greeting,
                                   std::function<void(bool)> onEnabled,
                                   std::function<void(const IvrPrompt&)> onGreeting,
                                   std::function<void(FlowPromptUpload::Pending)> onPending)
{
    return new VoicemailBody(ctx, enabled, greeting, std::move(onEnabled), std::move(onGreeting),
                             std::move(onPending));
}

QWidget* FlowVoicemail::createWidget(Utils::ViewController&, QWidget* parent)
{
    m_body = FlowVoicemail::bodyOf(*this, m_ctx, m_voicemail.enabled, m_voicemail.welcome);
    return scrollContent(m_body, parent);
}

} // namespace Tallik::CallFlow
