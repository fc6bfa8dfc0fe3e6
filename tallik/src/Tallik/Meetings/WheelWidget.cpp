#include "Tallik/Meetings/WheelWidget.h"

#include "Tallik/Meetings/AMPMWheelController.h"
#include "Tallik/Meetings/NumbersWheelController.h"
#include "Tallik/Meetings/WheelMath.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include <cmath>

namespace Tallik::Meetings {

using namespace Widgets;

namespace {

constexpr double kRow = WheelMath::kRow;

// The ":" of the hour wheel, its line box's top at the band's top.
class ColonMark : public QWidget {
public:
    explicit ColonMark(QWidget* parent) : QWidget(parent)
    {
        setObjectName("wheelColon");
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    double top = 0; // the band's top within the mark

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(KitFont::regular(16));
        p.setPen(QColor::fromRgba(KitColors::darkText));
        p.drawText(QRectF(0, top, width(), kRow), Qt::AlignLeft | Qt::AlignTop, ":");
    }
};

} // namespace

WheelWidget::WheelWidget(NumbersWheelController* numbers, bool colon, std::function<void()> onHover, QWidget* parent)
    : WheelWidget(numbers, numbers, nullptr, colon, std::move(onHover), parent)
{}

WheelWidget::WheelWidget(AMPMWheelController* ampm, std::function<void()> onHover, QWidget* parent)
    : WheelWidget(ampm, nullptr, ampm, false, std::move(onHover), parent)
{}

WheelWidget::WheelWidget(WheelController* controller, NumbersWheelController* numbers, AMPMWheelController* ampm,
                         bool colon, std::function<void()> onHover, QWidget* parent)
    : QWidget(parent),
      m_controller(controller),
      m_numbers(numbers),
      m_ampm(ampm),
      m_colon(colon),
      m_onHover(std::move(onHover))
{
    setObjectName(ampm ? "ampmWheel" : "numbersWheel");
    setFixedWidth(kWidth);
    setMouseTracking(true);
    controller->addListener([this] { update(); });
}

void WheelWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double bandTop = (height() - kRow) / 2;
    m_controller->bandTop = bandTop;
    m_controller->bandBottom = bandTop + kRow;
    if (m_numbers)
        paintNumbers(p, bandTop);
    else
        paintAmPm(p, bandTop);
}

void WheelWidget::paintNumbers(QPainter& p, double bandTop)
{
    const int min = m_numbers->min(), max = m_numbers->max();
    double y = bandTop + m_numbers->offset();
    int value = m_numbers->value();
    while (y > 0) {
        value = WheelMath::wrap(value, -1, min, max);
        y -= kRow;
    }
    while (y < -kRow) {
        value = WheelMath::wrap(value, 1, min, max);
        y += kRow;
    }
    p.setFont(KitFont::regular(16));
    p.setPen(QColor::fromRgba(KitColors::darkText));
    p.setClipRect(rect());
    if (m_numbers->hovered()) {
        p.fillRect(QRectF(0, 0, width(), bandTop), QColor::fromRgba(KitColors::lightGreyFill));
        p.fillRect(QRectF(0, bandTop + kRow, width(), height()), QColor::fromRgba(KitColors::lightGreyFill));
    }
    p.setPen(QColor::fromRgba(KitColors::darkText));
    for (; y < height(); y += kRow) {
        // A number's line box starts one pixel below its row's top.
        p.drawText(QRectF(13, y + 1, width() - 13, kRow), Qt::AlignLeft | Qt::AlignTop,
                   QString::number(value).rightJustified(2, '0'));
        value = WheelMath::wrap(value, 1, min, max);
    }
    paintBand(p, bandTop, true);
}

void WheelWidget::paintAmPm(QPainter& p, double bandTop)
{
    if (m_ampm->hovered()) {
        p.fillRect(QRectF(0, 0, width(), bandTop), QColor::fromRgba(KitColors::lightGreyFill));
        p.fillRect(QRectF(0, bandTop + kRow, width(), height()), QColor::fromRgba(KitColors::lightGreyFill));
    }
    const double am = bandTop + m_ampm->offset() - (m_ampm->value() == AMPMWheelController::kPM ? kRow : 0);
    p.setFont(KitFont::regular(16));
    p.setPen(QColor::fromRgba(KitColors::darkText));
    // AM and PM start at their rows' tops.
    p.drawText(QRectF(13, am, width() - 13, kRow), Qt::AlignLeft | Qt::AlignTop, "AM");
    p.drawText(QRectF(13, am + kRow, width() - 13, kRow), Qt::AlignLeft | Qt::AlignTop, "PM");
    paintBand(p, bandTop, m_ampm->hovered());
}

void WheelWidget::paintBand(QPainter& p, double bandTop, bool fades)
{
    p.setPen(QPen(QColor::fromRgba(KitColors::grey), 1));
    p.drawLine(QPointF(0, bandTop), QPointF(width(), bandTop));
    p.drawLine(QPointF(0, bandTop + kRow), QPointF(width(), bandTop + kRow));
    if (!fades) return;
    auto fade = [&p, this](double from, double to) {
        QLinearGradient g(QPointF(0, from), QPointF(0, to));
        g.setColorAt(0.1, QColor(255, 255, 255, 128));
        g.setColorAt(0.7, QColor(255, 255, 255, 0));
        p.fillRect(QRectF(0, std::min(from, to), width(), std::abs(to - from)), g);
    };
    fade(0, bandTop);
    fade(height(), bandTop + kRow);
}

void WheelWidget::wheelEvent(QWheelEvent* event)
{
    // A turn towards the user scrolls down (a negative angle): one step up the values, the next
    // row sliding up into the band; a turn away steps back.
    const int dy = event->angleDelta().y();
    if (dy < 0)
        m_controller->incVal(1);
    else if (dy > 0)
        m_controller->incVal(-1);
    event->accept();
}

void WheelWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_controller->onDragStart(event->position().y(), int64_t(event->timestamp()));
}

void WheelWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) m_controller->onDragMove(event->position().y());
}

void WheelWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || (event->buttons() & Qt::LeftButton)) return;
    m_controller->onRelease(event->position().y(), int64_t(event->timestamp()));
}

void WheelWidget::enterEvent(QEnterEvent*)
{
    if (m_onHover) m_onHover();
}

void WheelWidget::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    placeColon();
}

void WheelWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeColon();
}

void WheelWidget::placeColon()
{
    if (!m_colon || !parentWidget()) return;
    auto* mark = static_cast<ColonMark*>(m_colonMark.data());
    if (!mark) {
        mark = new ColonMark(parentWidget());
        m_colonMark = mark;
        mark->show();
    }
    const double bandTop = (height() - kRow) / 2;
    const int top = int(std::floor(bandTop));
    mark->top = bandTop - top;
    mark->setGeometry(x() + width() - 1, y() + top, 8, int(kRow) + 1);
    mark->raise();
    mark->update();
}

} // namespace Tallik::Meetings
