#pragma once
// Tallik::Privacy::SchedulePage: the "Schedule" page: the switch, the From and To time fields and
// the day row, over the configuration's schedule: every change is handed to onEdit at once (the
// access control page keeps it in its configuration, so Back keeps the edits too). A change redraws
// the page in place: the switch and the AM/PM toggles slide, the days blend, the fields keep the
// focus. Each time field keeps its state (typed text, pause) on the page, cancelled when the page
// goes; the start stays at least a minute before the end. Apply (shown once the schedule differs
// from its opening copy) hands it to the handler and closes.
#include "TKL/Utils/Schedule.h"
#include "Tallik/Privacy/TimeSelectorState.h"
#include "Tallik/Utils/ViewPage.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}

namespace Tallik::Privacy {

class SchedulePage : public Utils::ViewPage {
public:
    static constexpr int kPauseMs = TimeSelectorState::kPauseMs;
    using Handler = std::function<void(const TKL::Utils::Schedule&)>;

    SchedulePage(TKD::UiContext& ctx, Handler handler, TKL::Utils::Schedule schedule, Handler onEdit = nullptr);
    ~SchedulePage() override;

    QString title() const override { return "Schedule"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    QWidget* rightButton(QWidget* parent) override;
    void onPageDispose() override;

    const TKL::Utils::Schedule& schedule() const { return m_schedule; }
    bool changed() const { return !m_schedule.equals(m_opening); }
    void setEnabled(bool on);
    void setStart(int64_t seconds);
    void setEnd(int64_t seconds);
    void toggleDay(const QString& day);
    // A new list of days from the day row.
    void setDays(const QStringList& days);
    void apply();

private:
    QWidget* timeRow(bool start);
    // The From and To rows, "Repeat", the day row and the note (shown while the schedule is on).
    QWidget* details();
    void cancelPause();
    // Hands the edited schedule on and redraws.
    void edited();
    // The widgets on screen follow the schedule.
    void redraw();

    TKD::UiContext& m_ctx;
    Handler m_handler;
    Handler m_onEdit;
    TKL::Utils::Schedule m_schedule;
    TKL::Utils::Schedule m_opening;
    bool m_is24h;
    std::shared_ptr<TimeSelectorState> m_start;
    std::shared_ptr<TimeSelectorState> m_end;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_switch;
    QPointer<QWidget> m_details;
    QPointer<class TimeSelector> m_from;
    QPointer<class TimeSelector> m_to;
    QPointer<class WeekdaySelector> m_days;
};

} // namespace Tallik::Privacy
