/*
 * Shows the preset kinds as cards and holds the choice being edited in m_selection until apply
 * hands it out. A tap reaches tapKind, which either changes m_selection and calls refresh, or
 * opens a second dialog whose callback makes a new selector. refresh compares the look each card
 * was built with to the look it should have now, and rebuilds the cards that differ. The callbacks
 * given to the second dialogs hold copies of the state and a reference to the context, not this
 * dialog, so the context must outlive them.
 */
#include "Tallik/CallFlow/IvrCallFlowSelector.h"
#include "Tallik/CallFlow/IvrCustomCallFlowSelector.h"

#include "TKD/TkdSubscriptionList.h"
#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/CallFlow/IVRForwardContactSelector.h"
#include "Tallik/CallFlow/IVRGroupMembersSortSelector.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "Tallik/CallFlow/FlowMeetingOwner.h"
#include "Tallik/Contacts/ContactPhoneNumbersItem.h"
#include "Tallik/Widgets/Avatars/ContactAvatar.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/CallFlow/CallFlow.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Controls/RoundLink.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Tallik::CallFlow {

namespace KitColors = Widgets::KitColors;
using TKL::Ivr::IvrPreset;

IvrCallFlowSelector::IvrCallFlowSelector(TKD::UiContext& ctx, IvrPreset starting, Handler handler,
                                         std::optional<int64_t> groupId, std::optional<IvrPreset> edited,
                                         Members members, std::optional<int64_t> personaId)
    : m_ctx(ctx),
      m_selection(std::move(starting), std::move(edited)),
      m_handler(std::move(handler)),
      m_groupId(groupId),
      m_members(std::move(members)),
      m_personaId(personaId)
{
    setObjectName("flow.presets.selector");
    if (auto list = FlowMeetingOwner::contacts(ctx)) {
        list->addListener(this);
        listensToContacts = true;
    }
    setFixedSize(600, 600);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(20, 10, 20, 20);
    m_layout->setSpacing(16);
    // Made before refresh runs, so that m_header and m_applyShown already agree with m_selection
    // and refresh leaves the header alone. When an edited preset makes the selection count as
    // changed, apply is there from the start.
    m_header = header();
    m_layout->addWidget(m_header);
    // The rows scroll in a column at most kRowsWidth wide, centred.
    auto* area = new QScrollArea;
    area->setObjectName("flow.presets.rows");
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    auto* holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto* centred = new QHBoxLayout(holder);
    centred->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget;
    // The side margins of 20 leave 560 of the dialog's 600 for the scroll area, so the 470 column
    // has 45 free on each side while no vertical scroll bar takes room.
    column->setFixedWidth(kRowsWidth);
    m_rows = new QVBoxLayout(column);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(16);
    centred->addWidget(column, 0, Qt::AlignHCenter);
    // The stretch goes in first and stays last: refresh inserts the cards ahead of it, so spare
    // height gathers below them.
    m_rows->addStretch(1);
    area->setWidget(holder);
    m_layout->addWidget(area, 1);
    refresh(false);
}

IvrCallFlowSelector::~IvrCallFlowSelector()
{
    // The list was given a plain pointer to this dialog, so it must drop it before the object
    // goes; a later contact change could otherwise reach a destroyed object.
    if (auto list = FlowMeetingOwner::contacts(m_ctx)) list->delListener(this);
}

QWidget* IvrCallFlowSelector::forwardDescription() const
{
    const IvrPreset& working = m_selection.working();
    if (working.id != "forward" || (!working.subscriptionId && !working.number)) return nullptr;
    // The id wins when both are set; the number is looked up only without one. The contact may
    // stay null, which the code below allows for.
    std::shared_ptr<TKD::Zaz::ZazContact> contact;
    if (working.subscriptionId) {
        contact = FlowMeetingOwner::contactFor(m_ctx, uint64_t(*working.subscriptionId));
    } else if (auto list = FlowMeetingOwner::contacts(m_ctx)) {
        contact = list->findForNumber(*working.number);
    }
    auto greyBox = [](QWidget* inner) {
        auto* box = new QWidget;
        box->setObjectName("flow.presets.forward.box");
        box->setAttribute(Qt::WA_StyledBackground);
        box->setStyleSheet("#flow\\.presets\\.forward\\.box { background:" +
                           KitColors::css(KitColors::lightGreyFill) + "; border-radius: 6px; }");
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(8, 3, 8, 3);
        l->addWidget(inner);
        return box;
    };
    QWidget* shown = nullptr;
    const TKD::Zaz::ZazContactInfo* info = nullptr;
    if (contact) info = contact->userInfo().userId != 0 ? &contact->userInfo() : &contact->abInfo();
    if (contact && contact->isTallik()) {
        shown = FlowUi::chip(m_ctx, Widgets::ContactAvatar::avatarInfo(*contact), contact->displayName());
    } else if (info && !info->phoneNumbers.empty()) {
        Contacts::ContactPhoneNumbersItem::Options o;
        o.countrySubtitle = true;
        o.showActionButtons = false;
        o.actionsEnabled = false;
        o.withHorizontalPadding = false;
        shown = greyBox(new Contacts::ContactPhoneNumbersItem(m_ctx, contact, info->phoneNumbers.front(), o));
    } else {
        // Reached when no contact was found, or when it is neither a service user nor has a phone
        // number. The number goes before the id here, the reverse of the lookup, so a preset with
        // both shows its number.
        const QString text = working.number           ? *working.number
                             : working.subscriptionId ? QString::number(*working.subscriptionId)
                                                      : QString("Unknown user");
        shown = greyBox(FlowUi::text(text, KitColors::darkText, 14));
    }
    auto* row = new QWidget;
    row->setObjectName("flow.presets.forward.target");
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(shown);
    h->addStretch(1);
    return row;
}

IvrCallFlowSelector* IvrCallFlowSelector::show(TKD::UiContext& ctx, IvrPreset starting, Handler handler,
                                               std::optional<int64_t> groupId, std::optional<IvrPreset> edited,
                                               Members members, std::optional<int64_t> personaId)
{
    auto* dialog = new IvrCallFlowSelector(ctx, std::move(starting), std::move(handler), groupId, std::move(edited),
                                           std::move(members), personaId);
    Widgets::OverlayLayer::showDialog(ctx, dialog);
    return dialog;
}

void IvrCallFlowSelector::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(rect(), 12, 12);
}

// Forward, custom and, for a group, one_by_one go on in another dialog and return without a
// refresh here. Other kinds are chosen on the spot, and so is one_by_one without a group, since
// the order dialog needs a group id.
void IvrCallFlowSelector::tapKind(const QString& kind)
{
    if (kind == "forward") {
        // The contact dialog replaces this one; either way a new selector carries the choice on.
        IvrPresetSelection selection = m_selection;
        // Done on the copy, so m_selection here keeps its state, and the new selector gets the
        // started forward even when no contact is picked.
        selection.forwardStarted();
        TKD::UiContext& ctx = m_ctx;
        IVRForwardContactSelector::show(
            ctx, [&ctx, selection, handler = m_handler, group = m_groupId, members = m_members,
                  persona = m_personaId](const std::optional<TKD::Zaz::ZazSelectedContact>& contact) {
                IvrPresetSelection chosen = selection;
                if (contact && contact->contact)
                    chosen.forwardChosen(contact->contact->isTallik(), contact->contact->userId(),
                                         contact->dialNumber());
                show(ctx, chosen.starting(), handler, group, chosen.working(), members, persona);
            });
        return;
    }
    if (kind == "custom") return chooseCustom();
    if (kind == "one_by_one" && m_groupId) return chooseMemberOrder();
    m_selection.choose(kind);
    refresh(false);
}

void IvrCallFlowSelector::chooseCustom()
{
    // The flow dialog replaces this one; going back, a new selector carries the choice on.
    IvrPresetSelection selection = m_selection;
    // The lambda takes this local reference rather than m_ctx, which would need a captured this
    // and leave it dangling once the dialog is gone.
    TKD::UiContext& ctx = m_ctx;
    std::optional<int64_t> selected;
    if (selection.starting().subscriptionId) selected = int64_t(*selection.starting().subscriptionId);
    IvrCustomCallFlowSelector::show(
        ctx, selected,
        [&ctx, selection, handler = m_handler, group = m_groupId, members = m_members,
         persona = m_personaId](std::optional<int64_t> flowId) {
            IvrPresetSelection chosen = selection;
            chosen.customChosen(flowId);
            show(ctx, chosen.starting(), handler, group, chosen.working(), members, persona);
        });
}

void IvrCallFlowSelector::chooseMemberOrder()
{
    // The order dialog replaces this one; going back, a new selector carries "one_by_one" on.
    TKL::Ivr::IvrPreset working = m_selection.working();
    // Set on a copy: the new selector gets one_by_one as its edited preset, while the starting
    // preset is passed on unchanged and stays the one to compare with.
    working.id = "one_by_one";
    TKD::UiContext& ctx = m_ctx;
    IVRGroupMembersSortSelector::show(
        ctx, *m_groupId, m_members,
        [&ctx, starting = m_selection.starting(), handler = m_handler, group = m_groupId, members = m_members,
         working, persona = m_personaId] { show(ctx, starting, handler, group, working, members, persona); },
        m_personaId);
}

void IvrCallFlowSelector::apply()
{
    if (!m_selection.changed()) return;
    // Preset and handler are copied before closing, so the call below does not depend on this
    // dialog's members. The handler runs with the dialog already closed.
    const IvrPreset chosen = m_selection.working();
    Handler handler = m_handler;
    Widgets::OverlayLayer::closeDialog(m_ctx, this);
    if (handler) handler(chosen);
}

void IvrCallFlowSelector::rebuild()
{
    refresh(true);
}

QWidget* IvrCallFlowSelector::header()
{
    QPointer<IvrCallFlowSelector> self(this);
    QWidget* close = Widgets::Button::roundClose(m_ctx, [self] {
        if (self) Widgets::OverlayLayer::closeDialog(self->m_ctx, self);
    });
    // Records which header is being built; refresh compares against it to see when the button must
    // come or go.
    m_applyShown = m_selection.changed();
    QWidget* right = nullptr;
    if (m_applyShown) {
        right = Widgets::Button::roundApply(m_ctx, [self] {
            if (self) self->apply();
        });
        right->setObjectName("flow.presets.apply");
    } else {
        right = Widgets::Button::roundPlaceholder();
    }
    return FlowUi::dialogHeader(close, "Incoming calls", right);
}

void IvrCallFlowSelector::refresh(bool contactsChanged)
{
    // A card that is replaced goes later: it may be the one whose click runs now.
    auto replace = [this](QWidget*& old, QWidget* fresh) {
        // The position is read before the old card leaves the layout, and the new card goes in at
        // that index. With cards at 0, 1 and 2, replacing the one at 1 leaves the card at 2 where
        // it was.
        const int at = old ? m_rows->indexOf(old) : -1;
        if (old) {
            m_rows->removeWidget(old);
            old->hide();
            old->deleteLater();
        }
        m_rows->insertWidget(at >= 0 ? at : m_rows->count() - 1, fresh);
        old = fresh;
    };
    if (m_selection.changed() != m_applyShown || !m_header) {
        QWidget* fresh = header();
        if (m_header) {
            // replaceWidget gives back the old layout item, which the caller owns. Deleting it
            // does not delete the header widget, which is hidden and then deleted separately.
            delete m_layout->replaceWidget(m_header, fresh);
            m_header->hide();
            m_header->deleteLater();
            fresh->show();
        }
        m_header = fresh;
    }
    QPointer<IvrCallFlowSelector> self(this);
    QWidget* previous = nullptr; // the card above, for a card that is new
    for (const auto& row : IvrPresetSelection::rows(m_groupId.has_value())) {
        CardLook look;
        look.preset.id = row.kind;
        if (row.kind == "custom") look.preset.subscriptionId = m_selection.working().subscriptionId;
        look.selected = m_selection.working().id == row.kind;
        QWidget* description = nullptr;
        if (row.kind == "forward") {
            // The target's card follows the working preset's target and, when it shows one, the
            // contacts.
            const IvrPreset& w = m_selection.working();
            look.preset.subscriptionId = w.id == "forward" ? w.subscriptionId : std::nullopt;
            look.preset.number = w.id == "forward" ? w.number : std::nullopt;
            look.described = w.id == "forward" && (w.subscriptionId || w.number);
        }
        // The first pass creates the entry with a null card, which the test below takes as not
        // built. Both names refer into the map, so the assignments at the end of the loop update
        // it.
        auto& [card, shown] = m_cards[row.kind];
        // When a tap moves the selection, the card losing it and the card gaining it differ at
        // least in the selected flag and are rebuilt. Contact data is not part of the look, hence
        // the extra test for a described card.
        if (card && shown == look && !(contactsChanged && look.described)) {
            previous = card;
            continue;
        }
        if (row.kind == "forward") description = forwardDescription();
        IvrPreset p;
        p.id = row.kind;
        if (row.kind == "custom") p.subscriptionId = look.preset.subscriptionId;
        const QString kind = row.kind;
        QWidget* made = CallFlow::build(
            m_ctx, p,
            [self, kind](const IvrPreset&) {
                if (self) self->tapKind(kind);
            },
            row.chevron, look.selected, description);
        made->setObjectName("flow.presets." + row.kind);
        if (card) {
            QWidget* slot = card;
            replace(slot, made);
        } else {
            // A first build has nothing to replace: the cards go in at 0, 1, 2 and so on, each
            // behind the one before and ahead of the stretch.
            m_rows->insertWidget(previous ? m_rows->indexOf(previous) + 1 : 0, made);
        }
        // With the dialog already on screen, a card added now is shown explicitly; before that it
        // appears together with its parent.
        if (isVisible()) made->show();
        card = made;
        shown = look;
        previous = made;
    }
}

} // namespace Tallik::CallFlow
