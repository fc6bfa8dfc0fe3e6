#pragma once
// Tallik::Home::HomeWidget: the Home tab, under the call bar: a 115 px header (the persona header
// at the left, "Search or enter something" at the right, in a splitter) over the tab's page
// stack. Typing searches the persona's contacts; a popup of the results (a contact row and a call
// button each) shows over the page while the filter holds entries and the text is not empty. The
// search filter and text outlive the widget until the user leaves the tab; an update that comes
// while a result is held is drawn when it is let go, and the list keeps every result that still
// shows the same. Named "page.home".
#include "TKD/Zaz/ZazAContactsList.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Contacts/ContactRowShows.h"
#include "Tallik/Widgets/Layout/KeptRows.h"
#include "Tallik/Widgets/Layout/SplitterState.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace TKD::Zaz {
class ZazContact;
class ZazContactsFilter;
}
namespace Tallik::Utils {
class ViewControllerListener;
}
namespace Tallik::Widgets {
class HeldRows;
class SearchInput;
}

class QScrollArea;
class QVBoxLayout;

namespace Tallik::Home {

class HomeWidget : public QWidget,
                   public TKD::Zaz::ZazContactsListListenerMixin,
                   public TKD::Zaz::ZazStateListenerMixIn {
public:
    static constexpr int kHeaderHeight = 115;
    static constexpr int kPopupLeft = 410, kPopupTop = 88, kPopupRight = 30, kPopupMaxHeight = 380;

    struct Saved {
        explicit Saved(TKD::UiContext& ctx);
        std::shared_ptr<TKD::Zaz::ZazContactsFilter> filter;
        QString text;
        uint64_t generation = 0;
        // The results list's offset, kept while the text (its generation) stays.
        int popupOffset = 0;
        uint64_t popupGeneration = 0;
        Widgets::SplitterState splitter;
    };
    static Saved& saved(TKD::UiContext& ctx);
    // Destroys the saved search filter (the user left the tab).
    static void onHomePageDeactivated(TKD::UiContext& ctx);

    explicit HomeWidget(TKD::UiContext& ctx, QWidget* parent = nullptr);
    ~HomeWidget() override;

    Widgets::SearchInput* searchInput() const { return m_search; }
    QWidget* popup() const { return m_popup; }
    bool resultsShown() const { return m_shown; }
    void openEntry(uint32_t index);
    void callEntry(uint32_t index);

    void onContactsListUpdated() override;
    void onSelectedOtherPersona() override;

protected:
    bool isMounted() const override { return true; }
    void rebuild() override;
    // The search field's focus shows and hides the results over another page; the content's
    // size places them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeFilter();
    void onText(const QString& text);
    void rebuildPage();
    // Brings the results up to date: the list and every row that shows the same stay.
    void rebuildPopup();
    void makeResultsList();
    QWidget* buildResult(const std::shared_ptr<TKD::Zaz::ZazContact>& contact, uint32_t index);
    void placePopup();

    TKD::UiContext& m_ctx;
    std::shared_ptr<Utils::ViewControllerListener> m_pagesListener;
    Widgets::SearchInput* m_search = nullptr;
    QWidget* m_pageArea = nullptr;
    QWidget* m_content = nullptr; // the header over the page area, inside the call bar
    QWidget* m_popup = nullptr;
    QWidget* m_popupContent = nullptr; // inside the popup box's padding
    bool m_shown = false;
    // A result row or call button held: the results are drawn again once it is let go, so the
    // press (and its tap) outlives an update of the filter meanwhile.
    Widgets::HeldRows* m_held = nullptr;
    QPointer<QScrollArea> m_resultsScroll;
    QVBoxLayout* m_resultRows = nullptr;
    Widgets::KeptRows<Contacts::ContactRowShows> m_results;
};

} // namespace Tallik::Home
