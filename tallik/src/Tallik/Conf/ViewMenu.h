#pragma once
// Tallik::Conf::ViewMenu: the view menu of the conference screen: active-speaker view or gallery
// (both off while a remote participant shares the screen) and the side bar switch (only with the
// active-speaker view or a remote share, and more than one slot). At most one is open per window.
// Its rows are made again only when what they show changes. GUI thread.
#include "Tallik/Conf/ConfState.h"

#include <QWidget>

namespace TKD {
class UiContext;
}

namespace Tallik::Conf {

class ViewMenu : public QWidget, public ConfStateListenerMixin {
public:
    ViewMenu(TKD::UiContext& ctx, ConfState& state, QWidget* parent = nullptr);
    ~ViewMenu() override;

    static void show(TKD::UiContext& ctx, QWidget* anchor, ConfState& state);
    static void hide(TKD::UiContext& ctx);
    // The open menu of the window, or null.
    static ViewMenu* open(TKD::UiContext& ctx);

    // Rebuilt only when what it shows changed: a press on a row stays with its release.
    void onVideoStateChanged() override;

private:
    // What the rows show: a remote share, more than one slot, the active-speaker view, the side bar.
    struct Shown {
        bool share = false, slots = false, activeSpeaker = false, sideBar = false;
        bool operator==(const Shown&) const = default;
    };
    Shown shownNow() const;
    void rebuild();
    QWidget* element(const QString& name, const QString& picture, const QString& label, bool enabled, bool ticked,
                     std::function<void()> action);

    TKD::UiContext& m_ctx;
    ConfState& m_state;
    QWidget* m_body = nullptr;
    Shown m_shown;
};

} // namespace Tallik::Conf
