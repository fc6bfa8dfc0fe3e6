/*
 * Ties a card's lifetime to its place among the listeners of the current persona's contacts list;
 * without a list the card is still built, with its empty, margin-free column, and joins nothing.
 */
#include "Tallik/CallFlow/FlowContactsCard.h"

#include "TKD/Zaz/ZazContactsList.h"
#include "Tallik/CallFlow/FlowMeetingOwner.h"

namespace Tallik::CallFlow {

FlowContactsCard::FlowContactsCard(TKD::UiContext& ctx, const QString& name, QWidget* parent)
    : QWidget(parent), m_ctx(ctx)
{
    setObjectName(name);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    if (auto list = FlowMeetingOwner::contacts(ctx)) {
        list->addListener(this);
        listensToContacts = true;
    }
}

FlowContactsCard::~FlowContactsCard()
{
    if (auto list = FlowMeetingOwner::contacts(m_ctx)) list->delListener(this);
}

} // namespace Tallik::CallFlow
