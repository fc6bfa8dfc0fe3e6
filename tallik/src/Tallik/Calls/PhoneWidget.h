#pragma once
// Tallik::Calls::PhoneWidget: the Phone tab, inside the call bars of the calls waiting for the user
// (the active call has its screen here): a splitter (left pane 340 px at first, never narrower)
// with PhoneLeftPanel at the left and, at the right, the tab's page stack under a small title
// (the dialler or in-call screen at home) with the held call's bar under it. The right side is
// built again when the page stack or the active call changes, the held call's bar when the held
// call does. Named "page.phone". GUI thread only.
#include "TKD/TkdUserSession.h"
#include "Tallik/Widgets/Layout/SplitterState.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLineEdit;
class QVBoxLayout;

namespace TKD {
class UiContext;
class TkdUserSessionListener;
} // namespace TKD
namespace Tallik::Utils {
class ViewControllerListener;
}

namespace Tallik::Calls {

class CallBarWidget;
class PhoneLeftPanel;
class RecentsList;

class PhoneWidget : public QWidget, public TKD::TkdUserSessionListenerMixIn {
public:
    static constexpr double kLeftWidth = 340;

    explicit PhoneWidget(TKD::UiContext& ctx, QWidget* parent = nullptr);
    ~PhoneWidget() override;

    QLineEdit* search() const;
    // The page on show in the stack's area, with its title bar.
    QWidget* page() const { return m_page; }
    // Its own widget under the title bar (at home: the dialler or the in-call screen).
    QWidget* body() const { return m_body; }
    PhoneLeftPanel* left() const { return m_left; }
    RecentsList* recents() const;
    CallBarWidget* callBars() const { return m_bars; }
    int recentRows() const;
    void rebuildRecents();
    void rebuildRight();
    QWidget* holdBar() const { return m_hold; }

    void onHoldCallChanged() override { rebuildHold(); }

private:
    struct TabState {
        explicit TabState(TKD::UiContext& ctx);
        Widgets::SplitterState splitter;
    };
    void rebuildHold();

    TKD::UiContext& m_ctx;
    PhoneLeftPanel* m_left = nullptr;
    CallBarWidget* m_bars = nullptr;
    QVBoxLayout* m_right = nullptr;
    QPointer<QWidget> m_page;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_hold;
    std::shared_ptr<TKD::TkdUserSessionListener> m_listener;
    std::shared_ptr<Utils::ViewControllerListener> m_pagesListener;
};

} // namespace Tallik::Calls
