#include "Tallik/Privacy/WeekdaySelector.h"

#include "Tallik/Privacy/ScheduleRules.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>

namespace Tallik::Privacy {

namespace KitColors = Widgets::KitColors;

namespace {

// A day of the day row: 52 × 40, rounded, the short name in 20-point text; accent with white text
// when selected, light grey with dark text when not.
class DayButton : public QWidget {
public:
    DayButton(QString text, bool on) : m_text(std::move(text)), m_on(on), m_fill(fillOf(on))
    {
        setFixedSize(52, 40);
        setCursor(Qt::PointingHandCursor);
    }
    bool isOn() const { return m_on; }
    // Another selection, blended to over ms.
    void setOn(bool on, int ms)
    {
        if (on == m_on) return;
        m_on = on;
        animateFrom(!on, ms);
    }
    // Blends from the other state's colours to this one's.
    void animateFrom(bool wasOn, int ms)
    {
        // A blend under way gives way to the new one.
        delete findChild<QVariantAnimation*>("privacy.schedule.dayBlend", Qt::FindDirectChildrenOnly);
        auto* blend = new QVariantAnimation(this);
        blend->setObjectName("privacy.schedule.dayBlend");
        blend->setDuration(ms);
        blend->setStartValue(fillOf(wasOn));
        blend->setEndValue(fillOf(m_on));
        connect(blend, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_fill = v.value<QColor>();
            update();
        });
        m_fill = fillOf(wasOn);
        blend->start(); // the button owns it
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_fill);
        p.drawRoundedRect(QRectF(rect()), 8, 8);
        // The text follows the fill: white once the fill is nearer the accent.
        const QColor on = fillOf(true), off = fillOf(false);
        const auto distance = [&](const QColor& c) {
            return std::abs(m_fill.red() - c.red()) + std::abs(m_fill.green() - c.green()) +
                   std::abs(m_fill.blue() - c.blue());
        };
        p.setPen(distance(on) < distance(off) ? QColor(Qt::white) : QColor::fromRgba(KitColors::darkText));
        p.setFont(Widgets::KitFont::regular(20));
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    static QColor fillOf(bool on) { return QColor::fromRgba(on ? KitColors::accent : KitColors::lightGreyFill); }

    QString m_text;
    bool m_on;
    QColor m_fill;
};

} // namespace

WeekdaySelector::WeekdaySelector(QStringList days, Handler onChange, QWidget* parent)
    : QWidget(parent), m_days(std::move(days)), m_onChange(std::move(onChange))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const QString& day : ScheduleRules::week()) {
        const bool on = m_days.contains(day);
        auto* button = new DayButton(day.left(3), on);
        button->setObjectName("privacy.schedule.day." + day);
        Widgets::Link::Options tap;
        tap.onTap = [self = QPointer<WeekdaySelector>(this), day] {
            if (self) self->tapDay(day);
        };
        Widgets::Link::attach(button, std::move(tap));
        if (day != ScheduleRules::week().front()) row->addStretch(1);
        row->addWidget(button);
        m_buttons.emplace_back(day, button);
    }
}

void WeekdaySelector::setDays(QStringList days)
{
    m_days = std::move(days);
    for (const auto& [day, button] : m_buttons)
        if (button) static_cast<DayButton*>(button.data())->setOn(m_days.contains(day), kColourMs);
}

void WeekdaySelector::tapDay(const QString& day)
{
    if (m_onChange) m_onChange(ScheduleRules::toggleDay(m_days, day));
}

} // namespace Tallik::Privacy
