#pragma once
// Tallik::Profile::ProfileWidget: the profile tab: the profile page stack's view under its title
// bar, inside the call bar, rebuilt on every change of the stack while the tab is shown.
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

    QWidget* body() const { return m_body; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void rebuild();

    TKD::UiContext& m_ctx;
    std::shared_ptr<Utils::ViewControllerListener> m_listener;
    QPointer<QWidget> m_body;
    // A change of the stack while the tab is hidden is drawn when it shows again.
    bool m_stale = false;
};

} // namespace Tallik::Profile
