#pragma once
// Tallik::Chat::ContactsPickerWidget: the contact picker of the pages that pick several people: a
// search field whose text becomes the filter's text (a local number in the user's country becomes
// international, Utils::SearchNumber), the contacts-mode selector, and one row per contact of the
// filter with its check box, or "No results" for a search that found none. Picking beyond the limit shows the warning "You can
// select at last <limit> contacts at once" titled "Limit exceeded" and picks nothing. It uses the
// model's filter when the model holds one and then leaves it alone; otherwise it makes its own
// (filter type, mode) and destroys it when it goes.
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContact;
class ZazContactsFilter;
class ZazContactsSelectorModel;
struct ZazContactsListListener;
}

class QVBoxLayout;

namespace Tallik::Chat {

class ContactsPickerWidget : public QWidget {
public:
    struct Options {
        std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel> model;
        uint32_t filterMode = 1;
        int32_t filterType = 0;
        int limit = 20;
        // Numbers of address-book contacts are resolved to service users by the contacts screens;
        // the least picker picks whole contacts.
        bool resolveNumbers = false;
        QMargins padding;
        std::function<void()> onModelChanged;
        bool showCheckBox = true;
        bool singleMode = false;
        bool withModeSelector = true;
        QString searchHolderText;
    };

    ContactsPickerWidget(TKD::UiContext& ctx, Options options, QWidget* parent = nullptr);
    ~ContactsPickerWidget() override;

    static QString limitWarning(int limit);
    // "No results": what a search that found no contact shows in place of the rows.
    static QWidget* noResults();

    // Picks or unpicks the contact as a click on its row does.
    void tapContact(const std::shared_ptr<TKD::Zaz::ZazContact>& contact);
    int rowCount() const;
    QWidget* row(int index) const;
    const std::shared_ptr<TKD::Zaz::ZazContactsFilter>& filter() const { return m_filter; }

private:
    void rebuildRows();
    void rebuildModeSelector();

    TKD::UiContext& m_ctx;
    Options m_options;
    std::shared_ptr<TKD::Zaz::ZazContactsFilter> m_filter;
    bool m_ownsFilter = false;
    std::shared_ptr<TKD::Zaz::ZazContactsListListener> m_filterListener;
    uint64_t m_modelKey = 0;
    QVBoxLayout* m_modeSlot = nullptr;
    QVBoxLayout* m_rows = nullptr;
};

} // namespace Tallik::Chat
