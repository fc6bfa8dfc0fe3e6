/*
 * Keeps a pending choice beside the given one and hands it on only when applied. The subclass
 * constructors supply titles, options and starting values; createWidget draws them and remembers
 * the marks. A tap goes through choose to refresh, which redraws the marks, the extra part and the
 * header without rebuilding the body. The two pages with a second value override changed, apply,
 * addExtra and refreshExtra, so the shared drawing and apply button also serve them. Pages must be
 * owned by a shared_ptr, because their callbacks hold them weakly.
 */
#include "Tallik/Privacy/PolicyPage.h"

#include "Tallik/Privacy/AccessControlPage.h"
#include "Tallik/Privacy/RadioOption.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Widgets/Layout/PrivacyUi.h"
#include "Tallik/Utils/ViewController.h"

#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Controls/RadioBox.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Controls/TallikSwitch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::Privacy {

namespace KitColors = Widgets::KitColors;

namespace {

// These texts are shared by several pages below, so a change of wording shows on each page that
// uses them.
const char* kContacts = "Only people from your address book or people from the groups you participate in";
const char* kCommunity = "Your Contacts and whom you approved to have you in their address book";
const char* kEverybody =
    "All users, even if they do not have a Tallik profile. You can set restrictions for unknown Tallik users";


} // namespace

// The given value is copied before the same argument is moved into the choice. This relies on
// m_given being declared before m_choice, since members are initialized in declaration order. A
// value that matches no option leaves all marks off, and the page still counts as unchanged.
PolicyPage::PolicyPage(TKD::UiContext& ctx, QString title, std::vector<Option> options, QString value, Handler handler,
                       QString note)
    : ViewPage(false),
      m_ctx(ctx),
      m_title(std::move(title)),
      m_options(std::move(options)),
      m_given(value),
      m_choice(std::move(value)),
      m_handler(std::move(handler)),
      m_note(std::move(note))
{}

// The option values, not the titles, are compared with the choice and passed to the handler, so a
// title can change freely while a value cannot.
GeneralPolicyPage::GeneralPolicyPage(TKD::UiContext& ctx, const QString& title, const QString& value, Handler handler)
    : PolicyPage(ctx, title,
                 std::vector<Option>{{"Nobody", "deny", "This feature is not available to anyone"},
                                     {"Contacts", "contacts", kContacts},
                                     {"Community", "followers", kCommunity},
                                     {"Everybody", "allow", kEverybody}},
                 value, std::move(handler))
{}

// The description is made a QString first because two character pointers cannot be added.
PhotoBioSocialPage::PhotoBioSocialPage(TKD::UiContext& ctx, const QString& value, Handler handler)
    : PolicyPage(ctx, "Photo, bio and social",
                 std::vector<Option>{{"Contacts", "contacts", kContacts},
                                     {"Community", "followers", kCommunity},
                                     {"Everybody", "allow", QString(kEverybody) + ":"}},
                 value, std::move(handler))
{}

GroupMessagingPolicyPage::GroupMessagingPolicyPage(TKD::UiContext& ctx, const QString& value, Handler handler)
    : PolicyPage(ctx, "Group chat",
                 std::vector<Option>{{"Contacts", "contacts", kContacts},
                                     {"Community", "followers", kCommunity},
                                     {"Everybody", "allow", kEverybody}},
                 value, std::move(handler))
{}

// The last argument is the note, which createWidget puts above the options.
RestrictionsPage::RestrictionsPage(TKD::UiContext& ctx, const QString& value, Handler handler)
    : PolicyPage(ctx, "Restrictions",
                 std::vector<Option>{{"No restrictions", "allow", std::nullopt},
                                     {"Only Tallik users", "registered", std::nullopt},
                                     {"Only verified Tallik users", "verified", std::nullopt},
                                     {"Only verified Tallik users over 18 yo", "verified_adult", std::nullopt}},
                 value, std::move(handler),
                 "Does not affect users in your address book, even if they do not have a Tallik profile.")
{}

SpamLikelyPage::SpamLikelyPage(TKD::UiContext& ctx, const QString& value, Handler handler)
    : PolicyPage(
          ctx, "Spam likely",
          std::vector<Option>{
              {"Block", "deny", "All suspected spam calls and messages will be blocked and you will not be notified"},
              {"Silent", "silent", "Call and messages will be accepted but you will not be explicitly notified"},
              {"Captcha", "captcha",
               "Incoming calls and messages may be asked to complete voice captcha to ensure the caller is a human"},
              {"Accept", "allow", "Calls and messages will be accepted as normal"}},
          value, std::move(handler))
{}

// The values "manual" and "auto" are also the ones GroupPreviewPage::limits tests to show the join
// button, so they must stay the same in both places.
GroupJoinPolicyPage::GroupJoinPolicyPage(TKD::UiContext& ctx, const QString& value, Handler handler)
    : PolicyPage(ctx, "Join policy",
                 std::vector<Option>{
                     {"Private", "deny",
                      "People will not be able to find this group. You still be able manually invite members."},
                     {"Manual", "manual",
                      "People will be able to find this group and request to join. You have to manually review their "
                      "requests."},
                     {"Auto", "auto", "People will be able to join this group without you approving their requests."}},
                 value, std::move(handler))
{}

// Changes only the pending choice; the handler hears of it in apply. Going from "contacts" to
// "allow" makes changed() true, and choosing "contacts" again makes it false.
void PolicyPage::choose(const QString& value)
{
    m_choice = value;
    refresh();
}

void PolicyPage::refresh()
{
    // Marks and options pair up by index. Before the first createWidget there are no marks, and a
    // mark whose widget was destroyed reads as null, so both cases pass without drawing.
    for (size_t i = 0; i < m_marks.size() && i < m_options.size(); ++i)
        if (m_marks[i]) m_marks[i]->setChecked(m_options[i].value == m_choice);
    // A virtual call, so a subclass brings its own extra control up to date before the header is.
    refreshExtra();
    updateTitle();
}

// Does nothing while the choice equals the given value, so the handler never gets an unchanged
// value. The local shared pointer keeps the page alive to the end of the function, even if popping
// it drops the last other reference.
void PolicyPage::apply()
{
    if (!changed()) return;
    // The opener takes the choice while this page still stands on its stack; then it closes.
    auto keep = shared_from_this();
    if (m_handler) m_handler(m_choice);
    popPage();
}

QWidget* PolicyPage::rightButton(QWidget* parent)
{
    // No button while nothing differs. refresh() calls updateTitle() after each choice so that the
    // header can follow.
    if (!changed()) return nullptr;
    // A weak reference, so the button neither keeps the page alive nor calls into one that is
    // gone. The call to apply is virtual and reaches a subclass's two-value version.
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto* button = Widgets::Button::roundApply(m_ctx, [weak] {
        if (auto s = std::static_pointer_cast<PolicyPage>(weak.lock())) s->apply();
    });
    button->setParent(parent);
    button->setObjectName("privacy.policy.apply");
    return button;
}

QWidget* PolicyPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto* body = new QWidget;
    body->setObjectName("privacy.policy");
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    if (!m_note.isEmpty()) {
        column->addWidget(Widgets::PrivacyUi::text(m_note, KitColors::grey));
        column->addSpacing(10);
    }
    // A second createWidget starts the list anew; leftover marks would shift the pairing of marks
    // and options that refresh() relies on.
    m_marks.clear();
    for (const Option& o : m_options) {
        // Copied for the callback, which then does not depend on the option list.
        const QString value = o.value;
        QWidget* option = RadioOption::build(
            o.title, o.value == m_choice,
            [weak, value] {
                if (auto s = std::static_pointer_cast<PolicyPage>(weak.lock())) s->choose(value);
            },
            o.description);
        option->setObjectName("privacy.option." + o.value);
        m_marks.emplace_back(Widgets::childOf<Widgets::RadioBox>(option));
        column->addWidget(option);
    }
    // Added after the options and before the stretch, so the extra part sits right below them and
    // the free space falls to the bottom.
    addExtra(column);
    column->addStretch(1);
    return scrollContent(body, parent);
}

namespace {

QWidget* heading(const QString& text)
{
    return Widgets::KitLabel::make(text, Widgets::KitFont::semibold(16), QColor::fromRgba(KitColors::grey));
}

// The "Additional" part under the options: the heading and what follows it, 16 apart.
QVBoxLayout* additional(QVBoxLayout* column)
{
    auto* part = new QWidget;
    auto* v = new QVBoxLayout(part);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(16);
    v->addWidget(heading("Additional"));
    column->addWidget(part);
    return v;
}

} // namespace

// The base gets no handler, because this page's own apply passes both values to m_handler2. The
// message value uses the base's choice, and the group value is kept here in the same given and
// pending pair.
MessagingPolicyPage::MessagingPolicyPage(TKD::UiContext& ctx, const QString& message, const QString& group,
                                         Handler2 handler)
    : PolicyPage(ctx, "Messaging",
                 {{"Nobody", "deny", "This feature is not available to anyone"},
                  {"Contacts", "contacts", kContacts},
                  {"Community", "followers", kCommunity},
                  {"Everybody", "allow", kEverybody}},
                 message, nullptr),
      m_givenGroup(group),
      m_group(group),
      m_handler2(std::move(handler))
{}

// Called when the opened group-chat page is applied. The value stays pending here until this page
// is applied too, so going back from this page drops it.
void MessagingPolicyPage::setGroup(const QString& value)
{
    m_group = value;
    refresh();
}

void MessagingPolicyPage::refreshExtra()
{
    if (m_groupValue) m_groupValue->setText(AccessControlPage::generalPolicyTitle(m_group));
}

// Both values are passed even if only one changed: with "contacts" and "allow" given and the group
// set to "followers", the handler gets "contacts" and "followers".
void MessagingPolicyPage::apply()
{
    if (!changed()) return;
    auto keep = shared_from_this();
    if (m_handler2) m_handler2(choice(), m_group);
    popPage();
}

void MessagingPolicyPage::addExtra(QVBoxLayout* column)
{
    QVBoxLayout* part = additional(column);
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    // Capturing this reference by reference binds the callback to the context itself, not to the
    // local name, so it stays valid after addExtra returns as long as the context lives.
    TKD::UiContext& ctx = m_ctx;
    QWidget* row = AccessControlPage::aclCategory(
        ctx,
        [weak, &ctx] {
            auto s = std::static_pointer_cast<MessagingPolicyPage>(weak.lock());
            // Without a live page or a controller there is nowhere to push the next page, so the
            // tap is ignored.
            if (!s || !s->controller()) return;
            s->controller()->pushPage(
                std::make_shared<GroupMessagingPolicyPage>(ctx, s->m_group, [weak](const QString& v) {
                    // This page is looked up again when the choice arrives, since it may have gone
                    // after the tap.
                    if (auto p = std::static_pointer_cast<MessagingPolicyPage>(weak.lock())) p->setGroup(v);
                }));
        },
        "Group chat", AccessControlPage::generalPolicyTitle(m_group));
    row->setObjectName("privacy.row.Group_chat");
    // Found by object name, so the name must match the one aclCategory gives its value label. If
    // none is found the pointer is null and refreshExtra leaves the text alone.
    m_groupValue = row->findChild<QLabel*>("privacy.row.value");
    part->addWidget(row);
    part->addWidget(Widgets::PrivacyUi::text("Choose who can invite you to the group chats", KitColors::grey));
}

// As on the messaging page, the base handler is null and apply passes on both values. The join
// policy starts as given and is rewritten only by the switch.
FindByNamePage::FindByNamePage(TKD::UiContext& ctx, const QString& findByName, const QString& joinPolicy,
                               Handler2 handler)
    : PolicyPage(ctx, "Find by name",
                 {{"Contacts  and Community", "deny",
                   "People from your address book, groups you are in and individuals whom you approved"},
                  {"Everybody", "allow", QString(kEverybody) + ":"}},
                 findByName, nullptr),
      m_givenJoin(joinPolicy),
      m_join(joinPolicy),
      m_handler2(std::move(handler))
{}

// The switch knows two states, so it writes only "auto" or "manual".
void FindByNamePage::setAutoApprove(bool on)
{
    m_join = on ? "auto" : "manual";
    refresh();
}

void FindByNamePage::refreshExtra()
{
    // The switch slides to the new value.
    if (m_switch) m_switch->setValue(m_join == "auto");
}

// The find-by-name value comes first and the join policy second. Flipping just the switch is
// enough to make changed() true, and the handler then gets the old find-by-name value with the new
// policy.
void FindByNamePage::apply()
{
    if (!changed()) return;
    auto keep = shared_from_this();
    if (m_handler2) m_handler2(choice(), m_join);
    popPage();
}

// The switch starts on only for "auto"; any other policy is drawn as off, and drawing it does not
// alter the stored value.
void FindByNamePage::addExtra(QVBoxLayout* column)
{
    column->addSpacing(20);
    QVBoxLayout* part = additional(column);
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    QWidget* toggle = Widgets::TallikSwitch::buildWithInfo(
        "Auto approve connect requests",
        [weak](bool on) {
            if (auto s = std::static_pointer_cast<FindByNamePage>(weak.lock())) s->setAutoApprove(on);
        },
        m_join == "auto", true, "Choose if you want automatically approve contact requests");
    toggle->setObjectName("privacy.autoApprove");
    // Kept so that refreshExtra can move the existing switch instead of building another one.
    m_switch = Widgets::childOf<Widgets::TallikSwitch>(toggle, "switch");
    part->addWidget(toggle);
}

} // namespace Tallik::Privacy
