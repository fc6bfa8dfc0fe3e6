#pragma once
// Tallik::CallFlow::FlowUi: the small pieces the call-flow editor's pages are built of: the white
// card, captions, the round key badge, a row with a chevron and a plain box.
#include <QColor>
#include <QLayout>
#include <QString>
#include <QWidget>

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class FlowUi {
public:
    static constexpr int kColumnWidth = 450;

    // A white rounded card (radius 8) with a soft shadow over child; tappable with onTap.
    static QWidget* card(QWidget* child, std::function<void()> onTap = {}, bool padded = true);
    static QWidget* caption(const QString& text, QWidget* parent = nullptr);
    static QWidget* text(const QString& text, QRgb color, int px = 16, bool semibold = false,
                         QWidget* parent = nullptr);
    // A circle of size in fill with letter in white (or with the icon when letter is empty).
    static QWidget* badge(TKD::UiContext& ctx, const QString& letter, int size, QRgb fill, const QString& icon = {});
    // left with a 12-pixel chevron at the right end.
    static QWidget* chevronRow(TKD::UiContext& ctx, QWidget* left);
    // A vertical box with no margins and the given spacing.
    static QWidget* vbox(int spacing = 0, QWidget* parent = nullptr);
    // Takes every item out of layout; their widgets are hidden and deleted later.
    static void clear(QLayout* layout);
};

} // namespace Tallik::CallFlow
