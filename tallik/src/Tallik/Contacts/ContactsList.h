#pragma once
// Tallik::Contacts::ContactsList: the left panel's list of the Contacts tab: the search field, the
// list-mode selector and one row per contact of the tab's filter, built in batches as the list
// scrolls, with the round add button over it; a rebuild keeps the rows built and the offset. The
// filter, its persona and the search text are shared by every such list of the window and
// outlive it; another persona selected swaps the filter for one of the new persona (mode All,
// empty search). Rows follow the filter while the list is shown; an update that comes while a row
// is held is drawn once it is let go, after its tap, and a row that still shows the same stays
// through an update (its hover, a press, the block menu's row). The row of the open contact card is
// highlighted.
#include "TKD/Zaz/ZazAContactsList.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Contacts/ContactRowShows.h"
#include "Tallik/Widgets/Layout/KeptRows.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContactsFilter;
class ZazPersona;
}
namespace Tallik::Utils {
class ViewControllerListener;
}
namespace Tallik::Widgets {
class HeldRows;
class SearchInput;
class TextController;
}

class QScrollArea;
class QVBoxLayout;

namespace Tallik::Contacts {

class ContactsList : public QWidget,
                     public TKD::Zaz::ZazContactsListListenerMixin,
                     public TKD::Zaz::ZazStateListenerMixIn {
public:
    // Rows built at first and added each time the list scrolls near its end.
    static constexpr int kBatch = 60;

    // What every list of the window shares.
    struct Shared {
        explicit Shared(TKD::UiContext& ctx);
        std::shared_ptr<TKD::Zaz::ZazContactsFilter> filter;
        std::shared_ptr<TKD::Zaz::ZazPersona> persona;
        std::shared_ptr<Widgets::TextController> search;
    };
    static Shared& shared(TKD::UiContext& ctx);

    explicit ContactsList(TKD::UiContext& ctx, QWidget* parent = nullptr);
    ~ContactsList() override;

    // Swaps the shared filter when the selected persona changed; true when it did.
    bool fixPersona();
    void tapRow(uint32_t index);

    int builtRows() const { return m_built; }
    QWidget* rowsBox() const { return m_rowsBox; }
    Widgets::SearchInput* searchInput() const { return m_search; }
    QWidget* addButton() const { return m_add; }
    QScrollArea* scrollArea() const { return m_scroll; }

    void onSelectedOtherPersona() override { rebuild(); }

protected:
    bool isMounted() const override { return true; }
    void rebuild() override;

private:
    // What a row shows: a row is kept while this stays.
    struct RowKey {
        ContactRowShows shows;
        bool selected = false;
        bool operator==(const RowKey&) const = default;
    };

    void listenTo(const std::shared_ptr<TKD::Zaz::ZazContactsFilter>& filter);
    void rebuildModeSelector();
    // The rows brought up to date, unless one is held and the filter is the same (force: another
    // persona's); the rows that show the same stay.
    void rebuildRows(bool force);
    void buildMore();
    // The rows up to count (at most the filter's size); those built before keep their keys unless
    // fresh, and the rows that show the same stay.
    void placeRows(int count, bool fresh);

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazContactsFilter> m_listened;
    std::shared_ptr<Utils::ViewControllerListener> m_pagesListener;
    const tkd_zaz_cnt* m_selected = nullptr;
    Widgets::SearchInput* m_search = nullptr;
    QVBoxLayout* m_modeSlot = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_rowsBox = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QWidget* m_add = nullptr;
    Widgets::HeldRows* m_held = nullptr;
    uint32_t m_modeShown = 0; // the mode the selector shows
    int m_built = 0;
    std::vector<RowKey> m_keys; // of the rows built, in order
    Widgets::KeptRows<RowKey> m_keptRows;
    QPointer<QWidget> m_nothing; // "Nothing found"
    bool m_listening = false;
};

} // namespace Tallik::Contacts
