#pragma once
// Tallik::Groups::GroupNotSelectedPage: the Groups tab's home page: no group; its view is
// GroupNotSelectedView.
#include "Tallik/Groups/GroupPage.h"

namespace Tallik::Groups {

class GroupNotSelectedPage : public GroupPage {
public:
    explicit GroupNotSelectedPage(TKD::UiContext& ctx) : GroupPage(ctx, std::nullopt) {}
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
};

} // namespace Tallik::Groups
