#pragma once
// Tallik::Calls::CallButtonInfo: one feature of the in-call screen's buttons: id, titles and icon
// (each optionally computed from the call when asked), its action, an optional chevron with its
// own action, and its state. The getters evaluate the callbacks on every call.
#include "Tallik/Widgets/Overlay/CMItem.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace Tallik::Calls {

struct CallButtonInfo {
    QString id;
    QString baseTitle;
    std::optional<QString> baseShortTitle;
    QString baseIcon;
    std::function<std::optional<QString>()> dynamicTitle;
    std::function<std::optional<QString>()> dynamicIcon;
    std::function<void()> action;
    // Receives the chevron, the anchor of what it opens.
    std::function<void(QWidget* anchor)> chevronAction;
    std::function<std::optional<bool>()> chevronOverride;
    std::function<Widgets::MIState()> state = enabled;

    static Widgets::MIState enabled() { return Widgets::MIState::enabled; }

    QString title() const
    {
        if (dynamicTitle)
            if (std::optional<QString> t = dynamicTitle()) return *t;
        return baseTitle;
    }
    QString shortTitle() const { return baseShortTitle ? *baseShortTitle : title(); }
    QString icon() const
    {
        if (dynamicIcon)
            if (std::optional<QString> i = dynamicIcon()) return *i;
        return baseIcon;
    }
    bool hasChevron() const
    {
        if (chevronOverride)
            if (std::optional<bool> o = chevronOverride()) return *o;
        return bool(chevronAction);
    }
    Widgets::MIState currentState() const { return state ? state() : Widgets::MIState::enabled; }
};

} // namespace Tallik::Calls
