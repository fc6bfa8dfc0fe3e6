#pragma once
// Tallik::Dev::UiProbeRows: the probe's lines for what a widget paints itself instead of as child
// widgets: the shown rows of a chat history view ("historyRow.<ts> x y w h f<flags> <text>", the
// message's time stamp naming the row, the text as itemText gives it), of an item view
// ("<view name>.row<n> x y w h <display text>"), and the found messages of the in-chat search's
// popup ("searchRow.<ts> x y w h f<flags> <text>"). Screen coordinates; only rows meeting the
// viewport. Before a history's rows, "historyState x y w h f<bits>": 1 a history load runs, 2 in
// message mode, 4 not all measured, 8 a layout pending (f0: the history has settled). Empty for
// other widgets.
#include <QString>

class QWidget;

namespace Tallik::Chat::Messages {
class UIMessage;
}

namespace Tallik::Dev {

class UiProbeRows {
public:
    static QString describe(const QWidget* widget);
    // A history row's text: the message's text (or its entries' runs), then what the item shows
    // beyond it: " [reactions <index>:<count> ...]" for its balloons, or for a poll
    // " [poll <option>; <option>]", once the user has voted " [poll Tea 100%; Coffee 0%; 1 Vote]"
    // ("; sending" while a vote is on its way).
    static QString itemText(const Chat::Messages::UIMessage& item);
};

} // namespace Tallik::Dev
