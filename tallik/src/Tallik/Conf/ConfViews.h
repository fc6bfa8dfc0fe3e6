#pragma once
// Tallik::Conf::ConfViews: the places where the conference screen hosts views made elsewhere: the
// active-speaker view, the screen-share view, the side panel's first pages, the share window and
// its menu, and a tile's context menu. Each factory is set once per window, before the root is
// made (ConfWindow::initWindow), by the code that makes the view; an unset factory leaves a plain
// placeholder (or does nothing). One per window (ctx.single); GUI thread.
#include "TKD/TkdCallSessionImpl.h"
#include "TKD/TkdMediaSettings.h"

#include <QPoint>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <typeindex>

namespace TKD {
class UiContext;
}
namespace Tallik::Utils {
class ViewPage;
}

namespace Tallik::Conf {

class ConfState;

struct ConfViews {
    using CallPtr = std::shared_ptr<TKD::TkdCallSessionImpl>;
    using PageFactory = std::function<std::shared_ptr<Utils::ViewPage>(ConfState& state)>;

    explicit ConfViews(TKD::UiContext&) {}
    static ConfViews& of(TKD::UiContext& ctx);

    // The views of the video area (the active speaker, the remote screen share).
    std::function<QWidget*(ConfState& state)> activeSpeaker;
    std::function<QWidget*(ConfState& state)> screenShare;
    // The side panel's pages: the attendee list and the invite page.
    PageFactory attendeeListPage;
    PageFactory invitePage;
    // The page kinds (ConfState::kAttendeeListPage, kInvitePage) of those pages' classes, so that a
    // page of one of them is known by its kind whoever opened it.
    std::map<std::type_index, int> pageKinds;
    // The share window above-left of the Share button (returns it; onReopened hears of the frame
    // that takes its place on the applications page); its menu while sharing (choose again, stop).
    std::function<QWidget*(QWidget* anchor, const CallPtr& call, std::function<void(QWidget*)> onReopened)>
        showShareWindow;
    std::function<void(QWidget* anchor, std::function<void()> chooseAgain, std::function<void()> stop)> showShareMenu;
    // A secondary click on a participant's tile (pos in global coordinates).
    std::function<void(const CallPtr& call, const TKD::TkdParticipantInfo& participant, QPoint pos)> attendeeMenu;
    // The video settings dialog (unset: the settings' video section in a dialog).
    std::function<void(TKD::TkdMediaSettings* ms)> videoSettings;

    // A dark placeholder named name, for a view whose factory is not set.
    static QWidget* placeholder(const QString& name);
};

} // namespace Tallik::Conf
