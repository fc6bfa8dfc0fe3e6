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
    m_field->setText(text());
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
    m_pause = m_ctx.scheduler().after(kPauseMs, [weak, shown] {
        auto s = weak.lock();
        if (!s) return;
        s->m_pause = 0;
        s->m_pending.reset();
        // The period of the time as it stands now: an AM/PM tap during the pause counts.
        s->setCurrentSeconds(ScheduleRules::typedTime(shown, s->m_is24h, s->isPm()));
    });
}

void TimeSelectorState::handlePeriodChanged(bool pm)
{
    // The time as the field shows it, typed or not.
    setCurrentSeconds(ScheduleRules::periodTime(m_field ? m_field->text() : text(), pm));
}

} // namespace Tallik::Privacy
