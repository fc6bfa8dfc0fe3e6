/*
 * Turns a message's shared contacts and phone contact files into one wrapping run of cards, with
 * the message text added where there is some. A tap on a shared contact looks the user up in the
 * selected persona's contacts and opens a group or contact page through callbacks kept per window.
 * Card pointers last for one build, but press states are kept by the item.
 */
#include "Tallik/Chat/Messages/SharedContactMessage.h"

#include "Tallik/Chat/Messages/AttachmentMessage.h"
#include "Tallik/Chat/Messages/MessageActions.h"
#include "Tallik/Chat/Messages/MessageContextWithChat.h"
#include "Tallik/Chat/Messages/SharedContactActions.h"
#include "Tallik/Chat/Messages/SharedContactWidget.h"
#include "Tallik/Widgets/Controls/PointerState.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazUsersList.h"

#include <algorithm>

namespace Tallik::Chat::Messages {

using Elements::Element;

namespace {
// Children in rows that wrap at the width, gap apart both ways.
class WrapElement : public Element {
public:
    explicit WrapElement(double gap) : m_gap(gap) {}
    QSizeF layout(double width) override
    {
        double x = 0, y = 0, rowHeight = 0, widest = 0;
        for (auto& c : m_children) {
            const QSizeF s = c->layout(width);
            // A child that does not fit starts a new row, except at x = 0, where even one wider
            // than the row stays. With width 200, gap 8 and children 90 wide, the second sits at
            // 98 and ends at 188; the third would start at 196 and wraps.
            if (x > 0 && x + s.width() > width) {
                y += rowHeight + m_gap;
                x = rowHeight = 0;
            }
            c->setPos({x, y});
            x += s.width() + m_gap;
            rowHeight = std::max(rowHeight, s.height());
            // x already includes the gap after the child, which must not count towards the width.
            widest = std::max(widest, x - m_gap);
        }
        setSize({widest, m_children.empty() ? 0 : y + rowHeight});
        return size();
    }
    void paint(QPainter& painter) const override { paintChildren(painter); }

private:
    double m_gap;
};
} // namespace

void SharedContactMessage::openServiceContact(uint64_t userId) const
{
    auto* client = TKD::Zaz::ZazClient::single(ui());
    auto persona = client ? client->selectedPersona() : nullptr;
    // Without a client, a persona, its contacts list or the contact itself, the tap does nothing.
    if (!persona || !persona->contactsList()) return;
    auto contact = persona->contactsList()->needForUser(userId);
    if (!contact) return;
    // A contact tied to a group opens the group's page and stops here; the contact page is for a
    // groupId of 0.
    if (const uint64_t group = contact->info().groupId; group != 0) {
        if (!persona->usersList()) return;
        if (auto& push = ui().single<SharedContactActions>().pushGroupPage)
            push(persona->usersList()->groupInfo(group));
        return;
    }
    if (isSearchContext() || !contact->isValidObj()) return;
    if (auto& show = ui().single<MessageActions>().showContactPage) show(contact);
}

std::unique_ptr<Element> SharedContactMessage::createContent()
{
    // These point at cards owned by the previous row, so they go before the early return can leave
    // them behind.
    m_cards.clear();
    const auto& info = message->contactsInfo;
    const bool shared = info && info->shared;
    const auto* files = message->metaAs<TKD::Zaz::ZazMsgAttachment>();
    const bool phone = message->isHavePSTNContacts() && files;
    if (!shared && !phone) return AttachmentMessage::removedText(*this, QStringLiteral("Removed"));

    auto cards = std::make_unique<WrapElement>(kCardGap);
    const auto addCard = [&](SharedContactWidget::Fields fields) {
        const size_t place = m_cards.size();
        // Press states are found by a card's position and the list never shrinks, so a card
        // rebuilt at the same place gets the same state. Phone cards go on counting after the
        // shared ones: after two shared contacts the first phone card has place 2.
        if (m_cardStates.size() <= place) m_cardStates.resize(place + 1);
        if (!m_cardStates[place]) m_cardStates[place] = std::make_shared<Widgets::PointerState>();
        fields.pointerState = m_cardStates[place];
        auto card = std::make_unique<SharedContactWidget>(ui(), std::move(fields));
        m_cards.push_back(card.get());
        cards->add(std::move(card));
    };
    if (shared)
        for (const auto& entry : info->contacts) {
            SharedContactWidget::Fields f;
            f.chat = context;
            f.name = entry.name;
            f.userId = entry.userId;
            f.onTap = [this, uid = entry.userId] { openServiceContact(uid); };
            addCard(std::move(f));
        }
    // Phone cards carry only the file's address and get no tap handler here.
    if (phone)
        for (const auto& item : files->items) {
            SharedContactWidget::Fields f;
            f.chat = context;
            f.fileUrl = item.publishUri;
            addCard(std::move(f));
        }
    // The cards stand alone only when the contacts record says no text was given; without such a
    // record the main text is added.
    if (info && !info->textProvided) return cards;
    return AttachmentMessage::withMainText(*this, std::move(cards));
}

} // namespace Tallik::Chat::Messages
