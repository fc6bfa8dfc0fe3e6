#pragma once
// Tallik::Chat::History::ChatTextSpan: one run of a chat text in one style; a link or mention
// span carries what a tap and the pointer's hover do and the cursor over it. A chat text is a
// list of spans (the span tree flattened). Plain values.
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace Tallik::Widgets {
struct PointerState;
}

namespace Tallik::Chat::History {

struct ChatTextStyle {
    QFont font;
    QColor color = Qt::black;
    // Line height as a multiple of the font's pixel size; 0 keeps the font's own line height.
    double height = 0;

    bool operator==(const ChatTextStyle&) const = default;
};

struct ChatTextSpan {
    // Links and mentions.
    static constexpr QRgb kLinkColor = Widgets::KitColors::accent;

    QString text;
    ChatTextStyle style;
    // A span with onTap is a link: it takes the pointer's hits over its text.
    std::function<void()> onTap;
    std::function<void(bool inside)> onHover;
    Qt::CursorShape cursor = Qt::PointingHandCursor;
    QString tooltip;
    // The link's press state when its item keeps it: a press still clicks on the rebuilt text.
    std::shared_ptr<Widgets::PointerState> pointerState;

    bool isLink() const { return bool(onTap) || bool(onHover); }

    static ChatTextSpan plain(QString text, ChatTextStyle style)
    {
        ChatTextSpan span;
        span.text = std::move(text);
        span.style = std::move(style);
        return span;
    }
    // A link or mention in the accent colour.
    static ChatTextSpan link(QString text, ChatTextStyle style, std::function<void()> onTap,
                             std::function<void(bool)> onHover = {})
    {
        style.color = QColor::fromRgba(kLinkColor);
        ChatTextSpan span = plain(std::move(text), std::move(style));
        span.onTap = std::move(onTap);
        span.onHover = std::move(onHover);
        return span;
    }
};

using ChatTextSpans = std::vector<ChatTextSpan>;

} // namespace Tallik::Chat::History
