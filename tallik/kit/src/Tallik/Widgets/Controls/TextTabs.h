#pragma once
// Tallik::Widgets::TextTabs: a row of text tabs sharing its width equally; the selected one has a
// dark label and a 2 px accent underline, the others a grey label and a 1 px line-grey underline.
// Static factories only.
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace Tallik::Widgets {

class TextTabs {
public:
    // The label's line: 24 px for its 16 px.
    static constexpr double kLabelLineHeight = 1.5;

    static QWidget* create(const std::vector<QWidget*>& tabs);
    static QWidget* button(bool selected, std::function<void()> onTap, const QString& label);
};

} // namespace Tallik::Widgets
