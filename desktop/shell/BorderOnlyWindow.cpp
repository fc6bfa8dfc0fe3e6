#include "BorderOnlyWindow.h"

#include <QPainter>
#include <QRegion>

BorderOnlyWindow::BorderOnlyWindow(const QRect& rect)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput |
                           Qt::WindowDoesNotAcceptFocus)
{
    setWindowTitle(kTitle);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(rect);
}

void BorderOnlyWindow::resizeEvent(QResizeEvent*)
{
    const QRect r = rect();
    setMask(QRegion(r).subtracted(QRegion(r.adjusted(kWidth, kWidth, -kWidth, -kWidth))));
}

void BorderOnlyWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    QPen pen(colour());
    pen.setWidth(kWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The pen is centred on the line: the 3 px frame covers the outermost 3 pixels on each side.
    const qreal half = kWidth / 2.0;
    p.drawRect(QRectF(half, half, width() - kWidth, height() - kWidth));
}
