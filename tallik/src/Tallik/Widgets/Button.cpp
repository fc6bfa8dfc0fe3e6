#include "Tallik/Widgets/Button.h"

#include <QToolButton>

namespace Tallik::Widgets {

QAbstractButton* Button::round(const QString& name, const QString& glyph, std::function<void()> onTap, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(glyph);
    b->setFixedSize(kRoundSize, kRoundSize);
    b->setAutoRaise(true);
    QObject::connect(b, &QToolButton::clicked, b, [onTap = std::move(onTap)] {
        if (onTap) onTap();
    });
    return b;
}

QAbstractButton* Button::roundBack(std::function<void()> onTap, QWidget* parent)
{
    return round("roundBack", QString::fromUtf8("\u2190"), std::move(onTap), parent);
}

QAbstractButton* Button::roundClose(std::function<void()> onTap, QWidget* parent)
{
    return round("roundClose", QString::fromUtf8("\u00d7"), std::move(onTap), parent);
}

QAbstractButton* Button::roundDots(std::function<void()> onTap, QWidget* parent)
{
    return round("roundDots", QString::fromUtf8("\u22ee"), std::move(onTap), parent);
}

} // namespace Tallik::Widgets
