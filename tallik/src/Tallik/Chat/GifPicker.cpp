/*
 * Builds the GIF panel and pages search results into its grid. Construction and typing lead to
 * setQuery(), which empties the grid and asks for the first page; onPage() appends each answer
 * and, like a scroll or range change, checks through maybeLoadMore() whether another page is due.
 * m_loading admits one request at a time, and m_offset counts the records received for the current
 * query. The typing timer and the search answer hold a lifetime token and do nothing once the
 * panel is gone.
 */
#include "Tallik/Chat/GifPicker.h"

#include "Tallik/Chat/GifPickerGrid.h"
#include "Tallik/Chat/Messages/GiphyStore.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/SearchInput.h"

#include "TKD/UiContext.h"
#include "TKL/Giphy/GiphyClient.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace Tallik::Chat {

using TKL::Giphy::GiphyClient;
using TKL::Giphy::GiphyPage;
namespace KitColors = Widgets::KitColors;

GifPicker::GifPicker(TKD::UiContext& ctx, const QString& apiKey, OnChosen chosen, std::function<void()> closed,
                     QWidget* parent)
    : QWidget(parent),
      m_ctx(ctx),
      m_client(std::make_shared<GiphyClient>(ctx, apiKey)),
      m_chosen(std::move(chosen)),
      m_closed(std::move(closed))
{
    setObjectName("GifPickerPanel");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 0);
    column->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    TKD::Lifetime::Token alive = m_lifetime.token();
    Widgets::SearchInputOptions options;
    options.hintText = "Search GIFs";
    options.autofocus = true;
    options.onChanged = [this, alive](const QString& text) {
        if (alive.expired()) return;
        // Timers are not cancelled; each keeps the number of its own edit. If edits 1, 2 and 3
        // follow quickly, only the third timer still finds its number in m_typed and searches.
        const uint64_t typed = ++m_typed;
        m_ctx.scheduler().after(kTypingMs, [this, alive, typed, text] {
            if (!alive.expired() && typed == m_typed) setQuery(text.trimmed());
        });
    };
    m_search = new Widgets::SearchInput(ctx, options, this);
    top->addWidget(m_search, 1);
    auto* close = new Widgets::AssetIcon(
        ctx, "assets/img/close.svg", QSize(20, 20), QColor::fromRgba(KitColors::grey),
        [this, alive] {
            if (!alive.expired() && m_closed) m_closed();
        },
        this);
    close->setObjectName("GifPickerClose");
    top->addWidget(close, 0, Qt::AlignVCenter);
    column->addLayout(top);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid = new GifPickerGrid(
        ctx,
        [this] {
            // In the grid's own coordinates the visible part starts at the scroll value.
            const int y = m_scroll->verticalScrollBar()->value();
            return QRect(0, y, m_scroll->viewport()->width(), m_scroll->viewport()->height());
        },
        [this, alive](const TKL::Giphy::GiphyRecord& r) {
            if (alive.expired()) return;
            // The record is at hand for the preview and the bubble.
            m_ctx.single<Messages::GiphyStore>().put(r);
            if (m_chosen) m_chosen(r);
        });
    m_scroll->setWidget(m_grid);
    column->addWidget(m_scroll, 1);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { maybeLoadMore(); });
    // The range changes when the grid grows or the panel is resized, which can bring the end near
    // without any scrolling.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { maybeLoadMore(); });

    setQuery(QString());
}

GifPicker::~GifPicker()
{
    m_client->close();
}

void GifPicker::setQuery(const QString& text)
{
    m_client->close(); // the pages of the former query are not wanted
    m_query = text;
    m_offset = 0;
    m_more = true;
    // Reset before the grid and bar are touched: moving the bar can already start the load through
    // maybeLoadMore(), and the loadMore() below then finds it under way.
    m_loading = false;
    m_grid->clear();
    m_scroll->verticalScrollBar()->setValue(0);
    loadMore();
}

void GifPicker::loadMore()
{
    if (m_loading || !m_more) return;
    m_loading = true;
    TKD::Lifetime::Token alive = m_lifetime.token();
    m_client->search(m_query, m_offset, [this, alive](std::optional<GiphyPage> page) {
        if (!alive.expired()) onPage(std::move(page));
    });
}

void GifPicker::onPage(std::optional<GiphyPage> page)
{
    m_loading = false;
    if (!page) {
        // A failed page ends the list; the next query starts over.
        m_more = false;
        return;
    }
    const int got = int(page->records.size());
    m_offset += got;
    // An empty page ends the list even below the total, or the same offset would be asked for
    // again. Without a total, only a full page suggests more. With 50 received, a total of 120
    // goes on and one of 50 stops.
    m_more = got > 0 && (page->totalCount > 0 ? m_offset < page->totalCount : got >= GiphyClient::kPageSize);
    m_grid->append(page->records);
    maybeLoadMore();
}

void GifPicker::maybeLoadMore()
{
    // Until the panel is shown the grid has no height to measure its end by.
    if (!m_scroll->isVisible()) return;
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    // At a maximum of 1000, a value of 650 leaves 350 and waits; 700 leaves 300 and loads.
    if (bar->maximum() - bar->value() <= kFetchAheadPx) loadMore();
}

} // namespace Tallik::Chat
