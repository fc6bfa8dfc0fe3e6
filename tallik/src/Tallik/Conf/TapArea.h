#pragma once
// Tallik::Conf::TapArea: a plain tappable area of the conference screens (click cursor; a left
// release inside runs onTap). GUI thread.
#include "Tallik/Widgets/Controls/TappableWidget.h"

#include <functional>

namespace Tallik::Conf {

class TapArea : public Widgets::TappableWidget {
public:
    explicit TapArea(std::function<void()> onTap, QWidget* parent = nullptr) : TappableWidget(std::move(onTap), parent)
    {
    }
};

} // namespace Tallik::Conf
