#pragma once
// Tallik::Login::WizardWidget: the kit's carousel: pages side by side, turned to the next one
// (from the last back to the first) on a click on a page or on the dots row, and every interval
// by itself; a turn by the user makes the timer let its next two ticks pass. A turn slides over
// 250 ms, easing in and out exponentially; the dots follow the nearest page. Timers and frames
// run on the window's scheduler and end with the control. Thread: the GUI thread.
#include "Tallik/Widgets/Theme/KitTicker.h"
#include "Tallik/Widgets/Lists/PageController.h"
#include "TKD/Scheduler.h"

#include <QEasingCurve>
#include <QWidget>

#include <functional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::Login {

class WizardDots;

class WizardWidget : public QWidget {
public:
    static constexpr int kTurnMs = 250;
    static constexpr int kSkipTicksAfterUserTurn = 2;

    using PageBuilder = std::function<QWidget*(int index)>;

    // pageCount must be above 0; intervalMs 0 or less turns only on clicks.
    WizardWidget(TKD::UiContext& ctx, int pageCount, PageBuilder pageBuilder, int intervalMs, int initialPage,
                 QWidget* parent = nullptr);
    ~WizardWidget() override;

    int pageCount() const { return int(m_pages.size()); }
    // The page the dots show.
    int currentIndex() const { return m_index; }
    // The pages' position, fractional while a turn runs.
    double position() const;
    bool isTurning() const { return m_ticker.isActive(); }
    int skipTicks() const { return m_skip; }
    void turnThePage(bool byUser);

    QWidget* page(int index) const { return m_pages.at(size_t(index)); }
    QWidget* pagesArea() const { return m_area; }
    QWidget* dotsRow() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onFrame(int64_t elapsedMs);
    void updatePageIndex();
    void layoutPages();

    TKD::UiContext& m_ctx;
    Widgets::PageController m_controller;
    Widgets::PageController::ListenerId m_listener = 0;
    QWidget* m_area;
    WizardDots* m_dots;
    std::vector<QWidget*> m_pages;
    int m_index = 0;
    TKD::Scheduler::Id m_timer = 0;
    int m_skip = 0;
    Widgets::KitTicker m_ticker;
    QEasingCurve m_curve{QEasingCurve::InOutExpo};
    double m_from = 0;
    double m_to = 0;
};

} // namespace Tallik::Login
