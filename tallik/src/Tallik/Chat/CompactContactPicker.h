#pragma once
// Tallik::Chat::CompactContactPicker: the compact contact picker over a selection model: the
// picked contacts as the contacts list's chips in rows that wrap (a click on a chip unpicks it) and a text field whose text becomes the
// filter's text (bidirectional controls removed), with the hint "Enter the name or number" while nothing is picked. After a contact
// is added it empties its text and the filter's text. Without the drop-down of suggestions it takes
// the focus again after every change of the selection; with it, the filter's rows open in a
// SuggestionsItem under the picker while the field has the focus or the filter has text and rows
// (a progress row last while the service's suggestions load, "Nothing found" without rows), and
// follow every event of the filter in place, as wide as the box; a click into the drop-down keeps it open. A clear
// icon while the filter has text, and Escape, close the list. It uses the model's filter, else one
// of its own over the main contacts in mode 3, which it destroys when it goes.
#include "Tallik/Chat/FilterRows.h"
#include "Tallik/Contacts/ContactRowShows.h"
#include "Tallik/Widgets/Layout/KeptRows.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
struct ZazContactsListListener;
class ZazContact;
class ZazContactsFilter;
class ZazContactsSelectorModel;
}


class QBoxLayout;

namespace Tallik::Widgets {
class KitLineEdit;
}

namespace Tallik::Chat {

class ContactsLayoutDelegate;

class CompactContactPicker : public QWidget {
public:

    struct Options {
        bool withDropDown = true; // matches open in a drop-down under the box
        bool withBorder = true;   // the box has a frame
        bool autoFocus = false;   // the field takes the focus at the first show
    };

    CompactContactPicker(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel> model,
                         Options options, QWidget* parent = nullptr);
    ~CompactContactPicker() override;

    // The contacts list's row of the filter's contact at index, its box checked while picked and
    // without the letter column; a click picks or unpicks a contact whose model is valid. At the
    // filter's size, the progress row while suggestions load. filter: the model's when null.
    static QWidget* buildContactItem(TKD::UiContext& ctx, uint32_t index,
                                     const std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel>& model,
                                     std::shared_ptr<TKD::Zaz::ZazContactsFilter> filter = nullptr);
    // The rows of the filter's first contacts, at most limit, laid out in column from its index from
    // on; shown takes their contacts. A row is kept while it shows the same contact at the same
    // place with the same check, so a hover or press on it goes on.
    static void addContactItems(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel>& model,
                                const std::shared_ptr<TKD::Zaz::ZazContactsFilter>& filter, uint32_t limit,
                                QBoxLayout& column, FilterRows& shown,
                                Widgets::KeptRows<Contacts::ContactRowShows>& rows, int from = 0);
    // Picks or unpicks contact; nothing for a contact without a model.
    static void toggle(TKD::Zaz::ZazContactsSelectorModel& model, const std::shared_ptr<TKD::Zaz::ZazContact>& contact);

    Widgets::KitLineEdit* field() const { return m_field; }
    const std::shared_ptr<TKD::Zaz::ZazContactsFilter>& filter() const { return m_filter; }
    int chipCount() const;
    // The flow of the chips and the field.
    ContactsLayoutDelegate* chipsLayout() const { return m_chips; }
    // The item id of the open drop-down, 0 when none.
    int64_t suggestionsId() const { return m_suggestionsId; }
    // The clear icon, shown while the filter has text.
    QWidget* clearIcon() const { return m_clear; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onModelChanged();
    void onTextEdited(const QString& text);
    // The field's text to the filter, the layout and the clear icon.
    void applyText(const QString& text);
    void onFilterChanged();
    void onFocusChanged(bool in);
    void rebuildChips();
    // Opens, refreshes in place or removes the drop-down by the field's focus, the filter and the
    // pointer.
    void evaluateSuggestions();
    bool suggestionsWanted() const;
    // Opens the drop-down, or refreshes the open one in place.
    void openSuggestions();
    // The drop-down's rows (with the progress row while loading), or "Nothing found".
    QWidget* buildSuggestions(FilterRows& shown, bool loading);
    // Brings the rows of the drop-down's list up to date, keeping each row that shows the same.
    void fillSuggestions(QVBoxLayout& column, FilterRows& shown, bool loading);
    void closeSuggestions();
    // Empties the field and the filter's text, takes the focus from the field, removes the drop-down.
    void closeList();
    void updateClearIcon();

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel> m_model;
    std::shared_ptr<TKD::Zaz::ZazContactsFilter> m_filter;
    bool m_ownsFilter = false;
    std::shared_ptr<TKD::Zaz::ZazContactsListListener> m_filterListener;
    bool m_overBox = false;
    bool m_overDropDown = false;
    bool m_settingText = false;
    Options m_options;
    uint64_t m_modelKey = 0;
    ContactsLayoutDelegate* m_chips = nullptr; // the chips, then the field
    Widgets::KitLineEdit* m_field = nullptr;
    QWidget* m_clear = nullptr;
    int64_t m_suggestionsId = 0;
    QPointer<QWidget> m_dropDown; // the open drop-down's content in its box
    QPointer<QWidget> m_dropBox;  // and that box
    QPointer<QWidget> m_dropList; // and its list of rows
    Widgets::KeptRows<Contacts::ContactRowShows> m_dropRows;
    QPointer<QWidget> m_dropProgress;
    // The chips by their entries' ids, with the names they show.
    struct Chip {
        int64_t id = 0;
        QString name;
        QPointer<QWidget> widget;
    };
    std::vector<Chip> m_chipWidgets;
    bool m_focusedOnce = false;
};

} // namespace Tallik::Chat
