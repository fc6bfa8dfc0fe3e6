#pragma once
// Tallik::Numbers::PNMAssignNumberPage: "Assign number" for one owner (persona, group or flow): the
// unassigned active numbers ("ASSIGN"), "Add new number" (the purchase page, unassigned, or the
// subscription page when no more numbers may be bought), "or convert existing number", and the
// numbers assigned elsewhere under "Already assigned numbers" (collapsed at first; "RE-ASSIGN"
// asks first). Both cards are PhoneContainers; the assigned card's fold outlives the page's
// rebuilds. Veiled while the manager has a request out. A completed save closes the page or its
// dialog; a failed one shows "Fail assign phone number".
#include "TKD/Zaz/ZazPhoneNumberManager.h"
#include "Tallik/Numbers/PNMDialog.h"
#include "Tallik/Numbers/PhoneContainer.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <utility>

namespace Tallik::Numbers {

class PNMAssignNumberPage : public PNMDialogPage {
public:
    static constexpr int kWaitSize = 50;
    static constexpr int kExpandMs = PhoneContainer::kExpandMs;
    // The "Add new number" box's corners; the cards' badge and gaps are PhoneContainer's.
    static constexpr int kBoxRadius = 8;
    static constexpr int kBadgeHeight = PhoneContainer::kBadgeHeight;
    static constexpr int kBadgeLift = PhoneContainer::kBadgeLift;
    static constexpr int kRowGap = PhoneContainer::kRowGap;

    PNMAssignNumberPage(TKD::UiContext& ctx, uint64_t owner);
    ~PNMAssignNumberPage() override;
    static PNMDialog* showDialog(TKD::UiContext& ctx, uint64_t owner);

    QString title() const override { return "Assign number"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    // While the same cards show, their rows follow the numbers in place (a press on a badge that
    // still shows the same number goes on) and the veil comes and goes over the same content.
    bool refreshWidget() override;
    void _assignNumber(const TKD::Zaz::ZazPNMNumber& number);
    // The "Already assigned numbers" card's fold: collapsed, the chevron's turns, and how far open
    // it is (0 shut .. 1 open).
    bool assignedCollapsed() const;
    double turns() const;
    double assignedOpen() const;

private:
    PhoneContainer* container(const std::vector<TKD::Zaz::ZazPNMNumber>& numbers, bool reassign);
    // "Add new number": the purchase page, or the plan change when no more numbers can be bought.
    QWidget* addNumberBox();

    TKD::UiContext& m_ctx;
    uint64_t m_owner;
    std::shared_ptr<PhoneContainer::Fold> m_assignedFold;
    TKD::Zaz::ZazPhoneNumberManager::Listener m_listener;
    // What the last build showed: the numbers offered and whether a request was out. A change
    // report that leaves them as they were leaves the page (and a press on a badge) in place.
    std::optional<std::pair<TKD::Zaz::ZazPNMAssignGroups, bool>> m_shown;
    // The shown page: its two cards (none when it shows no such card), its scrolling content and
    // the veil over it while a request is out.
    QPointer<PhoneContainer> m_unassignedCard;
    QPointer<PhoneContainer> m_assignedCard;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_veil;
};

} // namespace Tallik::Numbers
