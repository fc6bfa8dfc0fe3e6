#pragma once
// Tallik::Numbers::PNMAssignNumberPage: "Assign number" for one owner (persona, group or flow): the
// unassigned active numbers ("ASSIGN"), "Add new number" (the purchase page, unassigned, or the
// subscription page when no more numbers may be bought), "or convert existing number", and the
// numbers assigned elsewhere under "Already assigned numbers" (collapsed at first; "RE-ASSIGN"
// asks first); veiled while the manager has a request out. A completed save closes the page or its dialog; a failed one shows "Fail assign
// phone number".
#include "TKD/Zaz/ZazPhoneNumberManager.h"
#include "Tallik/Numbers/PNMDialog.h"

namespace Tallik::Numbers {

class PNMAssignNumberPage : public PNMDialogPage {
public:
    static constexpr int kWaitSize = 50;

    PNMAssignNumberPage(TKD::UiContext& ctx, uint64_t owner);
    ~PNMAssignNumberPage() override;
    static PNMDialog* showDialog(TKD::UiContext& ctx, uint64_t owner);

    QString title() const override { return "Assign number"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    void _assignNumber(const TKD::Zaz::ZazPNMNumber& number);

private:
    QWidget* container(const std::vector<TKD::Zaz::ZazPNMNumber>& numbers, const QString& action, bool reassign);

    TKD::UiContext& m_ctx;
    uint64_t m_owner;
    bool m_assignedCollapsed = true;
    TKD::Zaz::ZazPhoneNumberManager::Listener m_listener;
};

} // namespace Tallik::Numbers
