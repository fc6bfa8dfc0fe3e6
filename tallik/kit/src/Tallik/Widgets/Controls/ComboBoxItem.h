#pragma once
// Tallik::Widgets::ComboBoxItem: one choice of a combo box's list: the text it shows, the key the
// selection callback gets, whether it is the current choice, and optionally a widget (an avatar,
// an icon) made for its row before the text.
#include <QString>
#include <QWidget>

#include <functional>

namespace Tallik::Widgets {

struct ComboBoxItem {
    QString text;
    QString key;
    bool selected = false;
    std::function<QWidget*()> leading = {};
};

} // namespace Tallik::Widgets
