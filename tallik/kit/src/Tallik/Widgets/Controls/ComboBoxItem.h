#pragma once
// Tallik::Widgets::ComboBoxItem: one choice of a combo box's list: the text it shows, the key the
// selection callback gets, and whether it is the current choice.
#include <QString>

namespace Tallik::Widgets {

struct ComboBoxItem {
    QString text;
    QString key;
    bool selected = false;
};

} // namespace Tallik::Widgets
