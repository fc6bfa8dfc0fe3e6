#include "Tallik/Widgets/Controls/DatePicker.h"

#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Controls/TintedIcon.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/TextLook.h"
#include "TallikUtils/DateTimeUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace Tallik::Widgets {

namespace {

// A clickable rounded box with a centred text in the kit's regular 16, as the calendar's cells
// and day buttons are.
QPushButton* roundBox(const QString& text, QSize size, int radius, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setFixedSize(size);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFont(KitFont::regular(16));
    b->setProperty("radius", radius);
    return b;
}

// The style sheet gives no font, so the box keeps the kit's face set above.
void paintBox(QAbstractButton* b, QRgb fill, QRgb text)
{
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px;"
                                    " padding: 0; }")
                         .arg(KitColors::css(fill), KitColors::css(text))
                         .arg(b->property("radius").toInt()));
}

// A month arrow: the dark chevron on a light accent circle, mirrored left to right for back.
RoundLink* monthArrow(TKD::UiContext& ctx, bool back, std::function<void()> onTap, QWidget* parent)
{
    auto chevron = TintedIcon::centred(ctx, DatePicker::kArrowAsset, QColor::fromRgba(KitColors::darkText),
                                       QSizeF(DatePicker::kArrowIcon, DatePicker::kArrowIcon));
    return new RoundLink(
        DatePicker::kArrowSize, QColor::fromRgba(KitColors::lightAccent),
        [back, chevron](QPainter& p, const QRectF& r) {
            p.save();
            if (back) {
                p.translate(r.center().x() * 2, 0);
                p.scale(-1, 1);
            }
            chevron(p, r);
            p.restore();
        },
        std::move(onTap), false, parent);
}

int cellX(int column)
{
    return int(std::lround(column * (DatePicker::kCellWidth + DatePicker::kGap)));
}

} // namespace

const QStringList& DatePicker::shortDayNames()
{
    static const QStringList names{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    return names;
}

const QStringList& DatePicker::monthNames()
{
    static const QStringList names{"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
    return names;
}

DatePicker::DatePicker(TKD::UiContext& ctx, const QDate& date, OnDate onChange, QWidget* parent)
    : QWidget(parent),
      m_onChange(std::move(onChange)),
      m_weekStart(TallikUtils::DateTimeUtils::isWeekStartFromMonday() ? 1 : 0)
{
    setFixedSize(kWidth, kHeight);
    m_title = new QLabel(this);
    m_title->setObjectName("title");
    m_title->setTextFormat(Qt::PlainText);
    TextLook{16, QFont::DemiBold, KitColors::darkText}.apply(m_title);
    m_title->setGeometry(0, 2, kWidth - 28 - 10 - 28, 22);
    m_prev = monthArrow(ctx, true, [this] { updateBase(m_base.addDays(-1)); }, this);
    m_prev->setObjectName("previousMonth");
    m_next = monthArrow(ctx, false, [this] { updateBase(m_base.addDays(32)); }, this);
    m_next->setObjectName("nextMonth");
    m_prev->move(kWidth - kArrowSize - 10 - kArrowSize, 0);
    m_next->move(kWidth - kArrowSize, 0);

    dowNames();
    const int namesTop = kHeaderHeight;
    const int namesHeight = kNamesLine;
    for (int i = 0; i < kDays; ++i) {
        auto* day = roundBox({}, {24, 24}, 12, this);
        const int row = i / 7, column = i % 7;
        const int cx = int(std::lround(column * (kCellWidth + kGap) + kCellWidth / 2));
        day->move(cx - 12, namesTop + namesHeight + row * kRowHeight + (kRowHeight - 24) / 2);
        connect(day, &QAbstractButton::clicked, this, [this, i] {
            const QDate chosen = cellDate(i);
            if (m_onChange) m_onChange(chosen);
        });
        m_days.push_back(day);
    }
    setDate(date);
}

void DatePicker::dowNames()
{
    // The names row is as tall as its line; the weeks follow it and the box's spare height stays
    // below them.
    const int namesTop = kHeaderHeight;
    const int namesHeight = kNamesLine;
    for (int i = 0; i < 7; ++i) {
        auto* name = new QLabel(shortDayNames()[i + m_weekStart], this);
        name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        TextLook{16, QFont::DemiBold, KitColors::grey}.apply(name);
        // Centred on its cell; the gaps give a wide name room.
        name->setGeometry(cellX(i) - kGap / 2, namesTop, int(std::lround(kCellWidth)) + kGap, namesHeight);
        m_names.push_back(name);
    }
}

void DatePicker::setDate(const QDate& date)
{
    m_cur = date;
    updateBase(date);
}

void DatePicker::updateBase(const QDate& anyDay)
{
    m_base = QDate(anyDay.year(), anyDay.month(), 1);
    m_first = m_base;
    // dayOfWeek(): Monday 1 .. Sunday 7.
    const int firstDay = m_weekStart == 1 ? 1 : 7;
    while (m_first.dayOfWeek() != firstDay) m_first = m_first.addDays(-1);
    refresh();
}

void DatePicker::refresh()
{
    m_title->setText(title());
    for (int i = 0; i < kDays; ++i) {
        const QDate d = cellDate(i);
        QAbstractButton* b = m_days[size_t(i)];
        b->setText(QString::number(d.day()));
        b->setObjectName("datePickerDay." + d.toString(Qt::ISODate));
        const bool inMonth = d.month() == m_base.month() && d.year() == m_base.year();
        paintBox(b, d == m_cur ? KitColors::lightAccent : KitColors::white,
                 inMonth ? KitColors::darkText : KitColors::grey);
    }
}

QString DatePicker::title() const
{
    return monthNames()[m_base.month() - 1] + ", " + QString::number(m_base.year());
}

QStringList DatePicker::weekdayNames() const
{
    QStringList out;
    for (const QLabel* l : m_names) out << l->text();
    return out;
}

QDate DatePicker::cellDate(int index) const
{
    return m_first.addDays(index);
}

QWidget* DatePicker::dayOfWeekSelector(int mask, OnMask onChange, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const int first = TallikUtils::DateTimeUtils::isWeekStartFromMonday() ? 1 : 0;
    for (int day = first; day < first + 7; ++day) {
        if (day != first) layout->addStretch(1);
        layout->addWidget(dayOfWeekButton(day, mask, onChange));
    }
    return row;
}

QAbstractButton* DatePicker::dayOfWeekButton(int day, int mask, OnMask onChange, QWidget* parent)
{
    auto* b = roundBox(shortDayNames()[day], {58, 28}, 8, parent);
    b->setObjectName(shortDayNames()[day]);
    b->setProperty("dayBit", dayBit(day));
    setDayOfWeekMask(b, mask);
    QObject::connect(b, &QAbstractButton::clicked, b, [onChange = std::move(onChange), b] {
        if (onChange) onChange(b->property("dayMask").toInt() ^ b->property("dayBit").toInt());
    });
    return b;
}

void DatePicker::setDayOfWeekMask(QWidget* selector, int mask)
{
    if (!selector) return;
    QList<QAbstractButton*> buttons = selector->findChildren<QAbstractButton*>();
    if (auto* self = qobject_cast<QAbstractButton*>(selector)) buttons.push_front(self);
    for (QAbstractButton* b : buttons) {
        const QVariant bit = b->property("dayBit");
        if (!bit.isValid() || b->property("dayMask") == QVariant(mask)) continue;
        b->setProperty("dayMask", mask);
        if (mask & bit.toInt())
            paintBox(b, KitColors::selectionBlue, KitColors::white);
        else
            paintBox(b, KitColors::lightGreyFill, KitColors::darkText);
    }
}

QString DatePicker::dayOfWeekName(const QDate& date)
{
    return shortDayNames()[date.dayOfWeek()];
}

} // namespace Tallik::Widgets
