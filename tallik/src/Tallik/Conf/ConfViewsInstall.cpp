/*
 * Fills the window's ConfViews, so that the conference screen can make these views without knowing
 * their classes. It must run before the screen builds an area, which gets a placeholder while its
 * factory is unset.
 */
#include "Tallik/Conf/ConfViewsInstall.h"

#include "TKD/UiContext.h"
#include "Tallik/Conf/ASWidget.h"
#include "Tallik/Conf/Attendee.h"
#include "Tallik/Conf/ConfAttendeeListPage.h"
#include "Tallik/Conf/ConfInvitePage.h"
#include "Tallik/Conf/ConfViews.h"
#include "Tallik/Conf/SSWidget.h"
#include "Tallik/Calls/SISSelector.h"
#include "Tallik/Conf/Sis/SISWidget.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"

namespace Tallik::Conf {

void ConfViewsInstall::install(TKD::UiContext& ctx)
{
    ASWidget::install(ctx);
    SSWidget::install(ctx);
    ConfViews& views = ConfViews::of(ctx);
    views.attendeeListPage = [](ConfState& state) -> std::shared_ptr<Utils::ViewPage> {
        return std::make_shared<ConfAttendeeListPage>(state);
    };
    views.invitePage = [](ConfState& state) -> std::shared_ptr<Utils::ViewPage> {
        return std::make_shared<ConfInvitePage>(state);
    };
    // The keys are the classes the two factories above make; a class changed there must change
    // here too, or its kind is not found.
    views.pageKinds = {{typeid(ConfAttendeeListPage), ConfState::kAttendeeListPage},
                       {typeid(ConfInvitePage), ConfState::kInvitePage}};
    // The lambdas outlive this call, so they keep a pointer to the context, which must live as
    // long as they can run.
    TKD::UiContext* c = &ctx;
    views.showShareWindow = [c](QWidget* anchor, const ConfViews::CallPtr& call,
                                std::function<void(QWidget*)> onReopened) -> QWidget* {
        return Sis::SISWidget::showAboveLeft(
            *c, anchor, call, Sis::SISWidget::centreOnApps(*c, call, [onReopened](Sis::SISWidget* fresh) {
                if (onReopened) onReopened(fresh);
            }));
    };
    views.showShareMenu = [c](QWidget* anchor, std::function<void()> chooseAgain, std::function<void()> stop) {
        Calls::SISSelector::show(*c, anchor, std::move(chooseAgain), std::move(stop));
    };
    views.attendeeMenu = [c](const ConfViews::CallPtr& call, const TKD::TkdParticipantInfo& participant, QPoint pos) {
        // The menu stands in the window's coordinates.
        QWidget* root = Widgets::OverlayRoot::root(*c);
        // With the root's corner at global (100, 50), a click at (130, 90) becomes (30, 40);
        // without a root the global point is passed on.
        Attendee::showContextMenu(*c, call, participant, root ? QPointF(root->mapFromGlobal(pos)) : QPointF(pos));
    };
}

} // namespace Tallik::Conf
