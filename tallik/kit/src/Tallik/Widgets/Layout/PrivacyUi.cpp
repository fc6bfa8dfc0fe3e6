#include "Tallik/Widgets/Layout/PrivacyUi.h"

#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"

#include <QLabel>
#include <QPalette>

#include <algorithm>

namespace Tallik::Widgets {

QLabel* PrivacyUi::text(const QString& text, QRgb color, int px)
{
    auto* label =
        static_cast<QLabel*>(Widgets::KitLabel::make(text, Widgets::KitFont::regular(px), QColor::fromRgba(color)));
    label->setWordWrap(true);
    // The page's column is 450 wide; the scroll area sizes its content by hints, not by height for
    // width, so a wrapped text asks for its lines' height itself.
    label->setMinimumHeight(std::max(0, label->heightForWidth(450)));
    return label;
}

QWidget* PrivacyUi::waiting()
{
    QLabel* waiting = text("Waiting for configuration...", KitColors::grey);
    waiting->setAlignment(Qt::AlignCenter);
    waiting->setObjectName("privacy.waiting");
    return waiting;
}

QWidget* PrivacyUi::divider()
{
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(KitColors::borderGrey));
    line->setPalette(pal);
    return line;
}

} // namespace Tallik::Widgets
