#pragma once
// Tallik::Conf::ConfViewsInstall: sets the conference screen's factories (ConfViews) to the views
// made here: the active-speaker and screen-share views, the attendee and invite pages, the share
// selection's frame and the participant menu. Called once per conference window at its start.
namespace TKD {
class UiContext;
}

namespace Tallik::Conf {

class ConfViewsInstall {
public:
    static void install(TKD::UiContext& ctx);
};

} // namespace Tallik::Conf
