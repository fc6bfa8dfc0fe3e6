#include "Tallik/Groups/GroupProfilePage.h"

#include "TKD/UiContext.h"
#include "Tallik/Contacts/ContactProfileModel.h"
#include "Tallik/Groups/GroupInviteController.h"
#include "Tallik/Widgets/TallikWarningDialog.h"

namespace Tallik::Groups {

using Widgets::TallikWarningDialog;

GroupProfilePage::GroupProfilePage(TKD::UiContext& ctx, std::optional<TKD::Zaz::ZazGroupInfo> group)
    : ProfileEditorMixin(ctx, ctx, std::move(group))
{
    editor.sections = kSections;
    editor.strictNameCheck = true;
    editor.model = Contacts::ContactProfileModel::fromContactInfo(m_group ? m_group->info : TKD::Zaz::ZazContactInfo{});
    editor.model.phoneNumbers.clear();
}

std::shared_ptr<GroupProfilePage> GroupProfilePage::open(TKD::UiContext& ctx,
                                                         std::optional<TKD::Zaz::ZazGroupInfo> group)
{
    auto page = std::make_shared<GroupProfilePage>(ctx, std::move(group));
    page->load();
    return page;
}

void GroupProfilePage::load()
{
    if (!m_group || subscriptionIdOf(*m_group) == 0) return;
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    TKD::UiContext& ctx = m_ctx;
    GroupInviteController::of(ctx).loadGroupProfile(
        QString::number(subscriptionIdOf(*m_group)),
        [weak, &ctx](const std::optional<TallikRest::Contacts::AccountSubscription>& subscription) {
            auto self = std::static_pointer_cast<GroupProfilePage>(weak.lock());
            if (!self) return;
            if (!subscription) {
                TallikWarningDialog::Options o;
                o.onClosed = [weak] {
                    if (auto page = weak.lock()) page->popPage();
                };
                TallikWarningDialog::show(ctx, "Failed to load group profile info", "Error", o);
                return;
            }
            self->editor.model.appearInSearch = !subscription->denySearchByName;
            self->editor.appearInSearch.reset();
            self->editor.update();
        });
}

void GroupProfilePage::doSaveProfile(const Profile::ProfileEditModel& model)
{
    if (!m_group || subscriptionIdOf(*m_group) == 0) return;
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    GroupInviteController::of(m_ctx).updateGroupProfile(
        QString::number(subscriptionIdOf(*m_group)), model.avatarUrl, model.bio, !model.appearInSearch, model.name,
        [weak](const QString&) {
            if (auto page = weak.lock()) page->popPage();
        },
        model.socialIds);
}

void GroupProfilePage::onDelete()
{
    confirmRemoveGroup();
}

} // namespace Tallik::Groups
