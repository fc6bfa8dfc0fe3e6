#pragma once
// Tallik::Numbers::PNMAssignNumberPage: "Assign number" for one owner (persona, group or flow): the
// unassigned active numbers ("ASSIGN"), "Add new number" (the purchase page, unassigned, or the
// subscription page when no more numbers may be bought), "or convert existing number", and the
// numbers assigned elsewhere under "Already assigned numbers" (collapsed at first; a tap on its
// header folds its rows open or shut over 450 ms, the chevron turning half a turn; "RE-ASSIGN"
// asks first); veiled while the manager has a request out. A completed save closes the page or
// its dialog; a failed one shows "Fail assign phone number".
#include "TKD/Zaz/ZazPhoneNumberManager.h"
#include "Tallik/Numbers/PNMDialog.h"

#include <QPointer>

#include <memory>

namespace Tallik::Widgets {
class KitAnimation;
}

namespace Tallik::Numbers {

class PNMAssignNumberPage : public PNMDialogPage {
public:
    static constexpr int kWaitSize = 50;
    static constexpr int kExpandMs = 450;
    // The "Add new number" box's corners, the action badge's height and its lift over a second line.
    static constexpr int kBoxRadius = 8;
    static constexpr int kBadgeHeight = 21;
    static constexpr int kBadgeLift = 16;
    static constexpr int kRowGap = 16; // under every row of a card, and under a card's header

    PNMAssignNumberPage(TKD::UiContext& ctx, uint64_t owner);
    ~PNMAssignNumberPage() override;
    static PNMDialog* showDialog(TKD::UiContext& ctx, uint64_t owner);

    QString title() const override { return "Assign number"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    void _assignNumber(const TKD::Zaz::ZazPNMNumber& number);
    // The "Already assigned numbers" card: collapsed, the chevron's turns, and how far open it is
    // (0 shut .. 1 open, on the fast-out, slow-in curve while it travels).
    bool assignedCollapsed() const { return m_assignedCollapsed; }
    double turns() const { return m_turns; }
    double assignedOpen() const;
    void toggleAssigned();

private:
    void applyExpand();
    QWidget* container(const std::vector<TKD::Zaz::ZazPNMNumber>& numbers, const QString& action, bool reassign);

    TKD::UiContext& m_ctx;
    uint64_t m_owner;
    bool m_assignedCollapsed = true;
    double m_turns = 0;
    std::unique_ptr<Widgets::KitAnimation> m_expand;
    QPointer<QWidget> m_assignedClip;
    QPointer<QWidget> m_assignedRows;
    QPointer<QWidget> m_chevron;
    TKD::Zaz::ZazPhoneNumberManager::Listener m_listener;
};

} // namespace Tallik::Numbers
