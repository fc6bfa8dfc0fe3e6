#pragma once
// Tallik::CallFlow::FlowMenuChooseTallikUser: the "Select someone" page: a single-choice picker
// of the service's users, optionally topped by one fixed entry (the flow's own user, "(this
// flow)") that is chosen with one tap. Next acts while a contact is picked and hands its user id
// to the callback; the caller pops the page. The picker's filter is made on the first draw and
// destroyed when the page leaves the stack.
#include "Tallik/CallFlow/FlowContactsPickerPage.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace Tallik::CallFlow {

struct FixedUser {
    uint64_t userId = 0;
    QString name;
    QString avatarUrl;
};

class FlowMenuChooseTallikUser : public FlowContactsPickerPage {
public:
    using Chosen = std::function<void(uint64_t userId)>;

    FlowMenuChooseTallikUser(TKD::UiContext& ctx, Chosen chosen, std::optional<FixedUser> fixedUser = std::nullopt);

    QString title() const override { return "Select someone"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;

    const std::optional<FixedUser>& fixedUser() const { return m_fixedUser; }
    void onNext() override;
    void chooseFixed();

private:
    Chosen m_chosen;
    std::optional<FixedUser> m_fixedUser;
};

} // namespace Tallik::CallFlow
