/*
 * Stacks a title row with its radio box over an optional description and ties one tap action to
 * both the box and the whole option.
 */
#include "Tallik/Privacy/RadioOption.h"

#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Controls/RadioBox.h"
#include "Tallik/Widgets/Layout/PrivacyUi.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::Privacy::RadioOption {

namespace KitColors = Widgets::KitColors;

QWidget* build(const QString& title, bool selected, std::function<void()> onTap,
               const std::optional<QString>& description)
{
    auto* option = new QWidget;
    auto* column = new QVBoxLayout(option);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(Widgets::PrivacyUi::text(title, KitColors::darkText), 1);
    // The box's new value is ignored: a tap only reports itself, and the caller decides what
    // becomes selected. The lambda copies onTap, so this must come before the move into the link
    // options below.
    h->addWidget(Widgets::RadioBox::build(selected, [onTap](bool) { onTap(); }));
    column->addWidget(row);
    if (description) column->addWidget(Widgets::PrivacyUi::text(*description, KitColors::grey));
    Widgets::Link::Options tap;
    tap.onTap = std::move(onTap);
    Widgets::Link::attach(option, std::move(tap));
    return option;
}

} // namespace Tallik::Privacy::RadioOption
