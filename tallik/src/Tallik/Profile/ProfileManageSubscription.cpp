/*
 * Builds the management page shared by personas and flows, with isFlow() choosing the texts,
 * panels and menu items. The page works on its own copy of the subscription: the list listener
 * renews that copy, calls update() when something shown has changed, and pops the page when the
 * record is gone. m_drawn holds the copy that the widgets were made from, and refreshWidget
 * compares the two to replace outdated parts. Edits to the call flow don't show in that
 * comparison, so flowChanged marks them in m_flowStale. The listener is added on activation and
 * removed on deactivation or disposal.
 */
#include "Tallik/Profile/ProfileManageSubscription.h"

#include "Tallik/Profile/ProfileEntry.h"

#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "Tallik/Numbers/ManageNumbersPanel.h"
#include "Tallik/Numbers/ViewNumbersPanel.h"
#include "Tallik/CallFlow/FlowMenuManager.h"
#include "Tallik/CallFlow/FlowMenuUtils.h"
#include "Tallik/CallFlow/FlowMenuAdditionalOptions.h"
#include "Tallik/CallFlow/FlowPanel.h"
#include "Tallik/Privacy/ACLLoaderForPreviewPage.h"
#include "Tallik/Profile/ProfileEdit.h"
#include "Tallik/CallFlow/FlowVoicemail.h"
#include "Tallik/Privacy/AccessControlPage.h"
#include "Tallik/Privacy/PremiumTollPage.h"
#include "Tallik/Profile/ProfileVoicemail.h"
#include "Tallik/CallFlow/IvrPresetsPanel.h"
#include "Tallik/Utils/ProfileUtils.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Layout/Panel.h"
#include "Tallik/Utils/SubscriptionDisplay.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Layout/DropWidget.h"

#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Profile {

using TallikRest::Account::SubscriptionType;

ProfileManageSubscription::ProfileManageSubscription(TKD::UiContext& ctx, TKD::TkdSubscription subscription)
    : PageWithMenu(false), m_ctx(ctx), m_subscription(std::move(subscription))
{
    m_titleType = Utils::ViewPageTitleType::full;
}

QString ProfileManageSubscription::title() const
{
    return isFlow() ? "Manage flow" : "Manage persona";
}

void ProfileManageSubscription::onPageActivated()
{
    auto list = TKD::TkdSubscriptionList::current(m_ctx);
    if (!list) return;
    // Deactivation removes the listener, so this fresh lookup picks up changes made while the page
    // was not active.
    m_subscription = list->find(m_subscription.subscriptionId);
    if (m_listener) return;
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    // The listener keeps its own copy of the id, so its test doesn't depend on m_subscription,
    // which it replaces itself.
    const uint64_t id = m_subscription.subscriptionId;
    m_listener = list->createListener([this, weak, id](uint64_t changed) {
        if (changed != id || !weak.lock()) return;
        auto l = TKD::TkdSubscriptionList::current(m_ctx);
        // With no account list the dummy record stands in, so the test below needs no separate
        // case for a missing list.
        TKD::TkdSubscription fresh = l ? l->find(id) : TKD::TkdSubscription::dummy();
        if (fresh.subscriptionId != 0 && fresh.detailsLoaded) {
            // A record that shows as before leaves the page's widgets (presses, hovers, folds,
            // the numbers' rows) as they are.
            const bool redraw = !showsAsBefore(m_subscription, fresh);
            // Has to follow the comparison above, which needs the old copy. The copy is replaced
            // even without a redraw, because the edit entry and the menu actions read
            // m_subscription when they are tapped.
            m_subscription = fresh;
            if (redraw) update();
        } else {
            // Reached when the record is no longer found or its details aren't loaded: the page
            // has nothing left to manage.
            popPage();
        }
    });
}

// Decides whether a changed record needs a redraw. A newly shown field must be added here too, or
// a change to it alone would never call update() from the listener.
bool ProfileManageSubscription::showsAsBefore(const TKD::TkdSubscription& shown, const TKD::TkdSubscription& fresh)
{
    using Utils::SubscriptionDisplay;
    // Phone numbers count just for a record with a user id, whose numbers panel is built from the
    // record. Going from one number to two gives false with userId 7, but true with userId 0,
    // where the panel is given the subscription's id instead.
    return shown.subscriptionId == fresh.subscriptionId && shown.category == fresh.category &&
           shown.userId == fresh.userId && shown.fullName == fresh.fullName &&
           SubscriptionDisplay::avatarInfo(shown) == SubscriptionDisplay::avatarInfo(fresh) &&
           (fresh.userId == 0 || shown.phoneNumbers == fresh.phoneNumbers);
}

// Can be called twice in a row, as when a page is deactivated and then disposed of: the second
// call finds no listener. The reset also lets the next activation listen again.
void ProfileManageSubscription::unlisten()
{
    if (auto list = TKD::TkdSubscriptionList::current(m_ctx); list && m_listener) list->removeListener(m_listener);
    m_listener.reset();
}

void ProfileManageSubscription::onPageDeactivated()
{
    unlisten();
}

void ProfileManageSubscription::onPageDispose()
{
    unlisten();
    // Done on disposal and not on deactivation, since a deactivated page can become active again
    // and go on with the same flow.
    if (isFlow()) CallFlow::FlowMenuManager::shared(m_ctx).finalizeFlow(int64_t(m_subscription.subscriptionId));
    PageWithMenu::onPageDispose();
}

// Makes a new avatar without a parent at each call; the caller places it. The object name is how
// refreshWidget finds the avatar inside the entry.
QWidget* ProfileManageSubscription::entryAvatar()
{
    QWidget* avatar =
        Widgets::Avatar2::buildWidget(m_ctx, Utils::SubscriptionDisplay::avatarInfo(m_subscription), 40, 40, {});
    avatar->setObjectName("profile.manage.avatar");
    return avatar;
}

QWidget* ProfileManageSubscription::editEntry(QWidget* parent)
{
    // The subscription's avatar under the entry's title; flush at the top, 12 below.
    Widgets::NavSectionOptions o;
    o.icon = "user-fat.svg";
    o.name = "Edit profile";
    o.topMargin = 0;
    o.bottomMargin = kEditProfileBottom;
    o.child = entryAvatar();
    // The editor opens for the subscription as it is at the tap: the entry outlasts its renames.
    o.onClick = withController(
        [this](Utils::ViewController& c) { c.pushPage(std::make_shared<ProfileEdit>(m_ctx, m_subscription)); });
    QWidget* w = Widgets::Panel::navSection(m_ctx, o, parent);
    // This entry is built without ProfileEntry, so the name is written out in the same form, with
    // "_" for the blank.
    w->setObjectName("profile.entry.Edit_profile");
    return w;
}

QWidget* ProfileManageSubscription::numbersPanel(QWidget* parent)
{
    const QString inactive = isFlow() ? "This flow is inactive until you add at least one number to it."
                                      : "This persona is inactive until you add at least one number to it.";
    // A record with a user id is passed to its panel whole, so refreshWidget must make that panel
    // anew when the numbers change. The other panel is given the owner's id and is left in place
    // by refreshWidget.
    if (m_subscription.userId != 0) return new Numbers::ViewNumbersPanel(m_ctx, m_subscription, 0, inactive, parent);
    Numbers::ManageNumbersPanel::Options o;
    o.owner = m_subscription.subscriptionId;
    o.caption = "Manage numbers";
    o.lastNumberQuestion = isFlow() ? "Do you want to unassign the last number and make this flow inactive?"
                                    : "Do you want to unassign the last number and make this persona inactive?";
    o.inactiveNotice = inactive;
    return new Numbers::ManageNumbersPanel(m_ctx, o, parent);
}

// Bundles what the flow panel needs from the page. Both flowPanel and refreshWidget use it, so a
// built and a refreshed panel get the same callback and fold state.
CallFlow::FlowPanelNavigator ProfileManageSubscription::flowNavigator()
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    return {weak,
            [weak] {
                // The panel may report a change after the page has gone; the call then does
                // nothing. The cast holds because the weak pointer was taken from this very page.
                if (auto s = std::static_pointer_cast<ProfileManageSubscription>(weak.lock())) s->flowChanged();
            },
            m_foldedMenus};
}

QWidget* ProfileManageSubscription::flowPanel(QWidget* parent)
{
    return CallFlow::FlowPanel::build(m_ctx, int64_t(m_subscription.subscriptionId), flowNavigator(), parent);
}

void ProfileManageSubscription::flowChanged()
{
    // Set before update(), because a flow edit leaves the subscription record as it was and
    // refreshWidget would otherwise find nothing to do.
    m_flowStale = true;
    update();
}

// Replaces the outdated parts and keeps the rest. It returns false if a needed widget is gone or
// the category or user id differs, since these decide which panels the page has.
bool ProfileManageSubscription::refreshWidget()
{
    // Another kind or user is another page.
    if (!m_body || !m_entry || !m_numbers || m_drawn.category != m_subscription.category ||
        m_drawn.userId != m_subscription.userId || (isFlow() && !m_flowPanel))
        return false;
    QLayout* column = m_body->layout();
    // Puts a new widget in the old one's place. The slot is taken by reference so that the member
    // follows; otherwise the next refresh would work on the widget just taken out.
    auto renew = [&](QPointer<QWidget>& slot, QWidget* made) {
        QWidget* old = slot;
        Widgets::replaceInLayout(column, old, made);
        slot = made;
    };
    // The entry stays (a press or hover on it goes on); only its avatar is drawn anew.
    if (Utils::SubscriptionDisplay::avatarInfo(m_drawn) != Utils::SubscriptionDisplay::avatarInfo(m_subscription)) {
        // Swaps the avatar within the layout that holds it. If the avatar or that layout can't be
        // found, the whole entry is rebuilt instead.
        QWidget* avatar = m_entry->findChild<QWidget*>("profile.manage.avatar");
        QLayout* holder = avatar && avatar->parentWidget() ? avatar->parentWidget()->layout() : nullptr;
        if (holder)
            Widgets::replaceInLayout(holder, avatar, entryAvatar());
        else
            renew(m_entry, editEntry(m_body));
    }
    // The user ids of m_drawn and m_subscription are equal here, as the check at the top has made
    // sure, so the kind of panel stays and just its numbers can be out of date.
    if (m_subscription.userId != 0 && m_drawn.phoneNumbers != m_subscription.phoneNumbers)
        renew(m_numbers, numbersPanel(m_body));
    // The call-flow panel follows the store in place; one that showed no flow is made anew.
    if (m_flowStale && isFlow() &&
        !CallFlow::FlowPanel::refresh(m_ctx, m_flowPanel, int64_t(m_subscription.subscriptionId), flowNavigator()))
        renew(m_flowPanel, flowPanel(m_body));
    // Both marks are settled last: the comparisons above need the old m_drawn, and a set
    // m_flowStale is what sends the flow panel through its refresh.
    m_flowStale = false;
    m_drawn = m_subscription;
    return true;
}

// Builds the whole page and notes in the members what refreshWidget will later compare or replace.
// Flows get the flow panel, other subscriptions the presets panel, and the entries below differ
// just in the voicemail page they open.
QWidget* ProfileManageSubscription::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto* body = new QWidget;
    body->setObjectName("profile.manage");
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The voicemail, privacy and premium-rate entries end in a chevron.
    auto entry = [&](const QString& icon, const QString& name, const QString& text, std::function<void()> open) {
        column->addWidget(ProfileEntry::build(m_ctx, icon, name, text, std::move(open), body,
                                              Widgets::PanelTitleType::withChevronRight));
    };
    m_body = body;
    m_drawn = m_subscription;
    m_flowStale = false;
    m_entry = editEntry(body);
    column->addWidget(m_entry);
    m_numbers = numbersPanel(body);
    column->addWidget(m_numbers);
    // Cleared first, so that a page without a flow doesn't keep a pointer to a panel from an
    // earlier build.
    m_flowPanel = nullptr;
    if (isFlow()) {
        m_flowPanel = flowPanel(body);
        column->addWidget(m_flowPanel);
    } else {
        column->addSpacing(16);
        column->addWidget(CallFlow::IvrPresetsPanel::keep(m_presets, m_ctx, int64_t(m_subscription.subscriptionId),
                                                          std::nullopt, body));
    }
    if (isFlow()) {
        // The entry handlers below hold the context and the id by value or reference instead of
        // the page; the controller is passed in by withController.
        const int64_t flowId = int64_t(m_subscription.subscriptionId);
        TKD::UiContext& ctx = m_ctx;
        entry("voicemail.svg", "Voicemail", "Configure your voicemail",
              withController([&ctx, flowId](Utils::ViewController& c) {
                  // No page may come back for this flow, and then nothing is pushed.
                  if (auto page = CallFlow::FlowVoicemail::make(ctx, flowId)) c.pushPage(page);
              }));
    } else {
        // ProfileVoicemail takes the id as text, unlike the other pages opened here, which take it
        // as a signed 64-bit number.
        const QString id = QString::number(m_subscription.subscriptionId);
        TKD::UiContext& ctx = m_ctx;
        entry("voicemail.svg", "Voicemail", "Configure your voicemail",
              withController([&ctx, id](Utils::ViewController& c) { c.pushPage(std::make_shared<ProfileVoicemail>(ctx, id)); }));
    }
    const int64_t subscriptionId = int64_t(m_subscription.subscriptionId);
    TKD::UiContext& ctx = m_ctx;
    entry("sliders.svg", "Privacy and visibility", "Control how people can reach you",
          withController([&ctx, subscriptionId](Utils::ViewController& c) {
              c.pushPage(std::make_shared<Privacy::AccessControlPage>(ctx, subscriptionId));
          }));
    entry("dollar-sign.svg", "Premium rate (beta)", "Earn money by charging for incoming calls",
          withController([&ctx, subscriptionId](Utils::ViewController& c) {
              c.pushPage(std::make_shared<Privacy::PremiumTollPage>(ctx, subscriptionId));
          }));
    // The page keeps its scroll offset across redraws (ViewPage::scrollContent).
    return scrollContent(body, parent);
}

// These texts are also the keys by which buildMenu picks each action, and a text it doesn't know
// gets the delete action. A new or reworded item must therefore be changed in both places.
std::vector<QString> ProfileManageSubscription::menuTexts()
{
    std::vector<QString> texts{"Preview contact"};
    if (isFlow()) {
        texts.push_back("Additional options");
        texts.push_back("Add menu");
        texts.push_back("Make a test call");
    }
    // The main subscription gets no delete item.
    if (!m_subscription.isMain(m_ctx)) {
        const uint32_t c = m_subscription.category;
        // Category 2 gives "Delete Flow", 1 gives "Delete Persona" and any other value "Delete
        // subscription".
        texts.push_back(QString("Delete ") + (c == 2 ? "Flow" : c == 1 ? "Persona" : "subscription"));
    }
    return texts;
}

void ProfileManageSubscription::addMenu()
{
    auto& store = CallFlow::FlowMenuManager::shared(m_ctx);
    auto flow = store.flowForId(int64_t(m_subscription.subscriptionId));
    // A flow that the store doesn't hold can't take a menu, so the tap does nothing.
    if (!flow) return;
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    // The result is reported through a callback that may come after the page has gone, hence the
    // weak pointer; flowChanged then has the panel redrawn.
    store.addNewMenu(*flow, [weak] {
        if (auto s = std::static_pointer_cast<ProfileManageSubscription>(weak.lock())) s->flowChanged();
    });
}

void ProfileManageSubscription::testCall()
{
    auto* session = TKD::TkdUserSession::current(m_ctx);
    if (!session) return;
    // The number is derived from the flow's id, so a test call doesn't need a phone number
    // assigned to the flow.
    const QString number = CallFlow::FlowMenuUtils::getTestFlowPhoneNumber(int64_t(m_subscription.subscriptionId));
    TKD::TkdUserSession::OutCall more;
    more.name = m_subscription.fullName;
    session->startOutCall2(0, number, number, more);
}

QWidget* ProfileManageSubscription::buildMenu()
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    // Wraps an action so that it runs just while the page exists. The locked pointer is held until
    // the action returns, so the page can't be destroyed midway, even if the action changes the
    // page stack.
    auto act = [weak](std::function<void(ProfileManageSubscription&)> fn) {
        return [weak, fn] {
            if (auto s = std::static_pointer_cast<ProfileManageSubscription>(weak.lock())) fn(*s);
        };
    };
    std::vector<Widgets::CMItem> items;
    for (const QString& text : menuTexts()) {
        if (text == "Preview contact")
            items.emplace_back(text, act([](ProfileManageSubscription& p) {
                                   if (auto* c = p.controller())
                                       c->pushPage(std::make_shared<Privacy::ACLLoaderForPreviewPage>(
                                           p.m_ctx, int64_t(p.m_subscription.subscriptionId)));
                               }));
        else if (text == "Additional options")
            items.emplace_back(text, act([](ProfileManageSubscription& p) {
                                   // The controller is looked up at the tap, and a page outside a
                                   // stack has none.
                                   auto* c = p.controller();
                                   if (!c) return;
                                   if (auto page = CallFlow::FlowMenuAdditionalOptions::make(
                                           p.m_ctx, int64_t(p.m_subscription.subscriptionId)))
                                       c->pushPage(page);
                               }));
        else if (text == "Add menu")
            items.emplace_back(text, act([](ProfileManageSubscription& p) { p.addMenu(); }));
        else if (text == "Make a test call")
            items.emplace_back(text, act([](ProfileManageSubscription& p) { p.testCall(); }));
        else
            items.emplace_back(text, act([](ProfileManageSubscription& p) {
                                   // Nothing is popped here: once the list reports that the record
                                   // is gone, the listener from onPageActivated closes the page.
                                   Utils::ProfileUtils::deleteSubscription(p.m_ctx, p.m_subscription.subscriptionId,
                                                                           p.isFlow() ? SubscriptionType::flow
                                                                                      : SubscriptionType::persona);
                               }));
    }
    return new Widgets::ContextMenu(m_ctx, std::move(items));
}

} // namespace Tallik::Profile
