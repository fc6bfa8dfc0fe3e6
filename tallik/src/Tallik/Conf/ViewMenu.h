#pragma once
// Tallik::Conf::ViewMenu: the view menu of the conference screen: active-speaker view or gallery
// (both off while a remote participant shares the screen) and the side bar switch (only with the
// active-speaker view or a remote share, and more than one slot). At most one is open per window.
// Its three rows stay while it is open and follow the video in place, so a press goes on. GUI thread.
#include "Tallik/Conf/ConfState.h"

#include <QWidget>

#include <array>

class QGraphicsOpacityEffect;
class QLabel;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {
class AssetIcon;
}

namespace Tallik::Conf {

class TapArea;

class ViewMenu : public QWidget, public ConfStateListenerMixin {
public:
    ViewMenu(TKD::UiContext& ctx, ConfState& state, QWidget* parent = nullptr);
    ~ViewMenu() override;

    static void show(TKD::UiContext& ctx, QWidget* anchor, ConfState& state);
    static void hide(TKD::UiContext& ctx);
    // The open menu of the window, or null.
    static ViewMenu* open(TKD::UiContext& ctx);

    // The rows follow what changed: a press on one stays with its release.
    void onVideoStateChanged() override;

private:
    // What the rows show: a remote share, more than one slot, the active-speaker view, the side bar.
    struct Shown {
        bool share = false, slots = false, activeSpeaker = false, sideBar = false;
        bool operator==(const Shown&) const = default;
    };
    // One element: picture, label, the tick mark; dimmed and not clickable while disabled.
    struct Element {
        TapArea* row = nullptr;
        Widgets::AssetIcon* picture = nullptr;
        QLabel* label = nullptr;
        QWidget* tick = nullptr;
        QGraphicsOpacityEffect* dim = nullptr;
        bool enabled = false;
    };
    enum { kActiveSpeaker, kGallery, kSideBar };

    Shown shownNow() const;
    Element viewMenuElement(int index, const QString& name);
    // Sets every element from m_shown.
    void refresh();
    void setElement(Element& e, const QString& picture, const QString& label, bool enabled, bool ticked);
    void onClicked(int index);

    TKD::UiContext& m_ctx;
    ConfState& m_state;
    std::array<Element, 3> m_elements;
    Shown m_shown;
};

} // namespace Tallik::Conf
