#pragma once
// Tallik::Widgets::Panel: the cards of settings and profile screens: an optional grey caption, a
// title row (icon, name, arrow or chevron), an optional description or content, optionally
// tappable. Static members only; each call builds a new tree.
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Layout/PanelTitleType.h"
#include "Tallik/Widgets/Text/TextLook.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace TKD {
class UiContext;
namespace Zaz {
struct ZazContactInfo;
}
} // namespace TKD

namespace Tallik::Widgets {

struct NavSectionOptions {
    std::optional<int> bottomMargin;
    QString caption;
    std::optional<TextLook> captionTextStyle; // semibold 16 when none
    QWidget* captionWidget = nullptr;
    QWidget* child = nullptr;
    QString icon; // a file name under assets/img/
    QString name;
    bool noPadding = false;
    std::function<void()> onClick;
    QString text;
    QWidget* title = nullptr; // replaces the title row
    std::optional<PanelTitleType> titleType;
    std::optional<int> topMargin;
};

class Panel {
public:
    static constexpr int kDefaultMargin = 8;
    static constexpr int kTextGap = 10;
    static constexpr int kTextIndent = 26;
    // semibold 16 sets its lines 24 high.
    static constexpr double kSemiboldLineHeight = 1.5;

    static TextLook semibold16(QRgb color = KitColors::darkText);
    static TextLook regular16(QRgb color = KitColors::darkText);

    static QWidget* groupTitle(const QString& text, QWidget* parent = nullptr);
    // label left, control right, space between.
    static QWidget* lr(QWidget* label, QWidget* control, QWidget* parent = nullptr);
    // The card with a top and bottom margin around it.
    static QWidget* build(int bottomMargin, QWidget* child, int topMargin, bool padded,
                          std::function<void()> onClick = {}, QWidget* parent = nullptr);
    static QWidget* title(TKD::UiContext& ctx, const QString& name, const QString& icon = {},
                          std::optional<TextLook> nameTextStyle = {},
                          PanelTitleType type = PanelTitleType::withArrowRight, QWidget* parent = nullptr);
    // Without a type: withArrowRight with a text, withChevronRight without.
    static PanelTitleType sectionType(const NavSectionOptions& o);
    static QWidget* navSection(TKD::UiContext& ctx, const NavSectionOptions& o, QWidget* parent = nullptr);
    // A section for a contact: its 68 px avatar (avatarIcon when it has no picture) at the card's
    // left, its name with a chevron and one line of its bio beside it; no inner padding.
    static constexpr int kContactAvatar = 68;
    static QWidget* navSectionWithAvatar(TKD::UiContext& ctx, const TKD::Zaz::ZazContactInfo& contact,
                                         const QString& avatarIcon, const QString& caption,
                                         std::function<void()> onClick, std::optional<int> bottomMargin = {},
                                         std::optional<int> topMargin = {}, QWidget* parent = nullptr);
    // Shows contact's name and bio in a section navSectionWithAvatar made, in place: a press on it
    // and the pointer stay. The avatar, which takes no input, is made anew when picture is set.
    static void showContact(TKD::UiContext& ctx, QWidget* section, const TKD::Zaz::ZazContactInfo& contact,
                            const QString& avatarIcon, bool picture);
};

} // namespace Tallik::Widgets
