#include "Tallik/ESign/SignDialog.h"

#include "Tallik/Widgets/KitColors.h"
#include "Tallik/Widgets/KitFont.h"
#include "Tallik/Widgets/KitLabel.h"

#include <QHBoxLayout>
#include <QLabel>

namespace Tallik::ESign::SignDialog {

Members filter(const Members& members, const QString& text)
{
    const QString needle = text.toLower();
    Members out;
    for (const auto& m : members)
        if (m.name.toLower().contains(needle)) out.push_back(m);
    return out;
}

QWidget* titleRow(QWidget* left, const QString& title, QWidget* right)
{
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 16, 0, 8);
    h->addWidget(left);
    auto* t =
        Widgets::KitLabel::make(title, Widgets::KitFont::bold(20), QColor::fromRgba(Widgets::KitColors::darkText));
    t->setObjectName("signDialogTitle");
    t->setAlignment(Qt::AlignCenter);
    h->addWidget(t, 1);
    h->addWidget(right);
    return row;
}

QWidget* text(const QString& text, int size, QRgb color, const char* name)
{
    auto* l = Widgets::KitLabel::make(text, Widgets::KitFont::regular(size), QColor::fromRgba(color));
    if (name) l->setObjectName(name);
    return l;
}

} // namespace Tallik::ESign::SignDialog
