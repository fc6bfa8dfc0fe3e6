/*
 * Lets the user pick one person, either from the contacts picker or through the fixed row above
 * it. Both ways end in m_chosen with a user id: the picker waits for onNext(), while the fixed row
 * calls chooseFixed() at once. The selection itself lives in m_selector, which the base page's
 * filter and picker work with.
 */
#include "Tallik/CallFlow/FlowMenuChooseTallikUser.h"

#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "TallikUtils/TextUtils.h"
#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/Chat/NewChatPageGuard.h"
#include "Tallik/Widgets/Controls/Link.h"

#include <QVBoxLayout>

namespace Tallik::CallFlow {

namespace {
// The picker's mode of users of the service only.
constexpr uint32_t kTallikUsers = 3;
} // namespace

FlowMenuChooseTallikUser::FlowMenuChooseTallikUser(TKD::UiContext& ctx, Chosen chosen,
                                                   std::optional<FixedUser> fixedUser)
    : FlowContactsPickerPage(ctx), m_chosen(std::move(chosen)), m_fixedUser(std::move(fixedUser))
{}

void FlowMenuChooseTallikUser::onNext()
{
    // This check has to come first: back() on an empty selection is undefined.
    if (!canGoNext()) return;
    const auto& picked = m_selector->selection().back();
    // The contact's own user id is preferred; an entry without a contact object falls back to the
    // id stored in the entry.
    m_chosen(picked.contact ? picked.contact->userId() : picked.userId);
}

// Ignores whatever is selected in the picker, and does nothing when the page was made without a
// fixed user.
void FlowMenuChooseTallikUser::chooseFixed()
{
    if (m_fixedUser) m_chosen(m_fixedUser->userId);
}

QWidget* FlowMenuChooseTallikUser::createWidget(Utils::ViewController&, QWidget* parent)
{
    // The filter is made before the picker and with the same type and mode as the options below;
    // change both places together, or the two would disagree on which contacts to list.
    makeFilter(TKD::Zaz::ZazContactsList::kFavoritesFirst, kTallikUsers);
    auto* body = new QWidget(parent);
    body->setObjectName("flow.user");
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_fixedUser) {
        TKD::TkdAvatarInfo avatar;
        avatar.url = m_fixedUser->avatarUrl;
        avatar.initials = TallikUtils::TextUtils::extractInitials(m_fixedUser->name);
        avatar.isTallik = true;
        QWidget* row = FlowUi::avatarRow(m_ctx, avatar, 40, m_fixedUser->name + " (this flow)");
        row->setObjectName("flow.user.fixed");
        row->layout()->setContentsMargins(40, 20, 40, 0);
        Widgets::Link::Options tap;
        tap.onTap = Chat::whileAlive(*this, [](FlowMenuChooseTallikUser& p) { p.chooseFixed(); });
        Widgets::Link::attach(row, std::move(tap));
        // In the same column as the picker, inset within it.
        column->addWidget(FlowUi::centred(row));
    }
    Contacts::ContactsPickerWidget::Options options;
    options.filterMode = kTallikUsers;
    options.filterType = TKD::Zaz::ZazContactsList::kFavoritesFirst;
    options.singleMode = true;
    options.resolveNumbers = true;
    options.withModeSelector = false;
    // The stretch of 1 gives the picker the height that the fixed row leaves over.
    column->addWidget(makePicker(std::move(options)), 1);
    return body;
}

} // namespace Tallik::CallFlow
