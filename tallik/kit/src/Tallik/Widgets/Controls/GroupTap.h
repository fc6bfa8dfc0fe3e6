#pragma once
// Tallik::Groups::GroupTap: a box around one child that runs its callback on a tap, with the click
// cursor (the group screens' links, buttons and tiles).
#include "Tallik/Widgets/Controls/TappableWidget.h"

#include <QString>
#include <QVBoxLayout>

#include <functional>

namespace Tallik::Groups {

class GroupTap : public Widgets::TappableWidget {
public:
    GroupTap(QWidget* child, std::function<void()> onTap, QWidget* parent = nullptr)
        : TappableWidget(std::move(onTap), parent)
    {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(child);
    }
    // A page's 44 px primary button: white text on the accent, dimmed and inert when disabled.
    static QWidget* primary(const QString& text, bool enabled, std::function<void()> onTap);
};

} // namespace Tallik::Groups
