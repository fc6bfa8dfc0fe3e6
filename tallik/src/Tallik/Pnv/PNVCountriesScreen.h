#pragma once
// Tallik::Pnv::PNVCountriesScreen: the list of all countries with a search field, shown on the
// route layer over the whole window: a grey layer (the one barrier) and a 600 x 600 white panel.
// A row reports its entry's id and closes the screen; the close button and Escape report none.
#include "Tallik/Widgets/Theme/KitColors.h"
#include "TallikUtils/CallingCodesEntry.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {
class SearchInput;
}

namespace Tallik::Pnv {

class PNVCountriesList;

class PNVCountriesScreen : public QWidget {
public:
    using OnSelected = std::function<void(std::optional<int64_t> id)>;
    static constexpr QRgb kBarrier = Widgets::KitColors::withAlpha(Widgets::KitColors::grey, 0x4D); // grey at 30 %
    static constexpr int kPanelSize = 600;
    static constexpr int kMargin = 20;

    PNVCountriesScreen(TKD::UiContext& ctx, std::optional<int64_t> currentId, OnSelected onSelected,
                       QWidget* parent = nullptr);

    // Shows the screen on the route layer; onSelected hears the chosen id, or none, once.
    static PNVCountriesScreen* show(TKD::UiContext& ctx, OnSelected onSelected, std::optional<int64_t> startId);
    // The screen on show in this window, or null.
    static PNVCountriesScreen* current(TKD::UiContext& ctx);

    // The rows for a search text: countries whose English name starts with it (any case), each
    // table row with an assigned id, sorted by name.
    static std::vector<TallikUtils::CallingCodesEntry> getEntries(const QString& search);

    std::optional<int64_t> currentId() const { return m_currentId; }
    PNVCountriesList* list() const { return m_list; }
    Widgets::SearchInput* search() const { return m_search; }
    QWidget* closeButton() const { return m_close; }
    QWidget* panel() const { return m_panel; }

    // Reports id (none: closed without a choice) and takes the screen away.
    void finish(std::optional<int64_t> id);

    // The panel and its margin; the route layer bounds it by the window.
    QSize sizeHint() const override { return QSize(kPanelSize + 2 * kMargin, kPanelSize + 2 * kMargin); }

private:
    QWidget* buildTitle();
    QWidget* buildSearch();
    QWidget* buildCountriesList();
    void onSearch(const QString& text);

    TKD::UiContext& m_ctx;
    std::optional<int64_t> m_currentId;
    OnSelected m_onSelected;
    QString m_searchText;
    QWidget* m_panel = nullptr;
    PNVCountriesList* m_list = nullptr;
    Widgets::SearchInput* m_search = nullptr;
    QWidget* m_close = nullptr;
    bool m_finished = false;
};

} // namespace Tallik::Pnv
