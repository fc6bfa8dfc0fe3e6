/*
 * Lays out a title row over a wrapped description and wraps the whole in one button.
 */
#include "Tallik/Privacy/ControlPanel.h"

#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Layout/PrivacyUi.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::Privacy::ControlPanel {

namespace KitColors = Widgets::KitColors;

QWidget* build(const QString& title, QWidget* trailing, const QString& description, std::function<void()> onTap)
{
    auto* body = new QWidget;
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(16, 12, 16, 12);
    v->setSpacing(8);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* name = Widgets::PrivacyUi::text(title, KitColors::darkText);
    name->setObjectName("controlPanel.title");
    // The title takes the spare width, which pushes the trailing control to the right edge; with a
    // null trailing it has the row to itself.
    row->addWidget(name, 1);
    if (trailing) row->addWidget(trailing);
    v->addLayout(row);
    auto* text = Widgets::PrivacyUi::text(description, KitColors::grey, 14);
    text->setObjectName("controlPanel.description");
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    v->addWidget(text);
    return Widgets::Button::withChild(body, [onTap] {
        // Calling an empty std::function would throw, so a panel without an action ignores the
        // tap.
        if (onTap) onTap();
    });
}

} // namespace Tallik::Privacy::ControlPanel
