#include "Tallik/ProfileCards/UserGeneratedContentDottedBorderWidget.h"

#include <QPainter>
#include <QVBoxLayout>

namespace Tallik::ProfileCards {

UserGeneratedContentDottedBorderWidget::UserGeneratedContentDottedBorderWidget(QWidget* child, Qt::Alignment alignment,
                                                                               QWidget* parent)
    : QWidget(parent)
{
    auto* box = new QVBoxLayout(this);
    if (child) box->addWidget(child, 0, alignment);
}

void UserGeneratedContentDottedBorderWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor::fromRgba(kColor), 1);
    pen.setDashPattern({kDash, kGap});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(kInset, kInset, -kInset, -kInset), kRadius, kRadius);
}

} // namespace Tallik::ProfileCards
