/*
 * Each tab is built on its own by button and then handed to create, which lays the finished tabs
 * side by side. Nothing here remembers which tab is selected: the flag is fixed into the object
 * name, colours and line height at build time, so a new selection means building the tabs again.
 */
#include "Tallik/Widgets/Controls/TextTabs.h"

#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::Widgets {

QWidget* TextTabs::create(const std::vector<QWidget*>& tabs)
{
    auto* row = new QWidget;
    row->setObjectName("textTabs");
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    // The layout makes the row the parent of each tab, so the row deletes them with itself.
    for (QWidget* t : tabs) h->addWidget(t, 1);
    return row;
}

QWidget* TextTabs::button(bool selected, std::function<void()> onTap, const QString& label)
{
    auto* tab = new QWidget;
    tab->setObjectName(selected ? "tabSelected" : "tab");
    auto* v = new QVBoxLayout(tab);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* text =
        KitLabel::line(label, KitFont::semibold(16), QColor::fromRgba(selected ? KitColors::darkText : KitColors::grey),
                       kLabelLineHeight, Qt::AlignHCenter);
    v->addWidget(text);
    v->addSpacing(5);
    auto* line = new QWidget;
    line->setObjectName("tabLine");
    line->setFixedHeight(selected ? 2 : 1);
    // A plain QWidget paints its palette's Window colour only with this on; without it the line
    // would not show.
    line->setAutoFillBackground(true);
    QPalette lp = line->palette();
    lp.setColor(QPalette::Window, QColor::fromRgba(selected ? KitColors::accent : KitColors::lineGrey));
    line->setPalette(lp);
    v->addWidget(line);
    Link::attach(tab, {std::move(onTap), nullptr, false, nullptr, nullptr});
    return tab;
}

} // namespace Tallik::Widgets
