#pragma once
// Tallik::ProfileCards::UserGeneratedContentContactsPickerScreen: the "Contacts" page the contacts
// card adds people from: a search over all contacts, a strip of the chosen ones (a tap on a chip
// drops it) and a list with check boxes. At most `limit` people are chosen: one more drops the
// earliest. A person counts once whichever contact object the list hands out: the choice is keyed
// by the contact's identity (ZazContact::isSame within ZazContact::sameContactHash).
// "Add contacts" closes with the chosen contacts in the order chosen; back and Escape with none.
// A redraw keeps every row, the strip and "Add contacts" while they show the same, so a press or
// hover on one outlasts the filter's events and a tap elsewhere.
#include "Tallik/Contacts/ContactRowShows.h"
#include "Tallik/Utils/ViewPage.h"
#include "Tallik/Widgets/Layout/KeptRows.h"

#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QVBoxLayout>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContact;
class ZazContactsFilter;
struct ZazContactsListListener;
}

namespace Tallik::Widgets {
class HeldRows;
}

namespace Tallik::ProfileCards {

class UGCPageViewContext;

class UserGeneratedContentContactsPickerScreen : public Utils::ViewPage {
public:
    using Picked = std::vector<std::shared_ptr<TKD::Zaz::ZazContact>>;
    using Outcome = std::optional<Picked>;

    UserGeneratedContentContactsPickerScreen(TKD::UiContext& ctx, int limit, std::function<void(Outcome)> onDone);
    ~UserGeneratedContentContactsPickerScreen() override;

    // Pushes the picker on the host's page stack; with none, done gets no value at once.
    static void push(const std::shared_ptr<UGCPageViewContext>& context, int limit,
                     std::function<void(Outcome)> onDone);

    QString title() const override { return QStringLiteral("Contacts"); }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    void onBack() override;
    void onPageRemoved() override;
    void onPageDispose() override;

    void setSearchText(const QString& text);
    // A tap on a row or a chip.
    void toggle(const std::shared_ptr<TKD::Zaz::ZazContact>& contact);
    bool isSelected(const TKD::Zaz::ZazContact& contact) const;
    const Picked& selectedContacts() const { return m_selectedContacts; }
    void addContacts();
    void escape();
    int limit() const { return m_limit; }
    const std::shared_ptr<TKD::Zaz::ZazContactsFilter>& filter() const { return m_contactsFilter; }

private:
    // One person, whichever contact object stands for them: equal when the hashes agree and
    // isSame holds, so the relation is the same both ways.
    struct ContactIdentity {
        std::shared_ptr<const TKD::Zaz::ZazContact> contact;
        bool operator==(const ContactIdentity& other) const;
        struct Hash {
            size_t operator()(const ContactIdentity& identity) const;
        };
    };
    static ContactIdentity identityOf(const TKD::Zaz::ZazContact& contact);

    void _selectContact(const std::shared_ptr<TKD::Zaz::ZazContact>& contact);
    void _deselectContact(const TKD::Zaz::ZazContact& contact);
    void finish(Outcome outcome);
    void release();
    // What a chip shows.
    struct ChipKey {
        const void* handle = nullptr;
        uint64_t userId = 0;
        QString name, avatar;
        bool operator==(const ChipKey&) const = default;
    };

    // Brings the strip, the rows and "Add contacts" up to date; the search field stays as it is,
    // and the list keeps its offset.
    void rebuild();
    void buildContent();
    QWidget* _buildSelectedContacts();
    QWidget* buildChip(const std::shared_ptr<TKD::Zaz::ZazContact>& contact);

    TKD::UiContext& m_ctx;
    int m_limit;
    std::function<void(Outcome)> m_onDone;
    QString m_searchText;
    std::shared_ptr<TKD::Zaz::ZazContactsFilter> m_contactsFilter;
    std::shared_ptr<TKD::Zaz::ZazContactsListListener> m_filterListener;
    QPointer<QVBoxLayout> m_stripSlot, m_rows, m_addSlot;
    QPointer<QScrollArea> m_rowsArea;
    QPointer<Widgets::HeldRows> m_held;
    Widgets::KeptRows<::Tallik::Contacts::ContactRowShows> m_keptRows;
    QPointer<QWidget> m_strip, m_add;
    std::vector<ChipKey> m_chipsShown;
    // In the order chosen; a person at most once, as the identities say.
    Picked m_selectedContacts;
    std::unordered_set<ContactIdentity, ContactIdentity::Hash> m_selectedContactIdentities;
};

} // namespace Tallik::ProfileCards
