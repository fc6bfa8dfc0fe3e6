#pragma once
// Tallik::Profile::ProfileSubscriptionCreate: the "Create persona" / "Create flow" form: the profile
// editor's name, bio and social media; saving creates the subscription (flows from flowTemplate,
// 0 for an empty flow) behind the progress dialog and closes the form.
#include "Tallik/Contacts/ProfileEditorMixin.h"

namespace Tallik::Profile {

class ProfileSubscriptionCreate : public Contacts::ProfileEditorPage {
public:
    ProfileSubscriptionCreate(TKD::UiContext& ctx, int type, int flowTemplate = 0);

    int type() const { return m_type; }
    int flowTemplate() const { return m_flowTemplate; }
    QString title() const override { return m_type == 1 ? "Create persona" : "Create flow"; }
    void doSaveProfile(const Utils::ProfileEditModel& model) override;

private:
    TKD::UiContext& m_ctx;
    int m_type;
    int m_flowTemplate;
};

} // namespace Tallik::Profile
