#pragma once
// Tallik::Chat::GifPicker: the GIF picker panel of the message editor: a search field and a close
// button over a scrolling grid of animated images. With an empty field it shows the trending list,
// else the search for the field's text (kTypingMs after the last edit); pages of
// GiphyClient::kPageSize come as the grid's end nears (kFetchAheadPx), until the service has no
// more. A click on an image reports its record; the close button reports closing. Search texts
// and the key never reach the log. Its window's UI thread only.
#include "TKD/Lifetime.h"
#include "TKL/Giphy/GiphyRecord.h"

#include <QWidget>

#include <functional>
#include <memory>

class QScrollArea;

namespace TKD {
class UiContext;
}
namespace TKL::Giphy {
class GiphyClient;
}
namespace Tallik::Widgets {
class SearchInput;
}

namespace Tallik::Chat {

class GifPickerGrid;

class GifPicker : public QWidget {
public:
    static constexpr int kTypingMs = 300;
    static constexpr int kFetchAheadPx = 300;

    using OnChosen = std::function<void(const TKL::Giphy::GiphyRecord&)>;

    GifPicker(TKD::UiContext& ctx, const QString& apiKey, OnChosen chosen, std::function<void()> closed,
              QWidget* parent = nullptr);
    ~GifPicker() override;

    // Starts over with the search for text (trending when empty).
    void setQuery(const QString& text);
    // Asks for the next page when one is due and none is under way.
    void loadMore();

    const QString& query() const { return m_query; }
    bool isLoading() const { return m_loading; }
    bool hasMore() const { return m_more; }
    GifPickerGrid& grid() const { return *m_grid; }
    QScrollArea& scrollArea() const { return *m_scroll; }
    Widgets::SearchInput& searchInput() const { return *m_search; }

private:
    void onPage(std::optional<TKL::Giphy::GiphyPage> page);
    void maybeLoadMore();

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKL::Giphy::GiphyClient> m_client;
    OnChosen m_chosen;
    std::function<void()> m_closed;
    Widgets::SearchInput* m_search = nullptr;
    QScrollArea* m_scroll = nullptr;
    GifPickerGrid* m_grid = nullptr;
    QString m_query;
    int m_offset = 0;
    bool m_loading = false;
    bool m_more = true;
    uint64_t m_typed = 0; // edits of the field
    TKD::Lifetime m_lifetime;
};

} // namespace Tallik::Chat
