/*
 * Adds an optional colon to a numbers wheel. The colon is a sibling widget, so the wheel has to
 * move, stack and delete it itself, and placeColon does the placing after each move or resize.
 */
#include "Tallik/Meetings/NumbersWheelWidget.h"

#include "Tallik/Meetings/NumbersWheelController.h"
#include "Tallik/Meetings/NumbersWheelPainter.h"
#include "Tallik/Meetings/WheelMath.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QMoveEvent>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>

namespace Tallik::Meetings {

using namespace Widgets;

namespace {

// The ":" of the hour wheel, its line box's top at the band's top.
class ColonMark : public QWidget {
public:
    explicit ColonMark(QWidget* parent) : QWidget(parent)
    {
        setObjectName("wheelColon");
        // The mark overlaps the next wheel, which must still get the mouse there.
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
        p.drawText(QRectF(0, top, width(), WheelMath::kRow), Qt::AlignLeft | Qt::AlignTop, ":");
    }
};

} // namespace

NumbersWheelWidget::NumbersWheelWidget(NumbersWheelController* controller, std::function<void()> onHover, bool colon,
                                       QWidget* parent)
    : WheelWidget(controller, std::make_unique<NumbersWheelPainter>(*controller), std::move(onHover), parent),
      m_colon(colon)
{
    setObjectName("numbersWheel");
}

NumbersWheelWidget::~NumbersWheelWidget()
{
    // The mark belongs to the parent and would outlive the wheel. If the parent has deleted it
    // already, the QPointer is null and the delete does nothing.
    delete m_colonMark.data();
}

void NumbersWheelWidget::moveEvent(QMoveEvent* event)
{
    WheelWidget::moveEvent(event);
    placeColon();
}

void NumbersWheelWidget::resizeEvent(QResizeEvent* event)
{
    WheelWidget::resizeEvent(event);
    placeColon();
}

void NumbersWheelWidget::placeColon()
{
    if (!m_colon || !parentWidget()) return;
    auto* mark = static_cast<ColonMark*>(m_colonMark.data());
    if (!mark) {
        mark = new ColonMark(parentWidget());
        m_colonMark = mark;
        mark->show();
    }
    const double bandTop = (height() - WheelMath::kRow) / 2;
    // Widgets sit on whole pixels, so the fraction goes into the drawing: a bandTop of 30.5 puts
    // the mark at 30 and its text at 0.5, and the extra pixel of height makes room for that.
    const int top = int(std::floor(bandTop));
    mark->top = bandTop - top;
    mark->setGeometry(x() + width() - 1, y() + top, 8, int(WheelMath::kRow) + 1);
    mark->raise();
    mark->update();
}

} // namespace Tallik::Meetings
