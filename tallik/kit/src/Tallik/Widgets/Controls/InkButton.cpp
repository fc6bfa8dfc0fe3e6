#include "Tallik/Widgets/Controls/InkButton.h"

#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace Tallik::Widgets {

InkButton::InkButton(TKD::UiContext& ctx, const QString& text, const QString& icon, std::function<void()> onTap,
                     QWidget* parent)
    : TappableWidget(std::move(onTap), parent)
{
    const QRgb blue = KitColors::selectionBlue;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    row->setSpacing(4);
    row->addStretch(1);
    row->addWidget(new AssetIcon(ctx, icon, QSize(16, 16), QColor::fromRgba(blue)));
    auto* label = new FadeText(text, {14, QFont::DemiBold, blue});
    label->setObjectName("text");
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(label, 0);
    row->addStretch(1);
}

void InkButton::mousePressEvent(QMouseEvent* event)
{
    TappableWidget::mousePressEvent(event);
    if (isTappable() && event->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
}

void InkButton::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = false;
    update();
    TappableWidget::mouseReleaseEvent(event);
}

void InkButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor line = QColor::fromRgba(KitColors::lightAccent);
    p.setPen(QPen(line, 1));
    p.setBrush(m_pressed ? QBrush(line) : QBrush(Qt::transparent));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

} // namespace Tallik::Widgets
