#pragma once
// Tallik::Conf::ViewMenu: the view menu of the conference screen: active-speaker view or gallery
// (both off while a remote participant shares the screen) and the side bar switch (only with the
// active-speaker view or a remote share, and more than one slot). At most one is open per window.
// GUI thread.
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

    void onVideoStateChanged() override { rebuild(); }

private:
    void rebuild();
    QWidget* element(const QString& name, const QString& picture, const QString& label, bool enabled, bool ticked,
                     std::function<void()> action);

    TKD::UiContext& m_ctx;
    ConfState& m_state;
    QWidget* m_body = nullptr;
};

} // namespace Tallik::Conf
