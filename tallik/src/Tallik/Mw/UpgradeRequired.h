#pragma once
// Tallik::Mw::UpgradeRequired: the main window's whole content while the service blocks the
// account for an old program: the notice, and once a new version is known the versions, the
// downloads page and "Update"; while the update runs a progress ring (redrawn every 40 ms) takes
// the button's place. Asks the update service for a check when made; brings the notice up to date
// in place on its changes and ticks.
#include "TKD/Scheduler.h"
#include "TKD/TkdListener.h"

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
    QWidget* m_terms = nullptr;
    // The parts shown once a new version is known; the action is the button or the ring.
    QWidget* m_versions = nullptr;
    QWidget* m_downloads = nullptr;
    QWidget* m_action = nullptr;
};

} // namespace Tallik::Mw
