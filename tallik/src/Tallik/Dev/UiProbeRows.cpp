#include "Tallik/Dev/UiProbeRows.h"

#include "TKD/Zaz/ZazMessage.h"
#include "Tallik/Chat/ChatSearchItemRow.h"
#include "Tallik/Chat/History/HistoryView.h"
#include "Tallik/Chat/Messages/UIMessage.h"

#include <QAbstractItemView>

#include <cmath>

namespace Tallik::Dev {

namespace {

QString line(const QString& name, const QPoint& at, int w, int h, const QString& text)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6\n").arg(name).arg(at.x()).arg(at.y()).arg(w).arg(h).arg(text.simplified());
}

// "f<flags> <text>" of a message item; a text with entries (mentions, links) comes as its runs.
QString itemText(const Chat::History::HistoryItem& item)
{
    QString text;
    if (auto* message = dynamic_cast<const Chat::Messages::UIMessage*>(&item); message && message->message) {
        text = message->message->text;
        if (text.isEmpty())
            for (const auto& entry : message->message->textEntries) text += entry.text;
    }
    return QStringLiteral("f%1 %2").arg(item.flags()).arg(text);
}

QString historyRows(const Chat::History::HistoryView& view)
{
    QString out;
    const QWidget* port = view.viewport();
    for (const auto& row : view.rows()) {
        if (!row.item || row.y + row.height <= 0 || row.y >= port->height()) continue;
        const int y = static_cast<int>(std::lround(row.y));
        out += line(QStringLiteral("historyRow.%1").arg(row.item->ts()), port->mapToGlobal(QPoint(0, y)), port->width(),
                    static_cast<int>(std::lround(row.height)), itemText(*row.item));
    }
    return out;
}

// A found message of the search popup, while some of it shows in the popup's list.
QString searchRow(const Chat::ChatSearchItemRow& row)
{
    if (row.visibleRegion().isEmpty()) return {};
    const Chat::Messages::UIMessage& item = row.item();
    return line(QStringLiteral("searchRow.%1").arg(item.ts()), row.mapToGlobal(QPoint(0, 0)), row.width(), row.height(),
                itemText(item));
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
        out += line(QStringLiteral("%1.row%2").arg(view.objectName()).arg(r), view.viewport()->mapToGlobal(rect.topLeft()),
                    rect.width(), rect.height(), index.data(Qt::DisplayRole).toString());
    }
    return out;
}

} // namespace

QString UiProbeRows::describe(const QWidget* widget)
{
    if (auto* history = dynamic_cast<const Chat::History::HistoryView*>(widget)) return historyRows(*history);
    if (auto* items = qobject_cast<const QAbstractItemView*>(widget)) return itemRows(*items);
    if (auto* found = dynamic_cast<const Chat::ChatSearchItemRow*>(widget)) return searchRow(*found);
    return {};
}

} // namespace Tallik::Dev
