/*
 * Holds the voicemail settings twice, as loaded and as edited, and derives from the difference
 * whether they can be applied. The setters change the edited side, while a profile change reported
 * by the controller runs _updateACLConfiguration() and replaces both. Saving goes from apply()
 * through the upload's callback to store(), with m_applying set for the whole way. The callbacks
 * of both steps hold the page weakly, since it can close before they run.
 */
#include "Tallik/Profile/ProfileVoicemail.h"

#include "TKD/UiContext.h"
#include "TallikRest/AccessToken.h"
#include "TallikRest/RestApi.h"
#include "Tallik/CallFlow/FlowVoicemail.h"
#include "Tallik/Utils/SubscriptionController.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

namespace Tallik::Profile {

using CallFlow::FlowPromptUpload;
using TallikRest::Account::WidgetAclConfiguration;
using TKL::Ivr::IvrPrompt;

ProfileVoicemail::ProfileVoicemail(TKD::UiContext& ctx, const QString& subscriptionId)
    : ViewPage(false), m_ctx(ctx), m_subscriptionId(subscriptionId)
{
    // Fills the fields from what the controller already holds, so the page has values before the
    // load scheduled below is even asked for.
    _updateACLConfiguration();
    Utils::SubscriptionController::of(ctx).addListener(this);
    m_listening = true;
    // Right after the current UI work, as the page opens.
    m_start = ctx.scheduler().after(0, [this] {
        // The task has run, so its id is cleared and leave() does not cancel a spent one.
        m_start = 0;
        Utils::SubscriptionController::of(m_ctx).loadACLConfiguration(m_subscriptionId);
    });
}

ProfileVoicemail::~ProfileVoicemail()
{
    // Covers a page destroyed without onPageDispose(). The scheduled lambda captures a bare this,
    // so it must be cancelled before the object goes.
    leave();
}

// Runs from both onPageDispose() and the destructor. Clearing the id and the flag makes a second
// call do nothing.
void ProfileVoicemail::leave()
{
    if (m_start) m_ctx.scheduler().cancel(m_start);
    m_start = 0;
    if (m_listening) Utils::SubscriptionController::of(m_ctx).delListener(this);
    m_listening = false;
}

void ProfileVoicemail::onPageDispose()
{
    leave();
    ViewPage::onPageDispose();
}

void ProfileVoicemail::_updateACLConfiguration()
{
    const auto& profiles = Utils::SubscriptionController::of(m_ctx).profiles();
    auto it = profiles.find(m_subscriptionId);
    const std::optional<WidgetAclConfiguration> config = it == profiles.end() ? std::nullopt : it->second.ivrAclConfig;
    // An unknown subscription, a profile without a configuration and an unset flag all count as
    // switched off.
    m_loadedEnabled = config && config->voicemailEnabled.value_or(false);
    m_enabled = m_loadedEnabled;
    m_originalPrompt = WidgetAclConfiguration::toIvrPrompt(config);
    // The edited prompt starts as a clone of the loaded one, which stays behind as the baseline
    // for canApply(). m_pending is left alone, so a file waiting for upload outlasts a reload.
    m_prompt = m_originalPrompt.clone();
}

void ProfileVoicemail::onSubscriptionProfileChanged()
{
    _updateACLConfiguration();
    update();
}

bool ProfileVoicemail::canApply() const
{
    if (m_applying) return false;
    // Compares states instead of recording edits: a switch loaded as on, turned off and on again,
    // counts as unchanged.
    const bool changed = !m_prompt.equalsTo(m_originalPrompt) || m_pending.any() || m_enabled != m_loadedEnabled;
    return changed && FlowPromptUpload::audioComplete(m_prompt, m_pending);
}

void ProfileVoicemail::setEnabled(bool on)
{
    m_enabled = on;
    // m_body is null until createWidget() has run and again once Qt has deleted the widget; then
    // update() takes the place of the change in place.
    if (!m_body) return update();
    // The switch slides and the editor shows or hides in place; only the apply button follows.
    m_body->setOn(on);
    updateTitle();
}

void ProfileVoicemail::setGreeting(const IvrPrompt& prompt)
{
    m_prompt = prompt;
    updateTitle(); // the editor shows its own state; only the apply button follows
}

void ProfileVoicemail::setPending(FlowPromptUpload::Pending pending)
{
    m_pending = std::move(pending);
    updateTitle(); // the editor shows its own state; only the apply button follows
}

void ProfileVoicemail::apply()
{
    if (!canApply()) return;
    // Set before the upload starts, so that canApply() refuses another apply() until a failure or
    // the service's answer clears it.
    m_applying = true;
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    FlowPromptUpload::run(m_ctx, m_prompt, m_pending, CallFlow::FlowVoicemail::kGreetingResource,
                          [weak](bool ok, const IvrPrompt& prompt, const FlowPromptUpload::Pending& left) {
                              auto s = std::static_pointer_cast<ProfileVoicemail>(weak.lock());
                              if (!s || s->isDisposed()) return;
                              // Takes over the prompt and the files still left, so another apply()
                              // after a failure goes on from there.
                              s->m_prompt = prompt;
                              s->m_pending = left;
                              // No greeting with an empty address reaches the service.
                              if (!ok) {
                                  s->m_applying = false;
                                  return s->updateTitle(); // the editor still shows the file
                              }
                              s->store();
                          });
}

void ProfileVoicemail::store()
{
    // The context and the id are taken out of the page because the answer's callback must hide the
    // progress dialog and update the profile even when the page is gone.
    TKD::UiContext& ctx = m_ctx;
    const QString id = m_subscriptionId;
    Widgets::TallikProgressDialog::show(ctx);
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    // The page closes once the service took the configuration; a refusal keeps it.
    TallikRest::RestApi::get(ctx)
        .account
        .updateACLConfiguration(TallikRest::AccessToken::fromAppConfig(ctx),
                                WidgetAclConfiguration::fromIvrPromt(m_prompt, m_enabled), id)
        ->then([weak, &ctx, id](const WidgetAclConfiguration* c, std::exception_ptr) {
            Widgets::TallikProgressDialog::hide(ctx);
            auto s = std::static_pointer_cast<ProfileVoicemail>(weak.lock());
            if (s) s->m_applying = false;
            // A null result is the refusal; the exception itself is not looked at.
            if (!c) {
                Widgets::TallikWarningDialog::show(ctx, "Please try again later.", "Voicemail update failed");
                if (s) s->update();
                return;
            }
            // Copied by value, so that closing the page and updating the profile do not depend on
            // the object behind c.
            const WidgetAclConfiguration stored = *c;
            if (s) s->popPage();
            Utils::SubscriptionController::of(ctx)._updateProfile(id, stored, std::nullopt);
        });
}

QWidget* ProfileVoicemail::rightButton(QWidget* parent)
{
    // shared_from_this() needs the page to be owned by a shared_ptr, so this cannot be called from
    // the constructor.
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto* button = Widgets::Button::roundApply(m_ctx, canApply() ? std::function<void()>([weak] {
                                                   if (auto s = std::static_pointer_cast<ProfileVoicemail>(weak.lock()))
                                                       s->apply();
                                               })
                                                                 : std::function<void()>());
    button->setParent(parent);
    button->setObjectName("voicemail.apply");
    return button;
}

QWidget* ProfileVoicemail::createWidget(Utils::ViewController&, QWidget* parent)
{
    m_body = CallFlow::FlowVoicemail::bodyOf(*this, m_ctx, m_enabled, m_prompt);
    return scrollContent(m_body, parent);
}

} // namespace Tallik::Profile
