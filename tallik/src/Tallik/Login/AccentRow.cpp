/*
 * Builds a fixed-height box whose icon and label are centred as one group by equal stretches on
 * both sides. In a 300 px box with a 100 px label, the group takes 20 + 6 + 100 = 126 px and each
 * side gets 87. The box has no parent, so the caller must place it.
 */
#include "Tallik/Login/AccentRow.h"

#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"

#include <QHBoxLayout>
#include <QLabel>

namespace Tallik::Login {

QWidget* AccentRow::build(TKD::UiContext& ctx, const QString& icon, const QString& text)
{
    using namespace Widgets;
    const QColor accent = QColor::fromRgba(KitColors::accent);
    auto* box = new QWidget;
    box->setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    auto* iconView = new AssetIcon(ctx, icon, QSize(20, 20), accent, {}, box);
    // Clicks go to the box's link.
    iconView->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(iconView);
    row->addSpacing(6);
    auto* label = KitLabel::make(text, KitFont::semibold(18), accent, box);
    // Without this, a press on the text would land on the label first.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label);
    row->addStretch(1);
    return box;
}

} // namespace Tallik::Login
