#pragma once
// Tallik::Widgets::CMItem: one row of a context menu: optional round icon, text (empty: a
// separator), state, style, marks, check mark and the action run when it is chosen.
#include <QString>

#include <functional>
#include <vector>

namespace Tallik::Widgets {

enum class MIState { enabled, active, disabled };
enum class MIStyle { normal, destructive };
enum class MIDecoration { iconBackground, iconForegroundBlue, withChevron };

struct CMItem {
    CMItem(QString text, std::function<void()> action = nullptr, QString icon = {}, MIState state = MIState::enabled,
           MIStyle style = MIStyle::normal, std::vector<MIDecoration> decorations = {}, bool checked = false)
        : text(std::move(text)),
          action(std::move(action)),
          icon(std::move(icon)),
          state(state),
          style(style),
          decorations(std::move(decorations)),
          checked(checked)
    {}

    QString text;
    std::function<void()> action;
    QString icon; // asset path, empty for none
    MIState state = MIState::enabled;
    MIStyle style = MIStyle::normal;
    std::vector<MIDecoration> decorations;
    bool checked = false;

    bool has(MIDecoration d) const
    {
        for (MIDecoration x : decorations)
            if (x == d) return true;
        return false;
    }
};

} // namespace Tallik::Widgets
