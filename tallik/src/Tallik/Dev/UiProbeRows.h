#pragma once
// Tallik::Dev::UiProbeRows: the probe's lines for what a widget paints itself instead of as child
// widgets: the shown rows of a chat history view ("historyRow.<ts> x y w h f<flags> <text>", the
// message's time stamp naming the row) and of an item view ("<view name>.row<n> x y w h <display
// text>"), and the found messages of the in-chat search's popup ("searchRow.<ts> x y w h f<flags>
// <text>"). Screen coordinates; only rows meeting the viewport. Empty for other widgets.
#include <QString>

class QWidget;

namespace Tallik::Dev {

class UiProbeRows {
public:
    static QString describe(const QWidget* widget);
};

} // namespace Tallik::Dev
