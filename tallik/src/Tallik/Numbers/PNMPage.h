#pragma once
// Tallik::Numbers::PNMPage: "Number management": the account's converted numbers, the service's
// numbers, the free purchase slots and the recently deleted numbers at the left; the selected
// number's owner, name and "Delete number" at the right, saved with the title bar's apply button.
// Reads the list from the phone-number manager at every build; shows the manager's failures of
// load, save, release and restore under their titles (a failed load closes the page); the whole
// page waits under the veil while the manager has a request out. Typing a name redraws only the
// title bar's apply button; a shown owner's change redraws the page. The number column and the
// recently deleted list keep their scroll positions across builds, and the name field its text,
// focus and cursor.
#include "TKD/Zaz/ZazPhoneNumberManager.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Numbers/PNMSelection.h"
#include "Tallik/Utils/ViewPage.h"
#include "Tallik/Widgets/Controls/ComboBox.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace TKD {
class UiContext;
}
namespace Tallik::Utils {
class KeepScrollController;
}
namespace Tallik::Widgets {
class TextController;
}

namespace Tallik::Numbers {

class PNMPage : public Utils::ViewPage {
public:
    static constexpr int kWaitSize = 100;
    static constexpr int kLeftWidth = 340;
    static constexpr int kOwnerAvatar = 32;
    // The owner drop-down's rows: 10 apart, lit under the pointer, the chosen one checked on grey.
    static constexpr Widgets::ComboBoxList::Look kOwnerListLook{.checkMark = true, .rowSpacing = 10, .hover = true};
    // The recently deleted numbers scroll in at most this height.
    static constexpr int kDeletedListHeight = 216;
    // The number column's blocks: rounded corners, a 16 px flag before the number.
    static constexpr int kBlockRadius = 8;
    static constexpr int kFlagWidth = 16;

    explicit PNMPage(TKD::UiContext& ctx);
    ~PNMPage() override;

    QString title() const override { return "Number management"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    // The number column and the details made anew only where what they show changed, so a press
    // on a block, the owner list's anchor and the name field outlast the other changes.
    bool refreshWidget() override;
    QWidget* rightButton(QWidget* parent) override;
    void onBack() override;
    void onPageDispose() override;

    PNMSelection& selection() { return m_sel; }
    void _selectNumber(const PNMSelection::Number& number);
    // Selects the number: its name and owner in the fields.
    void _doSelectNumber(const PNMSelection::Number& number);
    void _onNumberAdded(const QString& number);
    void _onPNMChanged();
    void _onPNMRequestFailed(const TKD::TallikError& error);
    void save();
    // The owner choices: each subscription the user manages (user id 0) followed by the groups its
    // persona owns, then "Not assigned"; the chosen owner's row is marked.
    std::vector<Widgets::ComboBoxItem> _assignList();
    bool errorShown() const { return m_errorShown; }

private:
    // What a build shows of the manager and the selection; a change report that leaves it as it
    // was leaves the page (and a press on it, an open owner list's anchor) in place.
    struct Drawn {
        std::vector<PNMSelection::Number> numbers;
        int32_t slots = 0;
        bool pending = false;
        std::optional<PNMSelection::Number> selected;
        uint64_t owner = 0;
        QString name;
        bool operator==(const Drawn&) const = default;
    };
    Drawn drawn() const;
    // What the number column shows: its blocks, slots, the selected one and the owners' names.
    struct LeftShows {
        std::vector<PNMSelection::Number> converted, service, released;
        int32_t slots = 0;
        std::optional<uint64_t> selected;
        std::vector<QString> owners;
        bool operator==(const LeftShows&) const = default;
    };
    // What the details show, apart from the name field (the typed text is the field's own).
    struct RightShows {
        std::optional<PNMSelection::Number> selected;
        uint64_t owner = 0;
        QString ownerName;
        bool operator==(const RightShows&) const = default;
    };
    // The steps every build starts with: the load error, the update, a pending selection.
    void prepare();
    // A block of number n is shown: it keeps the selection's record (unless edited) and finds it.
    void noteBlock(const PNMSelection::Number& n);
    LeftShows leftShows();
    RightShows rightShows();
    QWidget* right();
    // The manager's numbers in its own order.
    std::vector<PNMSelection::Number> listed() const;

    TKD::Zaz::ZazPhoneNumberManager* manager() const;
    // update(), the name field handing its focus to the one the build makes.
    void rebuild();
    QWidget* leftColumn();
    QWidget* numberBlock(const PNMSelection::Number& n);
    QWidget* deletedBlock(const PNMSelection::Number& n);
    QWidget* details();
    QString ownerName(uint64_t owner);
    // The chosen owner's 32 px avatar, following its user, or the "nobody" icon for owner 0.
    QWidget* ownerAvatar(uint64_t owner);

    TKD::UiContext& m_ctx;
    PNMSelection m_sel;
    TKD::Zaz::ZazPhoneNumberManager::Listener m_listener;
    TKD::Zaz::ZazUsersList::Listener m_usersListener;
    // The native users whose names the current build shows.
    std::set<tkd_zaz_user*> m_shownUsers;
    bool m_errorShown = false;
    bool m_found = false;
    // Where the number column and the recently deleted list stood in the last build.
    std::unique_ptr<Utils::KeepScrollController> m_numbersScroll;
    std::unique_ptr<Utils::KeepScrollController> m_deletedScroll;
    std::shared_ptr<Widgets::TextController> m_nameField;
    std::optional<Drawn> m_drawn;
    QPointer<QWidget> m_row;
    QWidget* m_left = nullptr;
    QWidget* m_right = nullptr;
    QPointer<QWidget> m_veil; // over m_row while the manager has a request out
    std::optional<LeftShows> m_leftShows;
    std::optional<RightShows> m_rightShows;
};

} // namespace Tallik::Numbers
