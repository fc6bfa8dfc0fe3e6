#pragma once
// Tallik::Mw::ConnectionStatusBar: the 28-pixel band over the top edge of the signed-in layout,
// a child of the main window's content outside its layout: as it slides in or out it covers the
// layout's top, which stays where it is.
// While the client is not ready (a session exists, the user did not choose to disconnect) it is
// "connecting": the bar slides in 5 s later with "Connecting " and a highlight sweeping across
// and back every 2.1 s. With the client disconnected for more than 7.5 s since connecting began
// (judged on each sweep tick and each update) it shows the red reconnect link; the next update
// with the client not ready starts connecting again. Ready again: a green "Connected " slides
// out over 1.25 s. The main window keeps one bar over its refreshes and gives it the client's
// state on each (setClientState). GUI thread only.
#include "TKD/Scheduler.h"
#include "Tallik/Widgets/Theme/KitAnimation.h"
#include "Tallik/Widgets/Theme/KitTicker.h"

#include <QWidget>

#include <cstdint>

namespace TKD {
class UiContext;
}

namespace Tallik::Mw {

class ConnectionStatusBar : public QWidget {
public:
    static constexpr int kHeight = 28;
    static constexpr int kShowDelayMs = 5000;
    static constexpr int kSlideMs = 1250;
    static constexpr int kSweepMs = 2100;
    static constexpr int kStallMs = 7500;

    enum class Shown { lost = 0, connecting = 1, connected = 5 };

    ConnectionStatusBar(TKD::UiContext& ctx, int32_t clientState, QWidget* parent = nullptr);
    ~ConnectionStatusBar() override;

    // The client's connection state at a refresh of the main window.
    void setClientState(int32_t clientState);

    Shown shown() const { return m_shown; }
    // 0 hidden .. 1 fully in.
    double slide() const { return m_height.value(); }
    // The highlight's place, 0 .. 1 before easing.
    double sweep() const { return m_sweep; }
    bool sweeping() const { return m_sweepTicker.isActive(); }
    // The text on the bar ("" while it shows nothing).
    QString text() const;
    QWidget* reconnectLink() const { return m_link; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void fixupAnimations();
    void judge();
    void startSweep();
    void stopSweep();
    void build();
    void place();

    TKD::UiContext& m_ctx;
    int32_t m_clientState;
    Widgets::KitAnimation m_height;
    Widgets::KitTicker m_sweepTicker;
    double m_sweep = 0;
    Shown m_shown = Shown::lost;
    uint64_t m_connectingSince = 0;
    TKD::Scheduler::Id m_showTimer = 0;
    QWidget* m_content = nullptr;
    QWidget* m_link = nullptr;
    QString m_text;
};

} // namespace Tallik::Mw
