#pragma once
// Tallik::Calls::PhoneWidget: the Phone tab: on the left (340 wide) the recent calls
// (RecentsList); on the right the tab's home
// page: the dialler while the user session has no active call, else the in-call screen, with the
// held call's bar under it. tryDial leaves a number for the
// next dial field built and shows the tab. The right side is built again when the active call
// changes, the held call's bar when the held call does. GUI thread only.
#include "TKD/TkdUserSession.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLineEdit;
class QVBoxLayout;

namespace TKD {
class UiContext;
class TkdUserSessionListener;
} // namespace TKD

namespace Tallik::Calls {

class RecentsList;

class PhoneWidget : public QWidget, public TKD::TkdUserSessionListenerMixIn {
public:
    static constexpr int kLeftWidth = 340;

    explicit PhoneWidget(TKD::UiContext& ctx, QWidget* parent = nullptr);
    ~PhoneWidget() override;

    // The number the next dial field takes, once.
    static QString& pendingDial(TKD::UiContext& ctx);
    static void tryDial(TKD::UiContext& ctx, const QString& number);

    QLineEdit* search() const;
    QWidget* home() const { return m_home; }
    RecentsList* recents() const { return m_recents; }
    int recentRows() const;
    void rebuildRecents();
    void rebuildHome();
    QWidget* holdBar() const { return m_hold; }

    void onHoldCallChanged() override { rebuildHold(); }

private:
    void rebuildHold();

    TKD::UiContext& m_ctx;
    RecentsList* m_recents = nullptr;
    QVBoxLayout* m_right = nullptr;
    QPointer<QWidget> m_home;
    QPointer<QWidget> m_hold;
    std::shared_ptr<TKD::TkdUserSessionListener> m_listener;
};

} // namespace Tallik::Calls
