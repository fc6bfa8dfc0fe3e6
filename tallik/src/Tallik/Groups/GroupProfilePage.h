#pragma once
// Tallik::Groups::GroupProfilePage: "Edit group profile": the group's name (strictly checked),
// description and social media in the profile editor, filled from the group's contact info; the
// group's profile is loaded by its subscription id for the search visibility ("Failed to load
// group profile info" closes the page). Save updates the profile through GroupInviteController and
// pops on success; "Delete group" asks, then removes the group.
#include "Tallik/Groups/GroupPage.h"
#include "Tallik/Utils/ProfileEditorMixin.h"

namespace Tallik::Groups {

class GroupProfilePage : public Utils::ProfileEditorMixin<GroupPage> {
public:
    // Name, bio and social media.
    static constexpr int kSections = 0x07;

    GroupProfilePage(TKD::UiContext& ctx, std::optional<TKD::Zaz::ZazGroupInfo> group);
    QString title() const override { return "Edit group profile"; }

    // The page with its profile load started.
    static std::shared_ptr<GroupProfilePage> open(TKD::UiContext& ctx, std::optional<TKD::Zaz::ZazGroupInfo> group);
    // Loads the profile's search visibility (nothing for a group without a subscription id).
    void load();
    void doSaveProfile(const Profile::ProfileEditModel& model) override;
    QString deleteText() const override { return "Delete group"; }
    void onDelete() override;
};

} // namespace Tallik::Groups
