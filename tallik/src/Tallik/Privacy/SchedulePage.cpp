/*
 * Edits a schedule in place and reports each change. The setters change m_schedule, partly through
 * ScheduleRules, and end in edited(), which passes the times to the two field states, calls onEdit
 * and redraws. m_opening stays as it was, and comparing with it decides whether the apply button
 * exists. Widgets are held in QPointers because the detail rows come and go with the switch, while
 * the time states live as long as the page.
 */
#include "Tallik/Privacy/SchedulePage.h"

#include "TallikUtils/DateTimeUtils.h"
#include "Tallik/Privacy/ScheduleRules.h"
#include "Tallik/Privacy/TimeSelector.h"
#include "Tallik/Privacy/WeekdaySelector.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Controls/TallikSwitch.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Widgets/Layout/PrivacyUi.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Tallik::Privacy {

namespace KitColors = Widgets::KitColors;

// The schedule argument is moved into m_schedule, so the opening copy is cloned from the member,
// which the header has to declare first. The time states call back through a plain this and are
// shared with the selectors, so they could outlive the page; their pauses are therefore cancelled
// when it goes.
SchedulePage::SchedulePage(TKD::UiContext& ctx, Handler handler, TKL::Utils::Schedule schedule, Handler onEdit)
    : ViewPage(false),
      m_ctx(ctx),
      m_handler(std::move(handler)),
      m_onEdit(std::move(onEdit)),
      m_schedule(std::move(schedule)),
      m_opening(m_schedule.clone()),
      m_is24h(TallikUtils::DateTimeUtils::is24H()),
      m_start(std::make_shared<TimeSelectorState>(ctx, m_is24h, [this](int64_t s) { setStart(s); })),
      m_end(std::make_shared<TimeSelectorState>(ctx, m_is24h, [this](int64_t s) { setEnd(s); }))
{}

// Covers a page that is destroyed without being disposed; after onPageDispose this is a second
// cancel.
SchedulePage::~SchedulePage()
{
    cancelPause();
}

void SchedulePage::cancelPause()
{
    m_start->cancelPause();
    m_end->cancelPause();
}

void SchedulePage::onPageDispose()
{
    cancelPause();
    ViewPage::onPageDispose();
}

void SchedulePage::edited()
{
    // The fields' states follow the coupled times.
    m_start->show(m_schedule.startTime);
    m_end->show(m_schedule.endTime);
    // Called even when an edit brings the schedule back to its opening state, so the receiver
    // learns of the undo too.
    if (m_onEdit) m_onEdit(m_schedule);
    redraw();
}

void SchedulePage::redraw()
{
    // Without a body on screen, either not built yet or already deleted, there is nothing to
    // change in place.
    if (!m_body) return update();
    if (auto* knob = Widgets::childOf<Widgets::TallikSwitch>(m_switch)) knob->setValue(m_schedule.enabled);
    // Only a difference between the schedule and the screen adds or removes the rows. While the
    // switch stays on, the same fields remain and keep their focus.
    if (m_schedule.enabled && !m_details) {
        m_details = details();
        // Under the switch, over the closing stretch.
        static_cast<QVBoxLayout*>(m_body->layout())->insertWidget(1, m_details);
        // Shown now, not on the next turn: the fields can take the focus at once.
        if (m_body->isVisible()) m_details->show();
    } else if (!m_schedule.enabled && m_details) {
        // deleteLater waits for the event loop, so the rows are hidden at once. Clearing m_details
        // right away lets a switch turned on again in the same turn build new rows instead of
        // keeping the dying ones.
        m_details->hide();
        m_details->deleteLater();
        m_details = nullptr;
    }
    // These pointers turn null by themselves once the rows are deleted, hence the checks.
    for (TimeSelector* time : {m_from.data(), m_to.data()})
        if (time) time->refresh();
    if (m_days) m_days->setDays(m_schedule.weekdays);
    updateTitle();
}

void SchedulePage::setEnabled(bool on)
{
    ScheduleRules::setEnabled(m_schedule, on);
    edited();
}

void SchedulePage::setStart(int64_t seconds)
{
    ScheduleRules::setStart(m_schedule, seconds);
    edited();
}

void SchedulePage::setEnd(int64_t seconds)
{
    ScheduleRules::setEnd(m_schedule, seconds);
    edited();
}

void SchedulePage::toggleDay(const QString& day)
{
    // The rule returns a new list, which takes the same path as one from the day row.
    setDays(ScheduleRules::toggleDay(m_schedule.weekdays, day));
}

void SchedulePage::setDays(const QStringList& days)
{
    m_schedule.weekdays = days;
    edited();
}

void SchedulePage::apply()
{
    // An unchanged schedule neither calls the handler nor closes the page.
    if (!changed()) return;
    // Both are copied because popPage may release the page; after it, only these locals are used.
    const TKL::Utils::Schedule edited = m_schedule;
    const Handler handler = m_handler;
    popPage();
    if (handler) handler(edited);
}

QWidget* SchedulePage::rightButton(QWidget* parent)
{
    // There is no button while the schedule equals its opening copy. redraw calls updateTitle
    // after each edit, so the button can come and go.
    if (!changed()) return nullptr;
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto* button = Widgets::Button::roundApply(m_ctx, [weak] {
        if (auto s = std::static_pointer_cast<SchedulePage>(weak.lock())) s->apply();
    });
    button->setParent(parent);
    button->setObjectName("privacy.schedule.apply");
    return button;
}

QWidget* SchedulePage::timeRow(bool start)
{
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(20);
    h->addWidget(Widgets::KitLabel::make(start ? "From" : "To", Widgets::KitFont::regular(16),
                                         QColor::fromRgba(KitColors::darkText)),
                 1);
    // The state belongs to the page, not the selector, so typed text survives when the rows are
    // removed and built again. The selector is also stored in m_from or m_to, where redraw finds
    // it.
    auto* time = new TimeSelector(start ? m_start : m_end, start ? m_schedule.startTime : m_schedule.endTime,
                                  start ? "privacy.schedule.from" : "privacy.schedule.to");
    (start ? m_from : m_to) = time;
    h->addWidget(time);
    return row;
}

// Makes new rows on each call and points m_from, m_to and m_days at them. The box has no parent
// yet; the caller places it in the body's layout.
QWidget* SchedulePage::details()
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto* box = new QWidget;
    box->setObjectName("privacy.schedule.details");
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    column->addWidget(timeRow(true));
    column->addWidget(timeRow(false));
    // "Repeat", the day row and the note, 16 apart.
    auto* repeat = new QWidget;
    auto* part = new QVBoxLayout(repeat);
    part->setContentsMargins(0, 0, 0, 0);
    part->setSpacing(16);
    part->addWidget(Widgets::KitLabel::make("Repeat", Widgets::KitFont::semibold(16),
                                            QColor::fromRgba(KitColors::grey)));
    m_days = new WeekdaySelector(m_schedule.weekdays, [weak](const QStringList& list) {
        if (auto s = std::static_pointer_cast<SchedulePage>(weak.lock())) s->setDays(list);
    });
    part->addWidget(m_days);
    part->addWidget(Widgets::PrivacyUi::text(
        "During the off hours calls will be redirected to voicemail. Texts are accepted without notification.",
        KitColors::grey));
    column->addWidget(repeat);
    return box;
}

QWidget* SchedulePage::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto* body = new QWidget;
    body->setObjectName("privacy.schedulePage");
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 0, 16, 0);
    column->setSpacing(20);
    Widgets::TallikSwitch::Info info;
    info.hint = "Set a schedule to reduce notifications during your off hours";
    info.hintFirst = true; // the hint above the switch
    QWidget* toggle = Widgets::TallikSwitch::buildWithInfo(
        "Schedule",
        [weak](bool on) {
            if (auto s = std::static_pointer_cast<SchedulePage>(weak.lock())) s->setEnabled(on);
        },
        m_schedule.enabled, info);
    toggle->setObjectName("privacy.schedule.switch");
    // The switch has to be the first item of the column, as redraw inserts the details at index 1,
    // between it and the stretch.
    column->addWidget(toggle);
    m_switch = toggle;
    // Set to null when the schedule is off, so redraw builds the rows at the first switch to on.
    m_details = m_schedule.enabled ? details() : nullptr;
    if (m_details) column->addWidget(m_details);
    column->addStretch(1);
    m_body = body;
    return scrollContent(body, parent);
}

} // namespace Tallik::Privacy
