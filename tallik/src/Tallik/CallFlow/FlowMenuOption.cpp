/*
 * Shows and edits one option of a menu: its key, type, type-specific fields and label. m_option is
 * the working copy; elements and chooser pages report changes to it, after which the page
 * refreshes an automatic name, writes the option to FlowMenuManager's in-memory record through
 * hold and redraws as little as it can. The page sends the configuration only on save, on a key
 * swap or on a confirmed delete, and each of these then pops to the root and signals the change.
 * Callbacks that can outlast the page hold it weakly.
 */
#include "Tallik/CallFlow/FlowMenuOption.h"

#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazPersona.h"

#include "TKD/UiContext.h"
#include "TKL/Utils/FlowModelUtils.h"
#include "Tallik/CallFlow/FlowMenuChargeElement.h"
#include "Tallik/CallFlow/FlowMenuChooseDtmf.h"
#include "Tallik/CallFlow/FlowMenuGotoMenuElement.h"
#include "Tallik/CallFlow/FlowMenuDialRecepientsElement.h"
#include "Tallik/CallFlow/FlowMenuDirectionsElement.h"
#include "Tallik/CallFlow/FlowMenuGroupElement.h"
#include "Tallik/CallFlow/FlowMenuHoursElement.h"
#include "Tallik/CallFlow/FlowMenuMeetingElement.h"
#include "Tallik/CallFlow/FlowMenuVoicemailElement.h"
#include "Tallik/CallFlow/FlowMenuChooseOptionType.h"
#include "Tallik/CallFlow/FlowMenuManager.h"
#include "Tallik/CallFlow/FlowMenuMessageElement.h"
#include "Tallik/CallFlow/FlowMenuTypeOption.h"
#include "Tallik/CallFlow/FlowMenuUtils.h"
#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Controls/RoundLink.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::CallFlow {

namespace KitColors = Widgets::KitColors;
using TKL::Ivr::IvrExtension;
using TKL::Ivr::IvrWidget;
using TKL::Utils::FlowModelUtils;

// The clone in m_original is the baseline for changed. Only a custom name fills the label field;
// an automatic one leaves it empty and shows as its hint. m_inMenu starts true just in edit mode,
// so an option being added stays out of the store until a key is chosen or it is saved.
FlowMenuOption::FlowMenuOption(TKD::UiContext& ctx, OptionEntry option, IvrWidget flow, MenuEntry menu,
                               FlowMenuOptionMode mode, FlowPanelNavigator navigator)
    : ViewPage(false),
      m_ctx(ctx),
      m_names(FlowNames::forWindow(ctx)),
      m_key(option.first),
      m_openingKey(option.first),
      m_option(std::move(option.second)),
      m_original(m_option.clone()),
      m_flow(std::move(flow)),
      m_menu(std::move(menu)),
      m_mode(mode),
      m_navigator(std::move(navigator)),
      m_labelText(m_option.customName ? m_option.name : QString()),
      m_inMenu(mode == FlowMenuOptionMode::edit)
{
    // Names made of contact names follow the contacts while the page is open.
    TKD::Zaz::ZazClient* client = TKD::Zaz::ZazClient::single(ctx);
    // The client, persona or list may each be missing; the page then works without following
    // contacts.
    auto persona = client ? client->selectedPersona() : nullptr;
    if (auto list = persona ? persona->contactsList() : nullptr) {
        m_contacts = list;
        // The listener holds a plain this, so it must be removed before the page is destroyed;
        // stopFollowingContacts sees to that.
        m_contactsListener = list->createSimpleListener([this] { onContactsChanged(); });
    }
}

FlowMenuOption::~FlowMenuOption()
{
    stopFollowingContacts();
}

void FlowMenuOption::onPageRemoved()
{
    // Listening stops when the page is removed, without waiting for its last shared owner to let
    // go.
    stopFollowingContacts();
    ViewPage::onPageRemoved();
}

void FlowMenuOption::stopFollowingContacts()
{
    // The list is held weakly and may be gone already. Resetting the listener makes a second call
    // harmless, as happens when the destructor follows onPageRemoved.
    if (auto list = m_contacts.lock(); list && m_contactsListener) list->removeListener(m_contactsListener);
    m_contactsListener.reset();
}

void FlowMenuOption::onContactsChanged()
{
    const QString before = m_option.name;
    refreshName();
    const bool renamed = m_option.name != before;
    // An automatic name is part of the stored option, so a new one must reach the store's record
    // as well as the screen.
    if (renamed) hold();
    // Only what shows the contacts is drawn again, in place: the key field, the label field (with
    // its focus and cursor), the elements that follow the contacts themselves and a meeting card
    // that goes on showing a host (its chip takes the new name) stay.
    const QString host = meetingHost();
    // For an option that is not a meeting both strings are empty, so its fields are left alone.
    // When the card cannot be changed in place it is built anew, and typeFields records the shown
    // host itself.
    if (host != m_shownHost) {
        if (FlowMenuMeetingElement::showHost(m_ctx, m_typeFields,
                                             FlowMenuMeetingElement::_getMeetingContact(m_ctx, m_option)))
            m_shownHost = host;
        else
            replaceTypeFields();
    }
    if (renamed) showName();
}

void FlowMenuOption::showName()
{
    // Before the label field exists there is nothing to change in place, so the whole page is
    // asked to redraw.
    if (!m_labelField) return update();
    m_labelField->setHint(m_option.name, QColor::fromRgba(m_option.customName ? KitColors::darkText : KitColors::grey));
    updateTitle();
}

void FlowMenuOption::replaceTypeFields()
{
    QWidget* fields = m_typeFields;
    // Fields that are not in a layout cannot be swapped in place; the page is redrawn whole
    // instead.
    QLayout* column = fields && fields->parentWidget() ? fields->parentWidget()->layout() : nullptr;
    if (!column) return update();
    Widgets::replaceInLayout(column, fields, typeFields());
    m_typeFields = fields;
}

QString FlowMenuOption::meetingHost() const
{
    if (FlowMenuUtils::extType(m_option) != FlowMenuOptionType::MeetingSomeoneType) return {};
    auto host = FlowMenuMeetingElement::_getMeetingContact(m_ctx, m_option);
    // Name and picture address are joined so that a change in either one makes the strings differ.
    return host ? host->displayName() + '\n' + host->avatarUrl() : QString();
}

bool FlowMenuOption::changed() const
{
    // A key moved away and back counts as unchanged, since only the opening state is compared.
    return m_key != m_openingKey || !m_option.equalsTo(&m_original);
}

// Tells whether the option is complete enough for its type; a name is required of every type, and
// types not listed need nothing more. A charge with subscription id 5, donateOptimal set, a
// message and onSuccess passes even without chargeAmount, while the same charge without a message
// fails. Where onSuccess leads is not checked here.
bool FlowMenuOption::isValidExtension(const IvrExtension& o)
{
    if (o.name.isEmpty()) return false;
    const QString& t = o.type;
    if (t == "dial") return !o.phoneNumbers.numbers.empty();
    if (t == "directions") return o.directionsAndShedule.valid();
    if (t == "say") return !o.message.preferredText().isEmpty();
    if (t == "discover" || t == "conference") return o.subscriptionId > 0;
    if (t == "charge")
        return o.subscriptionId > 0 && (o.chargeAmount || o.donateOptimal) && !o.message.preferredText().isEmpty() &&
               bool(o.onSuccess);
    return true;
}

// Prefers the store's record, because m_flow was copied when the page opened and may lack menus
// added since; sending m_flow would drop them. The copy serves only when the store has none.
IvrWidget FlowMenuOption::currentFlow() const
{
    auto stored = FlowMenuManager::shared(m_ctx).flowForId(m_flow.widgetId);
    return stored ? *stored : m_flow;
}

void FlowMenuOption::refreshName()
{
    // A name typed by the user is never replaced by an automatic one.
    if (m_option.customName) return;
    m_option.name = FlowMenuUtils::autoExtensionName(m_option, m_flow, m_names);
}

// Writes the option to the page's menu and to the store's record, without sending. The record is
// fetched anew each time and only this option is put into it, so edits held elsewhere in the flow
// survive.
void FlowMenuOption::hold()
{
    if (!m_inMenu) return;
    m_menu.second.extensions.put(m_key, m_option);
    auto& store = FlowMenuManager::shared(m_ctx);
    auto flow = store.flowForId(m_flow.widgetId);
    TKL::Ivr::IvrConfig* menu = flow ? flow->config.ivrs.find(m_menu.first) : nullptr;
    // The menu may be missing from the record; the option then stays in the page's copy alone.
    if (!menu) return;
    menu->extensions.put(m_key, m_option);
    store.holdFlow(std::move(*flow));
}

// Without swapKey the option moves to a free key in memory and the page stays open. With it, two
// options trade places, which is saved at once and closes the page.
void FlowMenuOption::chooseKey(int key, std::optional<int> swapKey)
{
    auto& options = m_menu.second.extensions;
    if (!swapKey) {
        // The move is made in the in-memory menu at once; nothing is sent until a save.
        auto& store = FlowMenuManager::shared(m_ctx);
        auto flow = store.flowForId(m_flow.widgetId);
        if (TKL::Ivr::IvrConfig* menu = flow ? flow->config.ivrs.find(m_menu.first) : nullptr) {
            // Both the opening key and the present one are cleared so that repeated moves leave
            // nothing behind: an option opened on 3, moved to 5 and then to 7, must be gone from 3
            // and 5 before hold puts it on 7.
            menu->extensions.remove(m_openingKey);
            menu->extensions.remove(m_key);
            // Must be stored before hold below, which fetches its own copy of the record and would
            // otherwise still find the old entries in it.
            store.holdFlow(std::move(*flow));
        }
        options.remove(m_openingKey);
        options.remove(m_key);
        // Set only after the removals above, which need the old key.
        m_key = key;
        m_inMenu = true;
        hold();
        update();
        return;
    }
    const IvrExtension* other = options.find(key);
    // Copied before put overwrites the entry that other points to. With the page's option on 3,
    // key 5 and swapKey 3, this option goes to 5 and the one that was on 5 goes to 3.
    IvrExtension moved = other ? *other : IvrExtension();
    options.remove(m_openingKey);
    options.put(key, m_option);
    if (other) options.put(*swapKey, std::move(moved));
    FlowMenuManager::shared(m_ctx).saveMenu(currentFlow(), m_menu);
    m_navigator.popToRoot();
    m_navigator.changed();
}

void FlowMenuOption::chooseType(FlowMenuOptionType type)
{
    m_option = FlowMenuUtils::applyOptionTypeToExtension(m_option, m_flow.widgetId, type);
    // Cleared before refreshName, which leaves custom names alone, so the name is made afresh for
    // the new type.
    m_option.customName = false;
    refreshName();
    hold();
    update();
}

void FlowMenuOption::setTarget(const FlowMenuChooseGoToResult& r)
{
    // A menu made on the chooser is in the store; this page's copy takes it in.
    if (auto stored = FlowMenuManager::shared(m_ctx).flowForId(m_flow.widgetId))
        for (const auto& [key, menu] : stored->config.configs())
            if (!m_flow.config.ivrs.find(key)) m_flow.config.putConfig(key, menu);
    // Exactly one target is filled and the other emptied, so an earlier choice of the other kind
    // cannot linger. The new menus are taken in beforehand because refreshName makes the name from
    // m_flow.
    m_option.redirectFlowId = r.isFlow ? r.key : QString();
    m_option.redirectMenuKey = r.isFlow ? QString() : r.key;
    refreshName();
    hold();
    update();
}

void FlowMenuOption::setOption(IvrExtension option, bool rename)
{
    // An element hands back its copy of the option, made when it was drawn: a label typed since
    // then stays the page's.
    option.name = m_option.name;
    option.customName = m_option.customName;
    m_option = std::move(option);
    // The caller asks for this where the change can affect the automatic name, such as another
    // recipient or host; message and hours changes pass false.
    if (rename) refreshName();
    hold();
    // A change made on the shown page (a recipient's chip removed) draws the type's fields and the
    // name again in place: the key and type cards and the label field, with its focus, stay.
    if (m_typeFields && m_labelField && m_typeFields->isVisible()) {
        replaceTypeFields();
        showName();
        return;
    }
    // With the fields not on screen there is no focus to keep, so the whole page is redrawn.
    update();
}

void FlowMenuOption::setLabel(const QString& text)
{
    m_labelText = text;
    // An emptied field brings the automatic name back: typing "Sales" makes that the name, and
    // deleting it hands naming to autoExtensionName again.
    m_option.customName = !text.isEmpty();
    if (m_option.customName)
        m_option.name = text;
    else
        m_option.name = FlowMenuUtils::autoExtensionName(m_option, m_flow, m_names);
    hold();
    // A label set from elsewhere shows in the field (setText is no edit: it comes back nowhere).
    if (m_labelField && m_labelField->text() != text) m_labelField->setText(text);
    // Only the field's placeholder and the apply button follow the label: the elements above keep
    // their state (a playing preview, a look-up under way) and the field its focus.
    showName();
}

void FlowMenuOption::save()
{
    if (!canSave()) return;
    auto& options = m_menu.second.extensions;
    // Both old places are cleared before the put; in the other order, removing m_key would delete
    // the option just added. An option opened on 3 and now on 5 ends up on 5 alone.
    options.remove(m_openingKey);
    options.remove(m_key);
    options.put(m_key, m_option);
    FlowMenuManager::shared(m_ctx).saveMenu(currentFlow(), m_menu);
    m_navigator.popToRoot();
    m_navigator.changed();
}

void FlowMenuOption::deleteOption()
{
    // Copied because the page may be gone when the dialog is confirmed; the callback then touches
    // only its own navigator.
    FlowPanelNavigator navigator = m_navigator;
    FlowMenuManager::shared(m_ctx).deleteExtension(
        {m_key, m_option}, currentFlow(), m_menu,
        [navigator] {
            navigator.popToRoot();
            navigator.changed();
        },
        m_openingKey);
}

QWidget* FlowMenuOption::rightButton(QWidget* parent)
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    // An option that cannot be saved gives the button an empty handler. The choice is made when
    // the button is built, which is why showName updates the title after each label change.
    auto* button = Widgets::Button::roundApply(m_ctx, canSave() ? std::function<void()>([weak] {
                                                   if (auto s = std::static_pointer_cast<FlowMenuOption>(weak.lock()))
                                                       s->save();
                                               })
                                                                : std::function<void()>());
    button->setParent(parent);
    button->setObjectName("flow.apply");
    return button;
}

QWidget* FlowMenuOption::keyField()
{
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(12);
    h->addWidget(FlowUi::badge(m_ctx, FlowModelUtils::shownLetter(m_key), 40, KitColors::accent));
    // Keys 12 and 13 run without a key press, so they get their own sentences before the general
    // one.
    const QString text = m_key == 12   ? QString("Runs before the menu")
                         : m_key == 13 ? QString("Runs on no input")
                                       : "Runs when user pressed \"" + FlowModelUtils::shownLetter(m_key) + "\"";
    auto* label = FlowUi::text(text, KitColors::darkText);
    label->setObjectName("flow.option.keyText");
    h->addWidget(label, 1);
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    QWidget* card = FlowUi::card(FlowUi::chevronRow(m_ctx, row), [this, weak] {
        // this is used only once the weak pointer shows that the page still exists.
        if (!weak.lock()) return;
        m_navigator.pushView(std::make_shared<FlowMenuChooseDtmf>(
            m_ctx,
            [weak](int key, std::optional<int> swap) {
                auto s = std::static_pointer_cast<FlowMenuOption>(weak.lock());
                if (!s) return;
                // The chooser goes first, since chooseKey may itself pop to the root.
                s->m_navigator.popView();
                s->chooseKey(key, swap);
            },
            m_menu.second, m_mode == FlowMenuOptionMode::edit, m_key));
    });
    card->setObjectName("flow.option.key");
    return card;
}

// Builds the widget for the option's present type. Each callback locks the page again and does
// nothing when it is gone. Elements that return a whole option return the copy they were drawn
// with, while the message and redirect callbacks start from the page's m_option and replace one
// part of it.
QWidget* FlowMenuOption::typeFields()
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto self = [weak] { return std::static_pointer_cast<FlowMenuOption>(weak.lock()); };
    const FlowMenuOptionType type = FlowMenuUtils::extType(m_option);
    // Recorded at every build, so onContactsChanged compares against what is really on screen.
    m_shownHost = meetingHost();
    switch (type) {
    case FlowMenuOptionType::GoToMenuType:
        return FlowMenuGotoMenuElement::build(m_ctx, m_option, m_flow, "Menu", m_navigator,
                                              [self](const FlowMenuChooseGoToResult& r) {
                                                  if (auto s = self()) s->setTarget(r);
                                              });
    case FlowMenuOptionType::PlayMessageType:
        return FlowMenuMessageElement::build(
            m_ctx, m_flow, m_option.message, m_option.redirectAfterMessage, m_menu.first, m_navigator,
            [self](const TKL::Ivr::IvrPrompt& p) {
                if (auto s = self()) {
                    // Taken from the page at this moment rather than from the time of drawing, so
                    // only the message differs from the current option.
                    IvrExtension o = s->m_option;
                    o.message = p;
                    s->setOption(std::move(o), false);
                }
            },
            [self](const std::optional<TKL::Ivr::IvrOnCompleteAction>& next) {
                if (auto s = self()) {
                    IvrExtension o = s->m_option;
                    o.redirectAfterMessage = next;
                    s->setOption(std::move(o), false);
                }
            });
    case FlowMenuOptionType::DirectionsHoursType: {
        auto* box = FlowUi::vbox(30);
        box->layout()->addWidget(FlowMenuDirectionsElement::build(m_ctx, m_option, m_navigator,
                                                                  [self](const IvrExtension& o) {
                                                                      if (auto s = self()) s->setOption(o, false);
                                                                  }));
        // Both cards edit the same directions data, and setOption draws them again together, so
        // neither goes on holding the other's old values.
        box->layout()->addWidget(FlowMenuHoursElement::build(m_ctx, m_option, m_navigator,
                                                             [self](const IvrExtension& o) {
                                                                 if (auto s = self()) s->setOption(o, false);
                                                             }));
        return box;
    }
    case FlowMenuOptionType::ChargeType: {
        auto* box = FlowUi::vbox(30);
        box->layout()->addWidget(FlowMenuChargeElement::build(m_ctx, m_option, m_navigator,
                                                              [self](const IvrExtension& o) {
                                                                  if (auto s = self()) s->setOption(o, true);
                                                              }));
        // The target after payment is an extension of its own inside the option, so the same menu
        // element can edit it.
        if (m_option.onSuccess)
            box->layout()->addWidget(FlowMenuGotoMenuElement::build(m_ctx, *m_option.onSuccess, m_flow,
                                                                    "Redirect after payment succeed", m_navigator,
                                                                    [self](const FlowMenuChooseGoToResult& r) {
                                                                        auto s = self();
                                                                        // Checked again because the option may have lost its
                                                                        // onSuccess since the card was drawn.
                                                                        if (!s || !s->m_option.onSuccess) return;
                                                                        IvrExtension o = s->m_option;
                                                                        // As in setTarget, one target is set and the other
                                                                        // emptied.
                                                                        o.onSuccess->redirectFlowId =
                                                                            r.isFlow ? r.key : QString();
                                                                        o.onSuccess->redirectMenuKey =
                                                                            r.isFlow ? QString() : r.key;
                                                                        s->setOption(std::move(o), true);
                                                                    }));
        return box;
    }
    case FlowMenuOptionType::DialSomeoneType:
        return new FlowMenuDialRecepientsElement(m_ctx, m_option, m_navigator, [self](const IvrExtension& o) {
            if (auto s = self()) s->setOption(o, true);
        });
    case FlowMenuOptionType::CompanySearchType:
        return FlowMenuGroupElement::build(
            m_ctx, m_option, m_navigator,
            [self](const IvrExtension& o) {
                if (auto s = self()) s->setOption(o, false);
            },
            FlowMenuGroupElement::_getGroupInfo(m_ctx, m_option));
    case FlowMenuOptionType::MeetingSomeoneType:
        return FlowMenuMeetingElement::build(
            m_ctx, m_option, m_navigator,
            [self](const IvrExtension& o) {
                if (auto s = self()) s->setOption(o, true);
            },
            FlowMenuMeetingElement::_getMeetingContact(m_ctx, m_option));
    case FlowMenuOptionType::RecordVoiceType:
        return new FlowMenuVoicemailElement(m_ctx, m_flow, m_option, m_navigator, [self](const IvrExtension& o) {
            if (auto s = self()) s->setOption(o, true);
        });
    }
    // A type with no case above gets an empty box, so the page always has a widget to put in the
    // column and to replace later.
    return FlowUi::vbox();
}

QWidget* FlowMenuOption::labelField()
{
    auto* box = FlowUi::vbox(8);
    box->layout()->addWidget(FlowUi::text("Label (optional):", KitColors::darkText, 14, true));
    auto* field = new Widgets::KitLineEdit;
    field->setObjectName("flow.option.label");
    field->setFont(Widgets::KitFont::regular(16));
    // Shows the typed label only; an automatic name appears as the hint below, so it is never
    // mistaken for user input.
    field->setText(m_labelText);
    field->setHint(m_option.name, QColor::fromRgba(m_option.customName ? KitColors::darkText : KitColors::grey));
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    // textEdited fires for typing but not for setText, so setLabel can write to the field without
    // being called again. With the field as context, the connection ends with the field.
    QObject::connect(field, &QLineEdit::textEdited, field, [weak](const QString& text) {
        if (auto s = std::static_pointer_cast<FlowMenuOption>(weak.lock())) s->setLabel(text);
    });
    m_labelField = field;
    box->layout()->addWidget(field);
    return box;
}

// Builds the page from the current members, so a full redraw shows whatever m_option holds by
// then. It also sets m_typeFields and, through labelField, m_labelField, which later in-place
// changes depend on.
QWidget* FlowMenuOption::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto* body = FlowUi::vbox(30);
    body->setObjectName("flow.option");
    auto* layout = body->layout();
    layout->addWidget(keyField());
    QWidget* typeCard = FlowMenuTypeOption::create(
        m_ctx,
        [this, weak](FlowMenuOptionType) {
            // The type handed in by the card is ignored; the chooser pushed here supplies the new
            // one.
            if (!weak.lock()) return;
            m_navigator.pushView(std::make_shared<FlowMenuChooseOptionType>(m_ctx, [weak](FlowMenuOptionType t) {
                auto s = std::static_pointer_cast<FlowMenuOption>(weak.lock());
                if (!s) return;
                // The chooser is popped before chooseType redraws this page.
                s->m_navigator.popView();
                s->chooseType(t);
            }));
        },
        FlowMenuUtils::extType(m_option), true);
    typeCard->setObjectName("flow.option.type");
    layout->addWidget(typeCard);
    m_typeFields = typeFields();
    layout->addWidget(m_typeFields);
    layout->addWidget(labelField());
    QWidget* remove = Widgets::Link::span(
        [weak] {
            if (auto s = std::static_pointer_cast<FlowMenuOption>(weak.lock())) s->deleteOption();
        },
        Widgets::KitFont::regular(16), QColor::fromRgba(KitColors::grey), "Delete option");
    remove->setObjectName("flow.option.delete");
    // The delete button stands below the scrolled fields.
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(8);
    // The stretch of 1 gives the scrolled fields all spare height, so the delete button keeps its
    // place at the bottom.
    column->addWidget(scrollContent(body, page), 1);
    column->addWidget(remove, 0, Qt::AlignHCenter);
    return page;
}

} // namespace Tallik::CallFlow
