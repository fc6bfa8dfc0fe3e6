/*
 * Configures the profile editor for a new group and hands the saved fields to
 * GroupInviteController, which reports the outcome itself.
 */
#include "Tallik/Groups/GroupCreatePage.h"

#include "TKD/UiContext.h"
#include "Tallik/Groups/GroupInviteController.h"

namespace Tallik::Groups {

GroupCreatePage::GroupCreatePage(TKD::UiContext& ctx) : ProfileEditorMixin(ctx, ctx, std::nullopt)
{
    editor.sections = kSections;
    editor.strictNameCheck = true;
    editor.bioLines = kEditorBioLines;
    editor.maxSocialRows = kEditorSocialRows;
    editor.appearInSearch = true;
}

void GroupCreatePage::doSaveProfile(const Utils::ProfileEditModel& model)
{
    std::optional<QString> avatar;
    // An empty URL means no picture was chosen and is passed on as no value, not as an empty
    // string.
    if (!model.avatarUrl.isEmpty()) avatar = model.avatarUrl;
    GroupInviteController::of(m_ctx).createGroup(model.name, avatar, model.bio, model.socialIds);
}

} // namespace Tallik::Groups
