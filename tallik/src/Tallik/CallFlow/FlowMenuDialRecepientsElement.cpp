/*
 * Pairs each number of a dial option with a contact and draws the pairs as removable chips. The
 * constructor and removeNumber resolve the whole list through _fetchDialContactsInfo, which fills
 * m_recipients and then calls redraw. Meeting owners found later and contact changes alter single
 * entries and end in redraw too. redraw compares chipsNow with m_chips, the record of what is on
 * screen, to choose between touching up pictures and making new chips. Edits leave through
 * m_onChange as a whole extension.
 */
#include "Tallik/CallFlow/FlowMenuDialRecepientsElement.h"

#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "Tallik/CallFlow/FlowMeetingOwner.h"
#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/Widgets/Avatars/ContactAvatar.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Layout/DropWidget.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::CallFlow {

namespace KitColors = Widgets::KitColors;
using TKL::Ivr::IvrExtension;

FlowMenuDialRecepientsElement::FlowMenuDialRecepientsElement(TKD::UiContext& ctx, IvrExtension option,
                                                             FlowPanelNavigator navigator, OnChange onChange,
                                                             QWidget* parent)
    : FlowContactsCard(ctx, "flow.dial.element", parent),
      m_option(std::move(option)),
      m_navigator(std::move(navigator)),
      m_onChange(std::move(onChange))
{
    // Runs last, since it reads m_option and draws the first card; a dial option without numbers
    // still gets its heading row this way.
    _fetchDialContactsInfo();
}

// Replaces the contact in place when the number is already listed, so an entry keeps its position.
// Numbers A, B, A therefore give the entries A and B, with A holding the contact of its second
// occurrence.
void FlowMenuDialRecepientsElement::setContact(const QString& number, std::shared_ptr<TKD::Zaz::ZazContact> contact)
{
    for (auto& entry : m_recipients)
        if (entry.first == number) {
            entry.second = std::move(contact);
            return;
        }
    m_recipients.emplace_back(number, std::move(contact));
}

// Each number takes one of three routes: a subscription id of 1 or more names the contact
// directly, even if a meeting URL is set too; without either, the contact list is searched by
// number; with only a URL, the meeting's owner is looked up and may be reported later.
void FlowMenuDialRecepientsElement::_fetchDialContactsInfo()
{
    // setContact only adds or replaces, so without this a removed number would keep its entry.
    m_recipients.clear();
    auto list = FlowMeetingOwner::contacts(m_ctx);
    QPointer<FlowMenuDialRecepientsElement> self(this);
    for (const auto& n : m_option.phoneNumbers.numbers) {
        std::shared_ptr<TKD::Zaz::ZazContact> contact;
        if (n.subscriptionId >= 1) {
            contact = FlowMeetingOwner::contactFor(m_ctx, uint64_t(n.subscriptionId));
        } else if (n.meetingUrl.isEmpty()) {
            if (list) contact = list->findForNumber(n.number);
            if (contact) contact->loadShortInfo();
        } else {
            // The callback needs its own copy: n refers into m_option's list, which may have
            // changed by the time the owner is known.
            const QString number = n.number;
            contact = FlowMeetingOwner::lookUp(m_ctx, n.meetingUrl, self.get(), [self, number](uint64_t owner) {
                if (!self) return;
                self->setContact(number, FlowMeetingOwner::contactFor(self->m_ctx, owner));
                self->redraw();
            });
        }
        // A number without a contact is entered as well, with a null pointer, so it still gets a
        // chip.
        setContact(n.number, std::move(contact));
    }
    redraw();
}

// A contact with an empty display name yields the number as the name but keeps the contact's own
// picture. The widget stays null here; redraw fills it in once the chip exists.
std::vector<FlowMenuDialRecepientsElement::Chip> FlowMenuDialRecepientsElement::chipsNow() const
{
    std::vector<Chip> chips;
    for (const auto& [number, contact] : m_recipients) {
        const QString name = contact && !contact->displayName().isEmpty() ? contact->displayName() : number;
        chips.push_back(
            {number, name, contact ? Widgets::ContactAvatar::avatarInfo(*contact) : TKD::TkdAvatarInfo{}, nullptr});
    }
    return chips;
}

void FlowMenuDialRecepientsElement::redraw()
{
    QPointer<FlowMenuDialRecepientsElement> self(this);
    std::vector<Chip> now = chipsNow();
    // The same chips with the same names (their lines stay as laid out): the chips stay, so a hover
    // or a press on one goes on, and only a changed picture is drawn anew in its chip.
    bool same = m_card && now.size() == m_chips.size();
    // The size check above comes first, so m_chips[i] is in range. A chip whose widget has been
    // destroyed counts as different and forces new chips. Two empty lists count as the same once
    // the card exists, while on the first call the missing card makes the build go ahead.
    for (size_t i = 0; same && i < now.size(); ++i)
        same = now[i].number == m_chips[i].number && now[i].name == m_chips[i].name && m_chips[i].widget;
    if (same) {
        for (size_t i = 0; i < now.size(); ++i) {
            Chip& shown = m_chips[i];
            if (shown.avatar != now[i].avatar) FlowUi::setChipAvatar(m_ctx, shown.widget, now[i].avatar);
            // The record must follow the picture, or the next redraw would compare against one no
            // longer shown.
            shown.avatar = now[i].avatar;
        }
        return;
    }
    const QString heading = m_recipients.empty() ? QString("Click to set recipients") : QString("Recipients");
    if (!m_card) {
        FlowUi::clear(m_layout);
        m_box = FlowUi::vbox(5);
        auto* label = static_cast<QLabel*>(FlowUi::text(heading, KitColors::darkText, 16, true));
        m_heading = label;
        auto* first = FlowUi::chevronRow(m_ctx, label);
        first->setObjectName("flow.dial.choose");
        Widgets::Link::attach(first, {[self] {
                                  if (self) self->_chooseRecipients();
                              }});
        m_box->layout()->addWidget(first);
        m_card = FlowUi::card(m_box);
        m_layout->addWidget(m_card);
    } else if (m_heading) {
        // The card and its first row stay, with a press or the pointer on them.
        m_heading->setText(heading);
    }
    // Stays null when there are no recipients, which leaves the heading row alone in the box.
    QWidget* flow = nullptr;
    if (!now.empty()) {
        std::vector<QWidget*> chips;
        for (Chip& c : now) {
            // The cross identifies its recipient by a copied number and not by index, as positions
            // shift when other numbers go.
            const QString n = c.number;
            QWidget* chip = FlowUi::chip(m_ctx, c.avatar, c.name, [self, n] {
                if (self) self->removeNumber(n);
            });
            chip->setProperty("number", c.number);
            c.widget = chip;
            chips.push_back(chip);
        }
        flow = FlowUi::chipFlow(chips);
    }
    // The heading row holds position 0 of the box, so the chips belong at 1.
    Widgets::replaceInLayout(static_cast<QBoxLayout*>(m_box->layout()), m_chipFlow, flow, 1);
    // Moved only now, after the loop has stored each new widget in now; the next redraw relies on
    // those pointers.
    m_chips = std::move(now);
}

// Changes the element's own option, reports it, then resolves the remaining numbers from the
// start, which also repeats their meeting lookups.
void FlowMenuDialRecepientsElement::removeNumber(const QString& number)
{
    m_option.phoneNumbers.remove(number);
    if (m_onChange) m_onChange(m_option);
    _fetchDialContactsInfo();
}

// Works on a copy and replaces just the phone numbers, so the option's other settings survive a
// new choice.
IvrExtension FlowMenuDialRecepientsElement::withPicks(IvrExtension option, const std::vector<FlowDialPick>& picks)
{
    option.phoneNumbers = FlowMenuUtils::dialList(picks).phoneNumbers;
    return option;
}

// The page receives the present recipients with the contacts found so far. Its picks go through
// withPicks into the option, and the outcome goes to m_onChange.
void FlowMenuDialRecepientsElement::_chooseRecipients()
{
    m_navigator.pushView(std::make_shared<FlowMenuChooseDial>(
        m_ctx,
        m_navigator.popThen<const std::vector<FlowDialPick>&>(
            m_option, [](IvrExtension& o, const std::vector<FlowDialPick>& picks) { o = withPicks(o, picks); },
            m_onChange),
        m_recipients));
}

void FlowMenuDialRecepientsElement::onContactChanged(tkd_zaz_cnt* contact)
{
    bool changed = false;
    // Several numbers can belong to one contact, so the loop goes on after a match; the redraw
    // waits until all of them are reloaded.
    for (auto& entry : m_recipients)
        if (entry.second && entry.second->handle() == contact) {
            entry.second->loadShortInfo();
            changed = true;
        }
    if (changed) redraw();
}

} // namespace Tallik::CallFlow
