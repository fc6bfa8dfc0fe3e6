/*
 * Fills the profile editor from the group's contact info, then completes it with what the server
 * knows. The constructor sets up the editor and starts pulling the cards; load() follows as a
 * second step, because it needs a shared pointer to the page, which does not exist during
 * construction, so open() runs the two in order. Saving sends cards and profile separately, and
 * the page's answers come back through weak pointers. Without a subscription id there are no
 * cards, and load and save do nothing.
 */
#include "Tallik/Groups/GroupProfilePage.h"

#include "TKD/UiContext.h"
#include "Tallik/Contacts/ContactCards.h"
#include "Tallik/Contacts/ContactProfileModel.h"
#include "TKD/Zaz/ZazContact.h"
#include "Tallik/Groups/GroupInviteController.h"
#include "Tallik/ProfileCards/UGCAddContentButton.h"
#include "Tallik/ProfileCards/UGCPageViewContext.h"
#include "Tallik/ProfileCards/UserGeneratedContentController.h"
#include "Tallik/ProfileCards/UserGeneratedContentLayoutKey.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

namespace Tallik::Groups {

using Widgets::TallikWarningDialog;

GroupProfilePage::GroupProfilePage(TKD::UiContext& ctx, std::optional<TKD::Zaz::ZazGroupInfo> group)
    : ProfileEditorMixin(ctx, ctx, std::move(group)),
      m_cardsLayoutKey(std::make_shared<ProfileCards::UserGeneratedContentLayoutKey>())
{
    editor.sections = kSections;
    editor.strictNameCheck = true;
    editor.bioLines = kEditorBioLines;
    editor.maxSocialRows = kEditorSocialRows;
    editor.contentCards = true;
    editor.model = Contacts::ContactProfileModel::fromContactInfo(m_group ? m_group->info : TKD::Zaz::ZazContactInfo{});
    // kSections has no section for phone numbers, so those from the contact info are dropped from
    // the edited model.
    editor.model.phoneNumbers.clear();
    if (!m_group || subscriptionIdOf(*m_group) == 0) return;
    // The cards controller works on a contact, so a synthetic one stands for the group, with the
    // subscription id as its user id.
    TKD::Zaz::ZazContact::SyntheticFields fields;
    fields.userId = subscriptionIdOf(*m_group);
    fields.userInfo = m_group->info;
    fields.displayName = m_group->info.displayName();
    m_cards = std::make_shared<ProfileCards::UserGeneratedContentController>(
        ctx, ProfileCards::UserGeneratedContentAccessMode::readWrite, TKD::Zaz::ZazContact::synthetic(ctx, fields));
    m_cards->pullContents();
}

std::vector<QWidget*> GroupProfilePage::buildUGCEditor()
{
    // No controller means no subscription id or a page already removed; the editor then gets no
    // card widgets.
    if (!m_cards) return {};
    // The cards open their screens on this page's stack; a chat or a call from a card pops the page.
    auto context = std::make_shared<ProfileCards::UGCPageViewContext>(m_ctx, weak_from_this());
    // m_cardsLayoutKey is made once per page and handed to each new layout, which is how the
    // layout state outlives a rebuild.
    QWidget* layout = Contacts::ContactCards::layout(m_ctx, m_cards, weak_from_this(), m_cardsLayoutKey);
    layout->setObjectName("group.profile.cards");
    auto* gap = new QWidget;
    gap->setFixedHeight(20);
    return {layout, gap, new ProfileCards::UGCAddContentButton(m_cards, context)};
}

void GroupProfilePage::onPageRemoved()
{
    // The controller is disposed before the page lets go of it, and cards() gives null from here
    // on.
    if (m_cards) m_cards->dispose();
    m_cards.reset();
    m_cardsLayoutKey.reset();
    ProfileEditorMixin::onPageRemoved();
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
            // The user may have left the page before the answer came; then neither the editor nor
            // a warning is touched.
            if (!self) return;
            if (!subscription) {
                TallikWarningDialog::Options o;
                // The page closes once the warning is closed, not when it appears.
                o.onClosed = [weak] {
                    if (auto page = weak.lock()) page->popPage();
                };
                TallikWarningDialog::show(ctx, "Failed to load group profile info", "Error", o);
                return;
            }
            // Only the search visibility changes: the fields the user may be typing in stay.
            self->editor.takeLoadedSearchVisibility(!subscription->denySearchByName);
        });
}

void GroupProfilePage::doSaveProfile(const Utils::ProfileEditModel& model)
{
    if (!m_group || subscriptionIdOf(*m_group) == 0) return;
    // Cards are pushed only when changed, and the profile update starts without waiting for them.
    if (m_cards && m_cards->updated()) m_cards->pushContents();
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    GroupInviteController::of(m_ctx).updateGroupProfile(
        QString::number(subscriptionIdOf(*m_group)), model.avatarUrl, model.bio, !model.appearInSearch, model.name,
        [weak](const QString&) {
            // The page pops in this callback alone, so it stays open with the user's input until
            // the update reports back.
            if (auto page = weak.lock()) page->popPage();
        },
        model.socialIds);
}

void GroupProfilePage::onDelete()
{
    confirmRemoveGroup();
}

} // namespace Tallik::Groups
