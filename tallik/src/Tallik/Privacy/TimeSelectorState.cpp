#include "Tallik/Privacy/TimeSelectorState.h"

#include "TKD/UiContext.h"
#include "Tallik/Privacy/ScheduleRules.h"

#include <QLineEdit>

#include <algorithm>

namespace Tallik::Privacy {

TimeSelectorState::TimeSelectorState(TKD::UiContext& ctx, bool is24h, Handler onChange)
    : m_ctx(ctx), m_is24h(is24h), m_onChange(std::move(onChange))
{}

TimeSelectorState::~TimeSelectorState()
{
    cancelPause();
}

bool TimeSelectorState::isPm() const
{
    return ScheduleRules::isPm(m_seconds);
}

QString TimeSelectorState::text() const
{
    return m_pending ? *m_pending : ScheduleRules::fieldText(m_seconds, m_is24h);
}

void TimeSelectorState::writeField()
{
    if (!m_field) return;
    // The same text leaves the field alone: its cursor, selection and undo history stay.
    if (const QString now = text(); m_field->text() != now) m_field->setText(now);
    m_field->setProperty("shown", m_field->text());
}

void TimeSelectorState::show(int64_t seconds)
{
    m_seconds = seconds;
    writeField();
}

void TimeSelectorState::setCurrentSeconds(int64_t seconds)
{
    m_seconds = std::clamp<int64_t>(seconds, 0, ScheduleRules::kDay);
    writeField();
    if (m_onChange) m_onChange(m_seconds);
}

void TimeSelectorState::cancelPause()
{
    if (m_pause) m_ctx.scheduler().cancel(std::exchange(m_pause, 0));
}

void TimeSelectorState::attach(QLineEdit* field)
{
    m_field = field;
    writeField();
}

void TimeSelectorState::handleTimeChanged(const QString& shown)
{
    cancelPause();
    m_pending = shown;
    auto weak = weak_from_this();
    m_pause = m_ctx.scheduler().after(kPauseMs, [weak] {
        auto s = weak.lock();
        if (!s) return;
        s->m_pause = 0;
        // The text as the field shows it now (an AM/PM tap during the pause rewrote it), read in
        // the period of the time as it stands now.
        const QString text = s->text();
        s->m_pending.reset();
        s->setCurrentSeconds(ScheduleRules::typedTime(text, s->m_is24h, s->isPm()));
    });
}

void TimeSelectorState::handlePeriodChanged(bool pm)
{
    // The time as the field shows it, typed or not.
    const int64_t seconds = ScheduleRules::periodTime(m_field ? m_field->text() : text(), pm);
    // The field shows the time chosen, also while a typed text waits for its pause.
    if (m_pending) m_pending = ScheduleRules::fieldText(seconds, m_is24h);
    setCurrentSeconds(seconds);
}

} // namespace Tallik::Privacy
