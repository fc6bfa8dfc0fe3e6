#pragma once
// Tallik::Groups::GroupCreatePage: a new group's name and description and "Create group"; the
// page closes once GroupInviteController reports the group created.
#include "Tallik/Groups/GroupPage.h"

namespace Tallik::Groups {

class GroupCreatePage : public GroupPage {
public:
    explicit GroupCreatePage(TKD::UiContext& ctx) : GroupPage(ctx, std::nullopt) {}
    QString title() const override { return "Create group"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    // Strict validation: a name that is not blank once trimmed.
    static bool isValidName(const QString& name) { return !name.trimmed().isEmpty(); }
    void create(const QString& name, const QString& bio);

    bool searchVisible = true;
};

} // namespace Tallik::Groups
