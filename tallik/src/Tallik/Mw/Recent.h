#pragma once
// Tallik::Mw::Recent: the builders of one recent-call line: build (the add-call dialog's line with
// the call kind's arrow), build2 (the call history's line with the peer's avatar), their second
// lines, and the duration text and cost pill they share. A line is tappable as a whole. Stateless;
// the lines are plain widgets that do not follow later changes of the item.
#include "TKD/TkdRecentItem.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Mw {

class Recent {
public:
    static constexpr QRgb kTitleColor = Widgets::KitColors::darkText;
    static constexpr QRgb kSecondColor = Widgets::KitColors::grey;
    static constexpr QRgb kAlertColor = Widgets::KitColors::errorText;

    // The arrow picture of an entry type (1 incoming, 2 outgoing, else missed).
    static QString iconOf(int64_t type);
    // The item's own title: a service user's name ("Anonymous" without one), else the number with
    // the name in brackets when there is one.
    static QString titleOf(const TKD::TkdRecentItem& item);

    static QWidget* build(TKD::UiContext& ctx, const TKD::TkdRecentItem& item, std::function<void()> onTap,
                          QWidget* trailing = nullptr);
    static QWidget* buildItem(const TKD::TkdRecentEntry& entry);
    // The title of a resolved contact, the avatar of the contact or a default picture.
    static QWidget* build2(TKD::UiContext& ctx, const TKD::TkdRecentItem& item, std::function<void()> onTap,
                           QWidget* right = nullptr);
    static QWidget* buildItem2(TKD::UiContext& ctx, const TKD::TkdRecentEntry& entry);
    // time in seconds since 1970, cost in thousandths of a cent.
    static QWidget* buildItem2Ex(TKD::UiContext& ctx, int64_t cost, int64_t duration, int64_t time, int64_t type);

    static QString sec2str(int64_t seconds);
    // The pill's text: "- $" for a charge, "+ $" for a credit, then dollars and cents.
    static QString costText(int64_t cost);
    static QWidget* buldCost(int64_t cost);
};

} // namespace Tallik::Mw
