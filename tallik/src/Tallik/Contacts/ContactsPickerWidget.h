#pragma once
// Tallik::Contacts::ContactsPickerWidget: the program's general contact picker: a search field, an
// optional mode selector, the list rows of the filter with check marks, the chips of the chosen
// entries and an optional Next button. Single or multiple choice; a telephone contact with
// several numbers opens the number chooser; with resolveNumbers a telephone contact is chosen with
// the service user its number looks up to. A number typed the local way is searched in its
// international form (Utils::SearchNumber). Choosing past the limit warns "Limit exceeded". The
// selection model carries the search text, the list position and optionally its own filter (kept
// when the picker goes) from one picker to the next. A rebuild keeps every part whose content
// stays (a row, the chips, the mode selector, the Next button), so a press or hover on it outlasts
// the filter's events. Thread: the GUI thread.
#include "Tallik/Contacts/ContactRowShows.h"
#include "Tallik/Widgets/Layout/KeptRows.h"

#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContact;
class ZazContactsFilter;
class ZazContactsList;
class ZazContactsSelectorModel;
struct ZazContactsListListener;
}

class QScrollArea;
class QVBoxLayout;

namespace Tallik::Contacts {

class ContactsPickerWidget : public QWidget {
public:
    using Model = std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel>;
    struct Options {
        Model model{};
        int32_t filterType = 0;
        uint32_t filterMode = 1;
        bool withModeSelector = true;
        bool abcGroup = true;
        bool singleMode = false;
        bool showCheckBox = true;
        bool resolveNumbers = false;
        QString searchHolderText{};
        bool withNextButton = false;
        int limit = 20; // 0 or less: no cap
        QMargins padding{16, 12, 16, 12};
        bool internal = false;
        // The user's number a national number typed in the search is read in, where the window has
        // no session of its own (Utils::SearchNumber::forFilter); empty: the session's.
        QString ownNumber{};
        std::function<void(const Model&)> onModelChanged{};
        std::function<void(const Model&)> onNextCLicked{};
    };

    ContactsPickerWidget(TKD::UiContext& ctx, Options options, QWidget* parent = nullptr);
    ~ContactsPickerWidget() override;

    // A filter of kind 0, mode 1 and empty text over the list a picker uses, for a model to own.
    static std::shared_ptr<TKD::Zaz::ZazContactsFilter> createFilter(TKD::UiContext& ctx);
    // The list of the selected persona, or in a window without a client the second client's main one.
    static std::shared_ptr<TKD::Zaz::ZazContactsList> contactsList(TKD::UiContext& ctx);
    static QString limitWarning(int limit);

    // What a tap on row index does: deselects a contact chosen when the row was built, else selects.
    void tapRow(uint32_t index);
    // The same for a contact itself.
    void tapContact(const std::shared_ptr<TKD::Zaz::ZazContact>& contact);
    void setSearchText(const QString& text);
    void setMode(uint32_t mode);
    // Shows a change of the model made elsewhere (rows' marks, chips); the list keeps its offset.
    void refresh() { rebuild(); }
    const Model& model() const { return m_selected; }
    const std::shared_ptr<TKD::Zaz::ZazContactsFilter>& filter() const { return m_filter; }
    QWidget* nextButton() const { return m_next; }
    QScrollArea* list() const { return m_scroll; }
    int rowCount() const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // What the chips show.
    struct ChipKey {
        int64_t id = 0;
        uint64_t userId = 0;
        QString name, number;
        bool operator==(const ChipKey&) const = default;
    };

    // Brings the chips, the mode selector and the rows up to date; the list keeps its offset.
    void rebuild();
    void buildContent();
    void modelChanged();
    void selectContact(const std::shared_ptr<TKD::Zaz::ZazContact>& contact);
    void deselectContact(const std::shared_ptr<TKD::Zaz::ZazContact>& contact);
    void chooseNumbers(const std::shared_ptr<TKD::Zaz::ZazContact>& contact, bool resolveNumbers);
    void chooseWith(const std::shared_ptr<TKD::Zaz::ZazContact>& contact, uint64_t userId);
    void placeNext();

    TKD::UiContext& m_ctx;
    Options m_options;
    Model m_selected;
    std::shared_ptr<TKD::Zaz::ZazContactsFilter> m_filter;
    bool m_ownsFilter = false;
    std::shared_ptr<TKD::Zaz::ZazContactsListListener> m_filterListener;
    QString m_searchText;
    QVBoxLayout* m_chipsAbove = nullptr;
    QVBoxLayout* m_chipsBelow = nullptr;
    QVBoxLayout* m_modeSlot = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QScrollArea* m_scroll = nullptr;
    // The saved offset the list still has to reach once its rows give it room; -1 once reached.
    int m_restoreOffset = -1;
    QPointer<QWidget> m_next;
    Widgets::KeptRows<ContactRowShows> m_keptRows;
    QPointer<QWidget> m_chips;
    std::vector<ChipKey> m_chipsShow;
    QPointer<QWidget> m_mode;
    uint32_t m_modeShown = 0;
};

} // namespace Tallik::Contacts
