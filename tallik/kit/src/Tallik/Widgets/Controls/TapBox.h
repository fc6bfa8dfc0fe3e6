#pragma once
// Tallik::Widgets::TapBox: a box around one child that runs its callback on a tap, with the click
// cursor (links, buttons and tiles of the screens).
#include "Tallik/Widgets/Controls/TappableWidget.h"

#include <QString>
#include <QVBoxLayout>

#include <functional>

namespace Tallik::Widgets {

class TapBox : public TappableWidget {
public:
    TapBox(QWidget* child, std::function<void()> onTap, QWidget* parent = nullptr)
        : TappableWidget(std::move(onTap), parent)
    {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(child);
    }
    // A page's 44 px primary button: white text on the accent, dimmed and inert when disabled.
    static QWidget* primary(const QString& text, bool enabled, std::function<void()> onTap);
    // A primary button that stays on screen takes a new text, state and callback in place (a press
    // or the pointer on it goes on).
    static void setPrimary(QWidget* button, const QString& text, bool enabled, std::function<void()> onTap);
};

} // namespace Tallik::Widgets
