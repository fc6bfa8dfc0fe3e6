#include "Tallik/Profile/ProfileSubscriptionCreate.h"

#include "TKD/Rest/TkdRESTWidgetCreate.h"
#include "Tallik/Widgets/Dialogs/ProgressHold.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

namespace Tallik::Profile {

ProfileSubscriptionCreate::ProfileSubscriptionCreate(TKD::UiContext& ctx, int type, int flowTemplate)
    : Contacts::ProfileEditorPage(ctx, true), m_ctx(ctx), m_type(type), m_flowTemplate(flowTemplate)
{
    editor.strictNameCheck = true;
    editor.appearInSearch = true;
    editor.sections = Contacts::ProfileEditor::kDefaultSections;
}

void ProfileSubscriptionCreate::doSaveProfile(const Utils::ProfileEditModel& model)
{
    auto progress = Widgets::ProgressHold::show(m_ctx);
    auto request = TKD::Rest::TkdRESTWidgetCreate::create(m_ctx, m_type == 1 ? 1 : m_flowTemplate);
    model.saveToSubscriptionRequest(*request);
    auto weak = weak_from_this();
    TKD::UiContext& ctx = m_ctx;
    const QString failure = m_type == 1 ? "Fail create persona" : "Fail create flow";
    // The request keeps itself in the window's registry until it ends.
    request->start([&ctx, weak, progress, failure](const std::optional<TKD::Rest::TkdRESTError>& error) {
        progress->hide();
        auto self = weak.lock();
        if (!error) {
            if (self) self->popPage();
            return;
        }
        Widgets::TallikWarningDialog::showError(ctx, failure, *error, [weak] {
            if (auto s = weak.lock()) s->popPage();
        });
    });
}

} // namespace Tallik::Profile
