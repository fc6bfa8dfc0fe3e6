#pragma once
// Tallik::Widgets::Button2: the second button kind: a pill whose colours follow a ButtonType, dimmed
// to 20 % when disabled (white stays white), with an optional chevron that runs its own callback.
// Static factories only.
#include "Tallik/Widgets/Controls/ButtonType.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

struct Button2TextOptions {
    bool enabled = true;
    int height = 36;
    std::function<void()> showMore;
    ButtonType type = ButtonType::regular;
    std::optional<int> width;
};

class Button2 {
public:
    using TextOptions = Button2TextOptions;

    static QColor bgColor(ButtonType type, bool enabled);
    static QColor fgColor(ButtonType type, bool enabled);

    static QWidget* text(TKD::UiContext& ctx, std::function<void()> onTap, const QString& text,
                         TextOptions options = {});
    static QWidget* bigText(TKD::UiContext& ctx, std::function<void()> onTap, const QString& text, bool enabled = true,
                            std::optional<int> width = std::nullopt);
    static QWidget* smallText(TKD::UiContext& ctx, std::function<void()> onTap, const QString& text, ButtonType type,
                              bool enabled, std::function<void()> showMore);
    // Turns a button of these factories without a chevron on or off in place: its colours follow
    // and its tap comes or goes, while a press or the pointer on it stays.
    static void setEnabled(QWidget* button, bool enabled, ButtonType type = ButtonType::regular);

private:
    static QWidget* build(TKD::UiContext& ctx, const QString& text, const QFont& font, bool enabled, int height,
                          int hPadding, std::function<void()> onTap, std::function<void()> showMore, ButtonType type,
                          std::optional<int> width);
};

} // namespace Tallik::Widgets
