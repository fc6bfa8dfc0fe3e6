#pragma once
// Tallik::Groups::GroupProfilePage: "Edit group profile": the group's name (strictly checked),
// description and social media in the profile editor, filled from the group's contact info; the
// group's profile is loaded by its subscription id for the search visibility ("Failed to load
// group profile info" closes the page) and its profile content cards are edited beside it. Save
// pushes changed cards, updates the profile through GroupInviteController and pops on success;
// "Delete group" asks, then removes the group. The cards' layout state (expanded, page) lasts
// across the page's rebuilds.
#include "Tallik/Groups/GroupFormPage.h"
#include "Tallik/Contacts/ProfileEditorMixin.h"
#include "Tallik/Utils/NavigatorPage.h"

namespace Tallik::ProfileCards {
class UserGeneratedContentController;
struct UserGeneratedContentLayoutKey;
}

namespace Tallik::Groups {

class GroupProfilePage : public Contacts::ProfileEditorMixin<GroupFormPage>, public Utils::PageWithNavigatorProvider {
public:
    static constexpr int kSections = Contacts::ProfileEditor::sectionName | Contacts::ProfileEditor::sectionBio |
                                     Contacts::ProfileEditor::sectionSocial |
                                     Contacts::ProfileEditor::sectionContentCards;

    GroupProfilePage(TKD::UiContext& ctx, std::optional<TKD::Zaz::ZazGroupInfo> group);
    QString title() const override { return "Edit group profile"; }

    // The page with its profile load started.
    static std::shared_ptr<GroupProfilePage> open(TKD::UiContext& ctx, std::optional<TKD::Zaz::ZazGroupInfo> group);
    // Loads the profile's search visibility (nothing for a group without a subscription id).
    void load();
    void doSaveProfile(const Utils::ProfileEditModel& model) override;
    QString deleteText() const override { return "Delete group"; }
    QString appearInSearchResultHint() const override { return "Allows other users to find this group by name"; }
    void onDelete() override;
    std::vector<QWidget*> buildUGCEditor() override;
    void onPageRemoved() override;

    // The group's content cards; none for a group without a subscription id, or once removed.
    const std::shared_ptr<ProfileCards::UserGeneratedContentController>& cards() const { return m_cards; }

private:
    std::shared_ptr<ProfileCards::UserGeneratedContentLayoutKey> m_cardsLayoutKey;
    std::shared_ptr<ProfileCards::UserGeneratedContentController> m_cards;
};

} // namespace Tallik::Groups
