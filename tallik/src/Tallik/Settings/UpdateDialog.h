#pragma once
// Tallik::Settings::UpdateDialog: the proposal of a newer version: "New version is available",
// "Version <new>", "Update now" (then the download's progress ring, polled every 40 ms) and "update
// later", which puts the next proposal off by a day. init installs it as the update service's
// reminder; a proposal while the overlay layer shows anything waits for a later tick.
#include "TKD/TkdListener.h"

#include <QWidget>

namespace TKD {
class UiContext;
}

namespace Tallik::Settings {

class UpdateDialog : public QWidget {
public:
    static constexpr int kPollMs = 40;
    static constexpr int kRadius = 8;
    explicit UpdateDialog(TKD::UiContext& ctx, QWidget* parent = nullptr);
    ~UpdateDialog() override;

    static void init(TKD::UiContext& ctx);
    static void _showUpdateProposal(TKD::UiContext& ctx, bool show);
    static int64_t& dialogId(TKD::UiContext& ctx);

    void updateNow();
    void updateLater();
    // Brings the dialog up to date in place.
    void rebuild();

private:
    TKD::UiContext& m_ctx;
    TKD::TkdListenerPtr m_listener;
    // The white rounded card with its shadow that holds the content.
    QWidget* m_body = nullptr;
    // Holds "Update now" and "update later", or the download's ring.
    QWidget* m_actions = nullptr;
    int m_progress = -1;
    uint64_t m_timer = 0;
};

} // namespace Tallik::Settings
