#pragma once
// Tallik::CallFlow::FlowMenuChooseWorkingHours: the "Working hours" page: the switch that enables
// working hours and, per day, an on switch and the opening and closing times, on a copy of a
// directions record. Next hands the copy back (always in create mode, else once it differs from
// the original record); the caller pops the page. A time field is corrected 2 s after the last
// key in it, on the window's scheduler, by a timer of its own that the page cancels when it goes.
// The page is built once: every change (switches, corrected times, AM/PM) updates its widgets in
// place, so a field keeps its focus and cursor while another field's correction lands.
#include "TKD/Scheduler.h"
#include "TKL/Ivr/IvrDirectionsExtension.h"
#include "TKL/Ivr/WorkingDay.h"
#include "Tallik/Utils/ViewPage.h"
#include "Tallik/Widgets/Controls/KnobControl.h"

#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class FlowMenuChooseWorkingHours : public Utils::ViewPage {
public:
    static constexpr int kFixDelayMs = 2000;
    using Result = std::function<void(const TKL::Ivr::IvrDirectionsExtension&)>;

    FlowMenuChooseWorkingHours(TKD::UiContext& ctx, Result result, bool createMode,
                               std::optional<TKL::Ivr::IvrDirectionsExtension> originalDirExt);
    ~FlowMenuChooseWorkingHours() override;

    QString title() const override { return "Working hours"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    QWidget* rightButton(QWidget* parent) override;
    void onPageDispose() override;

    const TKL::Ivr::IvrDirectionsExtension& directions() const { return m_directionsExtension; }
    const std::vector<TKL::Ivr::WorkingDay>& days() const { return m_days; }
    bool canNext() const;
    void setEnabled(bool on);
    void setWorkingDay(const QString& day, bool on);
    // Stores a time typed on the field's clock (am: none on the 24-hour clock).
    void _setDayTime(const QString& day, std::optional<QString> from, std::optional<QString> to,
                     std::optional<bool> am);
    void next();

private:
    void _applyWorkingDaysToExtension();
    QWidget* timeField(const QString& day, bool opening);
    void cancelFix();
    // Shows the copy and the days in the built widgets; with title, the title's next button when
    // its state changed.
    void redraw(bool title = true);

    TKD::UiContext& m_ctx;
    Result m_result;
    bool m_createMode;
    std::optional<TKL::Ivr::IvrDirectionsExtension> m_originalDirExt;
    TKL::Ivr::IvrDirectionsExtension m_directionsExtension;
    std::vector<TKL::Ivr::WorkingDay> m_days;
    bool m_is24h;
    std::map<QString, TKD::Scheduler::Id> m_fix; // by field name
    std::map<QString, QString> m_text;           // a field's text once typed in (then corrected), by name
    // The built widgets, by day or field name.
    QPointer<Widgets::KnobControl> m_enabledSwitch;
    QPointer<QWidget> m_daysSection;
    std::map<QString, QPointer<Widgets::KnobControl>> m_daySwitch;
    std::map<QString, QPointer<QWidget>> m_timesRow;
    std::map<QString, QPointer<QLineEdit>> m_fields;
    std::map<QString, QPointer<Widgets::KnobControl>> m_periods;
    bool m_nextShown = false;
};

} // namespace Tallik::CallFlow
