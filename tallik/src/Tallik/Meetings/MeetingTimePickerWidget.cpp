/*
 * Builds the start-time pop-up and turns picks into onChange(hour, minute) calls. Three wheel
 * controllers hold the time for the advanced face; their listeners compare with the last seen
 * values and report real changes, while a click in the list goes straight to onChange and closes
 * the pop-up. Both faces share one column, and rebuild() makes each on its first showing, then
 * hides one and shows the other. The wheel widgets point to controllers owned here, so they must
 * be destroyed first.
 */
#include "Tallik/Meetings/MeetingTimePickerWidget.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Meetings/AMPMWheelController.h"
#include "Tallik/Meetings/NumbersWheelController.h"
#include "Tallik/Meetings/WheelMath.h"
#include "Tallik/Meetings/AMPMWheelWidget.h"
#include "Tallik/Meetings/NumbersWheelWidget.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Overlay/OverlayAnchor.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "TallikUtils/DateTimeUtils.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <vector>

namespace Tallik::Meetings {

using namespace Widgets;
using TallikUtils::DateTimeUtils;

MeetingTimePickerWidget::MeetingTimePickerWidget(TKD::UiContext& ctx, int hour, int minute, OnChange onChange,
                                                 QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_onChange(std::move(onChange)), m_is24h(DateTimeUtils::is24H())
{
    setObjectName("meetingTimePicker");
    // A time on the list is kept as seconds after midnight, the form the rows are compared in:
    // 14:30 becomes 52200, which is row 13 (13 * 1800 + 28800). Any other time leaves
    // m_selectedSlot empty, so no row is highlighted.
    if (const auto index = WheelMath::slotIndex(hour, minute)) {
        m_selectedSlot = hour * 3600 + minute * 60;
        m_initialScroll = int(WheelMath::slotScroll(*index));
    } else {
        m_advanced = true;
    }
    m_hour = std::make_unique<NumbersWheelController>(ctx, WheelMath::wheelHour(hour, m_is24h), m_is24h ? 0 : 1,
                                                      m_is24h ? 23 : 12);
    m_minute = std::make_unique<NumbersWheelController>(ctx, minute, 0, 59);
    // Made on a 24-hour clock too, though its wheel is not shown there: the listeners and report()
    // read it without a check.
    m_ampm =
        std::make_unique<AMPMWheelController>(ctx, hour < 12 ? AMPMWheelController::kAM : AMPMWheelController::kPM);
    // The last values are set before the listeners are attached, so a notification that changes
    // nothing is not reported as a pick.
    m_lastAmPm = m_ampm->value();
    m_lastHour = m_hour->value();
    m_lastMinute = minute;
    m_hour->addListener([this] { onHourOrAmPm(); });
    m_ampm->addListener([this] { onHourOrAmPm(); });
    m_minute->addListener([this] { onMinute(); });
    setFixedHeight(kHeight);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(4, 4, 4, 4);
    rebuild();
}

// Members are destroyed before the QWidget base deletes its children, so without this step the
// wheels would outlive the controllers they hold.
MeetingTimePickerWidget::~MeetingTimePickerWidget()
{
    // The wheels (also those of a face put away and not deleted yet) leave their controllers
    // before the controllers go.
    qDeleteAll(childrenOf<WheelWidget>(this));
}

void MeetingTimePickerWidget::showUnder(TKD::UiContext& ctx, int hour, const OverlayAnchor& anchor, int minute,
                                        OnChange onChange, std::function<void()> onGone)
{
    OverlayLayer::showUnderWithSameWidth(ctx, anchor,
                                         OverlayLayer::defaultBox(new MeetingTimePickerWidget(ctx, hour, minute,
                                                                                              std::move(onChange))),
                                         std::move(onGone), 10);
}

void MeetingTimePickerWidget::setAdvanced(bool advanced)
{
    if (m_advanced == advanced) return;
    m_advanced = advanced;
    rebuild();
}

int MeetingTimePickerWidget::listScroll() const
{
    // Stays 0 until the list is first made, which is the case for a picker opened on the wheels.
    return m_list ? m_list->verticalScrollBar()->value() : 0;
}

void MeetingTimePickerWidget::onHourOrAmPm()
{
    // One handler serves both wheels because the hour of the day depends on the two together. Both
    // last values are stored before report() reads them.
    if (m_hour->value() == m_lastHour && m_ampm->value() == m_lastAmPm) return;
    m_lastHour = m_hour->value();
    m_lastAmPm = m_ampm->value();
    report();
}

void MeetingTimePickerWidget::onMinute()
{
    if (m_minute->value() == m_lastMinute) return;
    m_lastMinute = m_minute->value();
    report();
}

void MeetingTimePickerWidget::report()
{
    if (m_onChange) m_onChange(WheelMath::dayHour(m_lastHour, m_lastAmPm, m_is24h), m_lastMinute);
}

void MeetingTimePickerWidget::chooseSlot(int index)
{
    if (index < 0 || index >= kSlots) return;
    // The list starts at 28800 s, 08:00, in steps of half an hour: index 13 gives 52200, reported
    // as 14 and 30, and the last index, 20, gives 64800, 18:00.
    const int seconds = index * 1800 + 28800;
    if (m_selectedSlot == seconds) return;
    // The context and the callback are copied to locals because the callback may lead to this
    // widget's removal; after it runs, no member is read.
    TKD::UiContext& ctx = m_ctx;
    const auto onChange = m_onChange;
    if (onChange) onChange(seconds / 3600, (seconds % 3600) / 60);
    OverlayLayer::removeTopItem(ctx);
}

void MeetingTimePickerWidget::rebuild()
{
    // The link and each face are made once: a switch shows the other face, so the list keeps its
    // offset and the link its hover across switches.
    if (!m_faceLink) {
        auto* top = new QHBoxLayout;
        top->addStretch();
        QPointer<MeetingTimePickerWidget> self(this);
        m_faceText = KitLabel::make(QString(), KitFont::semibold(14), QColor::fromRgba(KitColors::accent));
        m_faceLink = new Widgets::TapBox(m_faceText, [self] {
            if (self) self->setAdvanced(!self->m_advanced);
        });
        m_faceLink->setObjectName("meetingTimeFace");
        top->addWidget(m_faceLink);
        m_column->addLayout(top);
    }
    m_faceText->setText(m_advanced ? "less" : "more");
    // A reference to the member pointer, so that the assignment below stores the new face in
    // m_wheels or m_slots and the next switch finds it.
    QWidget*& face = m_advanced ? m_wheels : m_slots;
    if (!face) {
        face = m_advanced ? advancedFace() : simpleFace();
        m_column->addWidget(face, 1);
    }
    // The other face is hidden before this one is shown, so the two never share the fixed height.
    if (QWidget* other = m_advanced ? m_slots : m_wheels) other->hide();
    face->show();
}

QWidget* MeetingTimePickerWidget::simpleFace()
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName("meetingTimeSlots");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* rows = new QWidget;
    auto* v = new QVBoxLayout(rows);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    QPointer<MeetingTimePickerWidget> self(this);
    for (int i = 0; i < kSlots; ++i) {
        // Must stay the same formula as in chooseSlot(), or a row would report another time than
        // the one it shows.
        const int seconds = i * 1800 + 28800;
        const bool selected = m_selectedSlot == seconds;
        auto* text = KitLabel::make(DateTimeUtils::dayTimeInSec2Str(seconds), KitFont::regular(15),
                                    selected ? QColor(Qt::white) : QColor::fromRgba(KitColors::darkText));
        text->setObjectName("meetingTimeSlot");
        // 4 px inside the highlight and 4 px around it: 36 px a row.
        text->setContentsMargins(kSlotPadding, kSlotPadding, kSlotPadding, kSlotPadding);
        // 36 - 8 = 28 px for the text; the row's own margins below add the other 8.
        text->setFixedHeight(kSlotHeight - 2 * kSlotPadding);
        if (selected)
            text->setStyleSheet(
                QString("background:%1;border-radius:6px;").arg(QColor::fromRgba(KitColors::accent).name()));
        // The guarded pointer makes a tap that arrives after the picker is gone do nothing.
        auto* row = new Widgets::TapBox(text, [self, i] {
            if (self) self->chooseSlot(i);
        });
        row->layout()->setContentsMargins(kSlotPadding, kSlotPadding, kSlotPadding, kSlotPadding);
        row->setObjectName("meetingTimeSlotRow");
        v->addWidget(row);
    }
    v->addStretch();
    scroll->setWidget(rows);
    rows->adjustSize();
    // The range is set by hand because the area has not been laid out yet, and a scroll bar clamps
    // its value to its range: the initial offset would be cut to 0. With 21 rows of 36 px the
    // content is 756 high, less 210 visible, so the maximum is 546.
    scroll->verticalScrollBar()->setRange(0, std::max(0, rows->sizeHint().height() - (kHeight - 40)));
    scroll->verticalScrollBar()->setValue(m_initialScroll);
    m_list = scroll;
    return scroll;
}

QWidget* MeetingTimePickerWidget::advancedFace()
{
    auto* box = new QWidget;
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0); // the wheels stand side by side
    h->addStretch();
    NumbersWheelController* hour = m_hour.get();
    NumbersWheelController* minute = m_minute.get();
    AMPMWheelController* ampm = m_ampm.get();
    // Hovering one wheel clears the hover of the other two, so at most one is marked. The raw
    // controller pointers are valid as long as the wheels are, because the destructor deletes the
    // wheels first.
    auto hoverOnly = [hour, minute, ampm](const WheelController* which) {
        hour->setHovered(which == hour);
        minute->setHovered(which == minute);
        ampm->setHovered(which == ampm);
    };
    h->addWidget(new NumbersWheelWidget(hour, [hoverOnly, hour] { hoverOnly(hour); }, true));
    h->addWidget(new NumbersWheelWidget(minute, [hoverOnly, minute] { hoverOnly(minute); }, false));
    if (!m_is24h) h->addWidget(new AMPMWheelWidget(ampm, [hoverOnly, ampm] { hoverOnly(ampm); }));
    h->addStretch();
    return box;
}

} // namespace Tallik::Meetings
