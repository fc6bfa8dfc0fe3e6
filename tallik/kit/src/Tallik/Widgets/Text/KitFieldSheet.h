#pragma once
// Tallik::Widgets::KitFieldSheet: the style sheet of the kit's outlined text field: white, a 1 px
// line-grey outline with corners of kRadius, text in the given colour and the given padding;
// optionally the body text size (kBodyPx) and the outline's colour while focused.
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QString>

#include <optional>

namespace Tallik::Widgets::KitFieldSheet {

inline constexpr int kRadius = 8;
inline constexpr int kBodyPx = 16;

struct Options {
    // CSS padding, e.g. "8px" or "0 12px".
    QString padding;
    QRgb text = KitColors::darkText;
    int radius = kRadius;
    bool bodySize = false;
    std::optional<QRgb> focused = std::nullopt;
};

// The sheet for widgets of selector ("QLineEdit", "QPlainTextEdit").
inline QString of(const QString& selector, const Options& o)
{
    QString sheet =
        QStringLiteral("%1 { background: white; border: 1px solid %2; border-radius: %3px; padding: %4; color: %5;")
            .arg(selector, KitColors::css(KitColors::lineGrey))
            .arg(o.radius)
            .arg(o.padding, KitColors::css(o.text));
    if (o.bodySize) sheet += QStringLiteral(" font-size: %1px;").arg(kBodyPx);
    sheet += QStringLiteral(" }");
    if (o.focused) sheet += QStringLiteral(" %1:focus { border-color: %2; }").arg(selector, KitColors::css(*o.focused));
    return sheet;
}

} // namespace Tallik::Widgets::KitFieldSheet
