#pragma once
// Tallik::Chat::ChatListItemDelegate: paints the rows of a chats list's model: chat rows
// (ChatListItem), group rows (the group's avatar and name) and suggested contacts under the
// "Suggestions" header. The hovered row comes from the view's option state. GUI thread only.
#include "Tallik/Chat/ChatsListPictures.h"

#include <QStyledItemDelegate>

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::Chat {

class ChatsListModel;

class ChatListItemDelegate : public QStyledItemDelegate {
public:
    static constexpr int kRowPadding = 8;
    static constexpr int kHeaderSpace = 15;
    static const QString kSuggestions; // "Suggestions"

    ChatListItemDelegate(TKD::UiContext& ctx, ChatsListModel& model, QWidget* view);

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The dots after a typing text; the list moves them on.
    void setDots(const QString& dots) { m_dots = dots; }
    // The animation time of the wait indicators.
    void setTime(uint64_t ms) { m_ms = ms; }
    // Runs at each paint that draws a typing text or a wait indicator (the list keeps its steps going).
    void setOnAnimated(std::function<void()> fn) { m_onAnimated = std::move(fn); }

    static int headerHeight();
    static int contactRowHeight();

private:
    void paintGroup(QPainter& p, const QRectF& rect, bool hovered, const QModelIndex& index) const;
    void paintSuggestion(QPainter& p, QRectF rect, bool hovered, const QModelIndex& index, bool withContact) const;

    TKD::UiContext& m_ctx;
    ChatsListModel& m_model;
    mutable ChatsListPictures m_pictures;
    QString m_dots = QStringLiteral("..");
    std::function<void()> m_onAnimated;
    uint64_t m_ms = 0;
};

} // namespace Tallik::Chat
