#include "Tallik/Utils/NotSelectedWidget.h"

#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::Utils {

QWidget* NotSelectedWidget::build(const QString& title, const QString& hint, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName("notSelected");
    auto* column = new QVBoxLayout(box);
    column->addStretch(1);
    auto* t = new QLabel(title);
    t->setObjectName("title");
    t->setFont(Widgets::KitFont::semibold(24));
    t->setAlignment(Qt::AlignCenter);
    t->setStyleSheet("color: " + Widgets::KitColors::css(Widgets::KitColors::darkText));
    column->addWidget(t);
    column->addSpacing(6);
    auto* h = new QLabel(hint);
    h->setObjectName("hint");
    h->setFont(Widgets::KitFont::regular(16));
    h->setAlignment(Qt::AlignCenter);
    h->setWordWrap(true);
    h->setStyleSheet("color: " + Widgets::KitColors::css(Widgets::KitColors::grey));
    column->addWidget(h);
    column->addStretch(1);
    return box;
}

} // namespace Tallik::Utils
