#pragma once
// Tallik::Profile::ProfileWidget: the profile tab: the profile page stack's view under its title
// bar, inside the call bars; the view is rebuilt on every change of the stack while the tab is
// shown, the call bars stay.
#include "Tallik/Utils/ViewController.h"

#include <QPointer>
#include <QShowEvent>
#include <QWidget>

#include <memory>

namespace Tallik::Profile {

class ProfileWidget : public QWidget {
public:
    explicit ProfileWidget(TKD::UiContext& ctx, QWidget* parent = nullptr);
    ~ProfileWidget() override;

    // The stack's view under its title bar.
    QWidget* body() const { return m_body; }
    QWidget* bars() const { return m_bars; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void rebuild();

    TKD::UiContext& m_ctx;
    std::shared_ptr<Utils::ViewControllerListener> m_listener;
    QWidget* m_bars = nullptr;
    QWidget* m_holder = nullptr; // inside the bars, holds the view
    QPointer<QWidget> m_body;
    // A change of the stack while the tab is hidden is drawn when it shows again.
    bool m_stale = false;
};

} // namespace Tallik::Profile
