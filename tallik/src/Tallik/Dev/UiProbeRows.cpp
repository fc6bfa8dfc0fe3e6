#include "Tallik/Dev/UiProbeRows.h"

#include "TKD/Zaz/ZazMessage.h"
#include "Tallik/Chat/ChatSearchItemRow.h"
#include "Tallik/Chat/History/HistoryView.h"
#include "Tallik/Chat/HistoryCore/MessageChain.h"
#include "Tallik/Chat/HistoryCore/MsgHistoryModel.h"
#include "Tallik/Chat/Messages/MessageContextWithChat.h"
#include "Tallik/Chat/Messages/MsgEmoji.h"
#include "Tallik/Chat/Messages/PollMessage.h"
#include "Tallik/Chat/Messages/UIMessage.h"
#include "Tallik/Chat/Messages/UIPollState.h"

#include <QAbstractItemView>

#include <cmath>

namespace Tallik::Dev {

namespace {

QString line(const QString& name, const QPoint& at, int w, int h, const QString& text)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6\n").arg(name).arg(at.x()).arg(at.y()).arg(w).arg(h).arg(text.simplified());
}

// What a message item shows beyond its text: a poll's options and results, or the reaction
// balloons (none in a telephone chat).
QString shownExtras(const Chat::Messages::UIMessage& item)
{
    using namespace Chat::Messages;
    QString out;
    if (auto* poll = dynamic_cast<const PollMessage*>(&item)) {
        const UIPollState& state = poll->pollState();
        QStringList parts;
        if (const auto* info = item.message->metaAs<TKD::Zaz::ZazPollInfo>())
            for (int i = 0; i < int(info->options.size()); ++i) {
                QString part = info->options[i];
                if (state.hasVoted() && size_t(i) < state.counts().size())
                    part += QLatin1Char(' ') + UIPollState::percentText(state.counts()[i], state.votersCount());
                parts << part;
            }
        if (state.hasVoted()) parts << UIPollState::votesText(state.votersCount());
        if (state.isSending()) parts << QStringLiteral("sending");
        return QStringLiteral(" [poll %1]").arg(parts.join(QStringLiteral("; ")));
    }
    if (item.context && item.context->isSMS()) return out;
    const auto counts = MsgEmoji::counts(*item.message);
    for (int i = 0; i < MsgEmoji::kShown; ++i)
        if (counts[i] > 0) out += QStringLiteral(" %1:%2").arg(i).arg(counts[i]);
    return out.isEmpty() ? out : QStringLiteral(" [reactions") + out + QLatin1Char(']');
}

// "f<flags> <text>" of a row's item.
QString rowText(const Chat::History::HistoryItem& item)
{
    QString text;
    if (auto* message = dynamic_cast<const Chat::Messages::UIMessage*>(&item)) text = UiProbeRows::itemText(*message);
    return QStringLiteral("f%1 %2").arg(item.flags()).arg(text);
}

QString historyRows(const Chat::History::HistoryView& view)
{
    QString out;
    const QWidget* port = view.viewport();
    // Whether the history is still on its way: f1 a history load runs, f2 in message mode (a jump
    // not yet laid out), f4 not everything measured, f8 a layout pending.
    if (const auto* model = view.model()) {
        const int state = (model->chain().isHaveLoadHistoryRequest() ? 1 : 0) | (model->messageMode() ? 2 : 0) |
                          (model->isRenderCompleted() ? 0 : 4) | (view.layoutPending() ? 8 : 0);
        out += line(QStringLiteral("historyState"), port->mapToGlobal(QPoint(0, 0)), port->width(), port->height(),
                    QStringLiteral("f%1").arg(state));
    }
    for (const auto& row : view.rows()) {
        if (!row.item || row.y + row.height <= 0 || row.y >= port->height()) continue;
        const int y = static_cast<int>(std::lround(row.y));
        out += line(QStringLiteral("historyRow.%1").arg(row.item->ts()), port->mapToGlobal(QPoint(0, y)), port->width(),
                    static_cast<int>(std::lround(row.height)), rowText(*row.item));
    }
    return out;
}

// A found message of the search popup, while some of it shows in the popup's list.
QString searchRow(const Chat::ChatSearchItemRow& row)
{
    if (row.visibleRegion().isEmpty()) return {};
    const Chat::Messages::UIMessage& item = row.item();
    return line(QStringLiteral("searchRow.%1").arg(item.ts()), row.mapToGlobal(QPoint(0, 0)), row.width(), row.height(),
                rowText(item));
}

QString itemRows(const QAbstractItemView& view)
{
    QString out;
    const QAbstractItemModel* model = view.model();
    if (!model || view.objectName().isEmpty()) return out;
    const QRect shown = view.viewport()->rect();
    for (int r = 0; r < model->rowCount(view.rootIndex()); ++r) {
        const QModelIndex index = model->index(r, 0, view.rootIndex());
        const QRect rect = view.visualRect(index);
        if (!rect.isValid() || !rect.intersects(shown)) continue;
        out +=
            line(QStringLiteral("%1.row%2").arg(view.objectName()).arg(r), view.viewport()->mapToGlobal(rect.topLeft()),
                 rect.width(), rect.height(), index.data(Qt::DisplayRole).toString());
    }
    return out;
}

} // namespace

QString UiProbeRows::itemText(const Chat::Messages::UIMessage& item)
{
    if (!item.message) return {};
    // A text with entries (mentions, links) comes as its runs.
    QString text = item.message->text;
    if (text.isEmpty())
        for (const auto& entry : item.message->textEntries) text += entry.text;
    return text + shownExtras(item);
}

QString UiProbeRows::describe(const QWidget* widget)
{
    if (auto* history = dynamic_cast<const Chat::History::HistoryView*>(widget)) return historyRows(*history);
    if (auto* items = qobject_cast<const QAbstractItemView*>(widget)) return itemRows(*items);
    if (auto* found = dynamic_cast<const Chat::ChatSearchItemRow*>(widget)) return searchRow(*found);
    return {};
}

} // namespace Tallik::Dev
