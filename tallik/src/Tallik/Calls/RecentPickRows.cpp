/*
 * Looks up the history and lays out one recent-call row per group, each joined to the caller's
 * callbacks. Whether a mark is on is asked once, while its row is built; a caller that changes the
 * choice later must set the mark itself or build again.
 */
#include "Tallik/Calls/RecentPickRows.h"

#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazPhoneHistory.h"
#include "Tallik/Mw/Recent.h"
#include "Tallik/Widgets/Controls/RadioBox.h"

#include <QPalette>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Tallik::Calls {

RecentPickRows::History RecentPickRows::historyOf(TKD::UiContext& ctx)
{
    TKD::Zaz::ZazClient* client = TKD::Zaz::ZazClient::single(ctx);
    const std::shared_ptr<TKD::Zaz::ZazPersona> persona = client ? client->selectedPersona() : nullptr;
    return persona ? persona->phoneHistory() : nullptr;
}

QScrollArea* RecentPickRows::build(TKD::UiContext& ctx, const History& history, const Checked& checked, OnTap onTap,
                                   const QString& rowName)
{
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(true);
    QPalette white = scroll->viewport()->palette();
    white.setColor(QPalette::Window, Qt::white);
    scroll->viewport()->setPalette(white);
    auto* rows = new QWidget;
    auto* list = new QVBoxLayout(rows);
    list->setContentsMargins(0, 8, 0, 8);
    list->setSpacing(0);
    // A null history counts as 0 groups, so the caller still gets a scroll area, only without
    // rows.
    for (uint32_t i = 0, n = history ? history->size() : 0; i < n; ++i) {
        const TKD::TkdRecentItem item = history->group(i);
        // Index and item are copied into the row, so a tap reports the group as it was when built.
        auto tap = [onTap, i, item] { onTap(i, item); };
        // The mark's new state is ignored: row and mark report the same tap, and the caller
        // decides what it means.
        auto* mark = Widgets::RadioBox::build(checked(i, item), [tap](bool) { tap(); });
        QWidget* row = Mw::Recent::build(ctx, item, tap, mark);
        row->setObjectName(rowName + QString::number(i));
        list->addWidget(row);
    }
    list->addStretch(1);
    scroll->setWidget(rows);
    return scroll;
}

} // namespace Tallik::Calls
