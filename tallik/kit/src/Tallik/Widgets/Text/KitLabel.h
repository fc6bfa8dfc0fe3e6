#pragma once
// Tallik::Widgets::KitLabel: the kit's plain-text label in one font and colour (texts are never
// read as markup).
#include <QColor>
#include <QFont>
#include <QLabel>

namespace Tallik::Widgets::KitLabel {

inline QLabel* make(const QString& text, const QFont& font, QColor color, QWidget* parent = nullptr)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}

} // namespace Tallik::Widgets::KitLabel
