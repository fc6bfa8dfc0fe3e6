#pragma once
// Tallik::Profile::ProfileEntry: a navigation entry of the profile pages (icon, name, optional
// description, the tap, the trailing mark when not the default), named "profile.entry.<name>" with each blank of the name as "_" (the UI
// probe reads names as single words).
#include "Tallik/Widgets/Layout/Panel.h"

#include <functional>
#include <optional>

namespace Tallik::Profile {

class ProfileEntry {
public:
    static QWidget* build(TKD::UiContext& ctx, const QString& icon, const QString& name, const QString& text,
                          std::function<void()> open, QWidget* parent,
                          std::optional<Widgets::PanelTitleType> titleType = {})
    {
        Widgets::NavSectionOptions o;
        o.icon = icon;
        o.name = name;
        o.text = text;
        o.onClick = std::move(open);
        o.titleType = titleType;
        QWidget* w = Widgets::Panel::navSection(ctx, o, parent);
        w->setObjectName("profile.entry." + QString(name).replace(' ', '_'));
        return w;
    }
};

} // namespace Tallik::Profile
