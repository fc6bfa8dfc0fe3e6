#include "Tallik/Widgets/Button.h"

#include "Tallik/Widgets/KitColors.h"
#include "Tallik/Widgets/KitFont.h"
#include "Tallik/Widgets/OvalLink.h"

#include <QLabel>
#include <QToolButton>

namespace Tallik::Widgets {

namespace {
QColor faded(QColor c, qreal opacity)
{
    c.setAlphaF(c.alphaF() * opacity);
    return c;
}
} // namespace

QAbstractButton* Button::round(const QString& name, const QString& glyph, std::function<void()> onTap, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(glyph);
    b->setFixedSize(kRoundSize, kRoundSize);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFont(KitFont::regular(20));
    b->setStyleSheet(QString("QToolButton { background: %1; color: %2; border: none; border-radius: %3px; }")
                         .arg(KitColors::css(KitColors::lightAccent), KitColors::css(KitColors::darkText))
                         .arg(kRoundSize / 2));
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

QWidget* Button::roundPlaceholder(QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setObjectName("roundPlaceholder");
    w->setFixedSize(kRoundSize, kRoundSize);
    return w;
}

QWidget* Button::withText(std::function<void()> onTap, const QString& text, TextOptions o)
{
    const bool enabled = static_cast<bool>(onTap);
    QColor fill = Qt::transparent, fg = KitColors::darkText, border;
    switch (o.style) {
    case 0:
        fill = faded(QColor::fromRgba(KitColors::lightGreyFill), enabled ? 1 : 0.4);
        break;
    case 1:
        fill = Qt::white;
        border = QColor::fromRgba(enabled ? KitColors::accent : KitColors::grey);
        fg = border;
        break;
    case 2:
        fill = faded(o.bgColor.value_or(QColor::fromRgba(KitColors::accent)), enabled ? 1 : 0.4);
        fg = Qt::white;
        break;
    default:
        break;
    }
    if (o.fgColor) fg = *o.fgColor;
    if (!enabled) fg = faded(fg, 0.4);
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(o.font.value_or(KitFont::semibold(18)));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, fg);
    label->setPalette(pal);
    auto* button = new OvalLink(o.width, o.height, fill, label, std::move(onTap), !enabled);
    button->setObjectName("textButton");
    button->setRadius(45);
    if (border.isValid()) button->setBorder(border, 1);
    return button;
}

namespace {
ButtonTextOptions styled(int style)
{
    ButtonTextOptions o;
    o.style = style;
    return o;
}
} // namespace

QWidget* Button::text(std::function<void()> onTap, const QString& t) { return withText(std::move(onTap), t, styled(0)); }

QWidget* Button::outlinedWithText(std::function<void()> onTap, const QString& t)
{
    return withText(std::move(onTap), t, styled(1));
}

QWidget* Button::solidWithText(std::function<void()> onTap, const QString& t) { return withText(std::move(onTap), t); }

} // namespace Tallik::Widgets
