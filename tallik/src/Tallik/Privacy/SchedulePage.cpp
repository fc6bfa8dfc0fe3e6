#include "Tallik/Privacy/SchedulePage.h"

#include "TallikUtils/DateTimeUtils.h"
#include "Tallik/Privacy/ScheduleRules.h"
#include "Tallik/Privacy/TimeSelector.h"
#include "Tallik/Privacy/WeekdaySelector.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Controls/TallikSwitch.h"
#include "Tallik/Widgets/Layout/PrivacyUi.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Tallik::Privacy {

namespace KitColors = Widgets::KitColors;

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
    if (m_onEdit) m_onEdit(m_schedule);
    update();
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
    setDays(ScheduleRules::toggleDay(m_schedule.weekdays, day));
}

void SchedulePage::setDays(const QStringList& days)
{
    // The day whose selection changed blends to its new colour in the next drawing.
    m_toggledDay.clear();
    for (const QString& day : ScheduleRules::week())
        if (days.contains(day) != m_schedule.weekdays.contains(day)) m_toggledDay = day;
    m_schedule.weekdays = days;
    edited();
}

void SchedulePage::apply()
{
    if (!changed()) return;
    const TKL::Utils::Schedule edited = m_schedule;
    const Handler handler = m_handler;
    popPage();
    if (handler) handler(edited);
}

QWidget* SchedulePage::rightButton(QWidget* parent)
{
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
    h->addWidget(new TimeSelector(start ? m_start : m_end, start ? m_schedule.startTime : m_schedule.endTime,
                                  start ? "privacy.schedule.from" : "privacy.schedule.to"));
    return row;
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
    column->addWidget(toggle);
    if (m_schedule.enabled) {
        column->addWidget(timeRow(true));
        column->addWidget(timeRow(false));
        // "Repeat", the day row and the note, 16 apart.
        auto* repeat = new QWidget;
        auto* part = new QVBoxLayout(repeat);
        part->setContentsMargins(0, 0, 0, 0);
        part->setSpacing(16);
        part->addWidget(Widgets::KitLabel::make("Repeat", Widgets::KitFont::semibold(16),
                                                QColor::fromRgba(KitColors::grey)));
        auto* days = new WeekdaySelector(
            m_schedule.weekdays,
            [weak](const QStringList& list) {
                if (auto s = std::static_pointer_cast<SchedulePage>(weak.lock())) s->setDays(list);
            },
            m_toggledDay);
        m_toggledDay.clear();
        part->addWidget(days);
        part->addWidget(Widgets::PrivacyUi::text(
            "During the off hours calls will be redirected to voicemail. Texts are accepted without notification.",
            KitColors::grey));
        column->addWidget(repeat);
    }
    column->addStretch(1);
    return scrollContent(body, parent);
}

} // namespace Tallik::Privacy
