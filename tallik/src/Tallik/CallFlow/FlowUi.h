#pragma once
// Tallik::CallFlow::FlowUi: the small pieces the call-flow editor's pages are built of: the white
// card, captions, the round key badge, a row with a chevron, avatar rows and chips, and a plain box.
#include "TKD/TkdAvatarInfo.h"

#include <QColor>
#include <QLayout>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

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
    // A second dialog's header, 50 high: the round back button running onBack, the title centred
    // in bold, and a placeholder of the back button's size on the right.
    static QWidget* backTitleRow(TKD::UiContext& ctx, const QString& title, std::function<void()> onBack);
    // A dialog's header, 50 high: left, the title centred in bold 18, and right.
    static QWidget* dialogHeader(QWidget* left, const QString& title, QWidget* right);
    // A light-grey chip: a 20-pixel avatar and name, with a 16-pixel cross running onClose when given.
    static QWidget* chip(TKD::UiContext& ctx, const TKD::TkdAvatarInfo& avatar, const QString& name,
                         std::function<void()> onClose = {});
    // The chip's 20-pixel avatar drawn anew for avatar, in its place.
    static void setChipAvatar(TKD::UiContext& ctx, QWidget* chip, const TKD::TkdAvatarInfo& avatar);
    // The option editor's card of a chosen destination: caption with a chevron and, when a choice
    // is given (its name may still be empty), the chip of the choice; the whole card runs onTap.
    static QWidget* choiceCard(TKD::UiContext& ctx, const QString& caption, const TKD::TkdAvatarInfo& avatar,
                               const std::optional<QString>& chosenName, std::function<void()> onTap);
    // Shows another choice on a card of choiceCard that shows a chip, in place: the chip's name and
    // picture; the card, and a press on it, stay. False when the card shows no chip.
    static bool showChoice(TKD::UiContext& ctx, QWidget* card, const TKD::TkdAvatarInfo& avatar,
                           const QString& name);
    // A row of a rounded avatar of size and, 16 pixels to its right, name in bold on one line.
    static QWidget* avatarRow(TKD::UiContext& ctx, const TKD::TkdAvatarInfo& avatar, int size, const QString& name);
    // Chips in lines at most width wide, 5 pixels apart both ways.
    static QWidget* chipFlow(const std::vector<QWidget*>& chips, int width = kColumnWidth - 40);
    // child at most maxWidth wide, centred in a row that takes the whole width.
    static QWidget* centred(QWidget* child, int maxWidth = kColumnWidth);
    // A vertical box with no margins and the given spacing.
    static QWidget* vbox(int spacing = 0, QWidget* parent = nullptr);
    // Takes every item out of layout; their widgets are hidden and deleted later.
    static void clear(QLayout* layout);
};

} // namespace Tallik::CallFlow
