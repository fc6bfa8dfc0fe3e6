/*
 * Builds the primary button as a tap box around a filled label. primary() makes it without a
 * callback and lets setPrimary() fill in colour and tap, so a new button and a later update share
 * one path.
 */
#include "Tallik/Widgets/Controls/TapBox.h"

#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"

#include <QLabel>

namespace Tallik::Widgets {

QWidget* TapBox::primary(const QString& text, bool enabled, std::function<void()> onTap)
{
    auto* label = KitLabel::make(text, KitFont::semibold(15), Qt::white);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedHeight(44);
    label->setAutoFillBackground(true);
    auto* tap = new TapBox(label, nullptr);
    setPrimary(tap, text, enabled, std::move(onTap));
    // The name keeps the first text: setPrimary() changes the label but not the name.
    tap->setObjectName("groupPrimary." + text);
    return tap;
}

void TapBox::setPrimary(QWidget* button, const QString& text, bool enabled, std::function<void()> onTap)
{
    auto* tap = dynamic_cast<TapBox*>(button);
    // A widget that is no TapBox, or has no label as a direct child, is left unchanged without
    // notice.
    auto* label = tap ? tap->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!label) return;
    if (label->text() != text) label->setText(text);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(enabled ? KitColors::accent : KitColors::dimmedAccent));
    label->setPalette(pal);
    tap->setOnTap(enabled ? std::move(onTap) : std::function<void()>());
}

} // namespace Tallik::Widgets
