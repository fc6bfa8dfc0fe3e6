#include "Tallik/Privacy/SchedulePage.h"

#include "TKD/UiContext.h"
#include "TallikUtils/DateTimeUtils.h"
#include "Tallik/CallFlow/FlowWorkingHours.h"
#include "Tallik/Widgets/Layout/PrivacyUi.h"
#include "Tallik/Privacy/ScheduleRules.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Controls/TallikSwitch.h"
#include "Tallik/Widgets/Controls/Toggle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVariantAnimation>
#include <QPointer>
#include <QVBoxLayout>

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
    QColor fill() const { return m_fill; }
    // Blends from the other state's colours to this one's.
    void animateFrom(bool wasOn, int ms)
    {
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

SchedulePage::SchedulePage(TKD::UiContext& ctx, Handler handler, TKL::Utils::Schedule schedule, Handler onEdit)
    : ViewPage(false),
      m_ctx(ctx),
      m_handler(std::move(handler)),
      m_onEdit(std::move(onEdit)),
      m_schedule(std::move(schedule)),
      m_opening(m_schedule.clone()),
      m_is24h(TallikUtils::DateTimeUtils::is24H())
{}

SchedulePage::~SchedulePage()
{
    cancelPause();
}

void SchedulePage::cancelPause()
{
    for (auto& id : m_pause)
        if (id) m_ctx.scheduler().cancel(std::exchange(id, 0));
}

void SchedulePage::onPageDispose()
{
    cancelPause();
    ViewPage::onPageDispose();
}

void SchedulePage::edited()
{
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
    // A new list of days in week order.
    m_schedule.weekdays = ScheduleRules::toggleDay(m_schedule.weekdays, day);
    m_toggledDay = day;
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

QWidget* SchedulePage::timeField(bool start)
{
    const int64_t seconds = start ? m_schedule.startTime : m_schedule.endTime;
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(20);
    h->addWidget(Widgets::KitLabel::make(start ? "From" : "To", Widgets::KitFont::regular(16),
                                         QColor::fromRgba(KitColors::darkText)),
                 1);
    // A redraw keeps a text typed but not taken yet.
    const std::optional<QString>& pending = m_pendingText[start ? 0 : 1];
    auto* field = new QLineEdit(pending ? *pending : ScheduleRules::fieldText(seconds, m_is24h));
    field->setObjectName(start ? "privacy.schedule.from" : "privacy.schedule.to");
    field->setFixedSize(75, 40);
    field->setAlignment(Qt::AlignCenter);
    field->setPlaceholderText("00:00");
    field->setFont(Widgets::KitFont::semibold(18));
    field->setFrame(false);
    field->setStyleSheet("background:" + KitColors::css(KitColors::lightGreyFill) + "; border-radius: 6px;");
    h->addWidget(field);
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    const bool pm = ScheduleRules::isPm(seconds);
    QObject::connect(field, &QLineEdit::textEdited, field, [this, weak, field, start](const QString& typed) {
        if (!weak.lock()) return;
        const QString old = field->property("shown").toString();
        const QString shown = CallFlow::FlowWorkingHours::formatEditUpdate(old, typed);
        field->setText(shown);
        field->setProperty("shown", shown);
        // Each field has its pause of its own: typing in the other one keeps this one's.
        const int slot = start ? 0 : 1;
        if (m_pause[slot]) m_ctx.scheduler().cancel(m_pause[slot]);
        m_pendingText[slot] = shown;
        m_pause[slot] = m_ctx.scheduler().after(kPauseMs, [this, weak, shown, slot, start] {
            auto s = weak.lock();
            if (!s) return;
            m_pause[slot] = 0;
            m_pendingText[slot].reset();
            // The period of the time as it stands now: an AM/PM tap during the pause counts.
            const bool wasPm = ScheduleRules::isPm(start ? m_schedule.startTime : m_schedule.endTime);
            const int64_t value = ScheduleRules::typedTime(shown, m_is24h, wasPm);
            if (start)
                setStart(value);
            else
                setEnd(value);
        });
    });
    field->setProperty("shown", field->text());
    if (!m_is24h) {
        // The period applies to the field's text as it stands, typed or not.
        QPointer<QLineEdit> edit(field);
        h->addWidget(Widgets::Toggle::buildLabeled(pm, [weak, edit, start](bool on) {
            auto s = std::static_pointer_cast<SchedulePage>(weak.lock());
            if (!s || !edit) return;
            const int64_t value = ScheduleRules::periodTime(edit->text(), on);
            if (start)
                s->setStart(value);
            else
                s->setEnd(value);
        }));
    }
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
        column->addWidget(timeField(true));
        column->addWidget(timeField(false));
        // "Repeat", the day row and the note, 16 apart.
        auto* repeat = new QWidget;
        auto* part = new QVBoxLayout(repeat);
        part->setContentsMargins(0, 0, 0, 0);
        part->setSpacing(16);
        part->addWidget(Widgets::KitLabel::make("Repeat", Widgets::KitFont::semibold(16),
                                                QColor::fromRgba(KitColors::grey)));
        auto* days = new QWidget;
        auto* row = new QHBoxLayout(days);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        for (const QString& day : ScheduleRules::week()) {
            const bool on = m_schedule.weekdays.contains(day);
            auto* button = new DayButton(day.left(3), on);
            button->setObjectName("privacy.schedule.day." + day);
            // The day just tapped changes colour over 450 ms; the others stand as they are.
            if (day == m_toggledDay) button->animateFrom(!on, kDayColourMs);
            Widgets::Link::Options tap;
            tap.onTap = [weak, day] {
                if (auto s = std::static_pointer_cast<SchedulePage>(weak.lock())) s->toggleDay(day);
            };
            Widgets::Link::attach(button, std::move(tap));
            if (day != ScheduleRules::week().front()) row->addStretch(1);
            row->addWidget(button);
        }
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
