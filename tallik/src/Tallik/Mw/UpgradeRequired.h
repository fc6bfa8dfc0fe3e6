#pragma once
// Tallik::Mw::UpgradeRequired: the main window's whole content while the service blocks the
// account for an old program: the notice, and once a new version is known the versions, the
// downloads page and "Update"; while the update runs a progress ring (redrawn every 40 ms) takes
// the button's place. Asks the update service for a check when made; redraws on its changes: the
// notice is made anew only when what it holds changes, a tick only moves the ring.
#include "TKD/Scheduler.h"
#include "TKD/TkdListener.h"

#include <QPointer>
#include <QWidget>

namespace TKD {
class UiContext;
}

namespace Tallik::Mw {

class UpgradeRequired : public QWidget {
public:
    static constexpr int kMaxWidth = 464;
    static constexpr int kMaxHeight = 600;
    static constexpr int kProgressTickMs = 40;

    explicit UpgradeRequired(TKD::UiContext& ctx, QWidget* parent = nullptr);
    ~UpgradeRequired() override;

    void rebuild();

private:
    TKD::UiContext& m_ctx;
    TKD::TkdListenerPtr m_listener;
    TKD::Scheduler::Id m_progressTimer = 0;
    QString m_downloadsUrl;
    QWidget* m_content = nullptr;
    QString m_shows;          // what m_content holds: the versions and the button or the ring
    QPointer<QWidget> m_ring; // the ring of m_content, while it shows one
};

} // namespace Tallik::Mw
