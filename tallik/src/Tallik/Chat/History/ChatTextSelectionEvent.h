#pragma once
// Tallik::Chat::History::ChatTextSelectionEvent: what a selection region asks of a text's
// selectable, and what the selectable answers (ChatTextSelectionResult). Plain values.
#include <QPointF>

namespace Tallik::Chat::History {

enum class ChatTextSelectionResult {
    // The selection continues in an earlier / a later selectable.
    previous,
    next,
    // The selection ends in this one.
    end,
    // Not final yet (a list scrolling towards the pointer).
    pending,
    none,
};

enum class ChatTextGranularity { character, word, line, document };

enum class ChatTextDirection { nextLine, previousLine, forward, backward };

struct ChatTextSelectionEvent {
    enum class Type {
        startEdgeUpdate,
        endEdgeUpdate,
        clear,
        selectAll,
        selectWord,
        granularlyExtend,
        directionallyExtend,
    };

    Type type = Type::clear;
    // Edge updates and select word: the pointer in global (view) coordinates.
    QPointF globalPosition;
    // Extensions: which edge moves.
    bool isEnd = true;
    // Granular extension.
    ChatTextGranularity granularity = ChatTextGranularity::character;
    bool forward = true;
    // Directional extension: the direction and the horizontal position in global coordinates.
    ChatTextDirection direction = ChatTextDirection::forward;
    double dx = 0;

    static ChatTextSelectionEvent edge(bool isEnd, QPointF global)
    {
        ChatTextSelectionEvent e;
        e.type = isEnd ? Type::endEdgeUpdate : Type::startEdgeUpdate;
        e.globalPosition = global;
        e.isEnd = isEnd;
        return e;
    }
    static ChatTextSelectionEvent word(QPointF global)
    {
        ChatTextSelectionEvent e;
        e.type = Type::selectWord;
        e.globalPosition = global;
        return e;
    }
    static ChatTextSelectionEvent of(Type type)
    {
        ChatTextSelectionEvent e;
        e.type = type;
        return e;
    }
    static ChatTextSelectionEvent granular(ChatTextGranularity g, bool forward, bool isEnd)
    {
        ChatTextSelectionEvent e = of(Type::granularlyExtend);
        e.granularity = g;
        e.forward = forward;
        e.isEnd = isEnd;
        return e;
    }
    static ChatTextSelectionEvent directional(ChatTextDirection d, double dx, bool isEnd)
    {
        ChatTextSelectionEvent e = of(Type::directionallyExtend);
        e.direction = d;
        e.dx = dx;
        e.isEnd = isEnd;
        return e;
    }
};

} // namespace Tallik::Chat::History
