#include "Tallik/Privacy/PolicyPage.h"

#include "Tallik/Privacy/PrivacyUi.h"

#include "Tallik/Widgets/Button.h"
#include "Tallik/Widgets/KitColors.h"
#include "Tallik/Widgets/KitFont.h"
#include "Tallik/Widgets/KitLabel.h"
#include "Tallik/Widgets/Link.h"
#include "Tallik/Widgets/RadioBox.h"
#include "Tallik/Widgets/RoundLink.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::Privacy {

namespace KitColors = Widgets::KitColors;

namespace {

const char* kContacts = "Only people from your address book or people from the groups you participate in";
const char* kCommunity = "Your Contacts and whom you approved to have you in their address book";
const char* kEverybody =
    "All users, even if they do not have a Tallik profile. You can set restrictions for unknown Tallik users";


} // namespace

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

std::shared_ptr<PolicyPage> PolicyPage::generalPolicyPage(TKD::UiContext& ctx, const QString& title,
                                                          const QString& value, Handler handler)
{
    return std::make_shared<PolicyPage>(ctx, title,
                                        std::vector<Option>{
                                            {"Nobody", "deny", "This feature is not available to anyone"},
                                            {"Contacts", "contacts", kContacts},
                                            {"Community", "followers", kCommunity},
                                            {"Everybody", "allow", kEverybody}},
                                        value, std::move(handler));
}

std::shared_ptr<PolicyPage> PolicyPage::photoBioSocialPage(TKD::UiContext& ctx, const QString& value, Handler handler)
{
    return std::make_shared<PolicyPage>(ctx, "Photo, bio and social",
                                        std::vector<Option>{{"Contacts", "contacts", kContacts},
                                                            {"Community", "followers", kCommunity},
                                                            {"Everybody", "allow", QString(kEverybody) + ":"}},
                                        value, std::move(handler));
}

std::shared_ptr<PolicyPage> PolicyPage::restrictionsPage(TKD::UiContext& ctx, const QString& value, Handler handler)
{
    return std::make_shared<PolicyPage>(
        ctx, "Restrictions",
        std::vector<Option>{{"No restrictions", "allow", std::nullopt},
                            {"Only Tallik users", "registered", std::nullopt},
                            {"Only verified Tallik users", "verified", std::nullopt},
                            {"Only verified Tallik users over 18 yo", "verified_adult", std::nullopt}},
        value, std::move(handler),
        "Does not affect users in your address book, even if they do not have a Tallik profile.");
}

std::shared_ptr<PolicyPage> PolicyPage::spamLikelyPage(TKD::UiContext& ctx, const QString& value, Handler handler)
{
    return std::make_shared<PolicyPage>(
        ctx, "Spam likely",
        std::vector<Option>{
            {"Block", "deny", "All suspected spam calls and messages will be blocked and you will not be notified"},
            {"Silent", "silent", "Call and messages will be accepted but you will not be explicitly notified"},
            {"Captcha", "captcha",
             "Incoming calls and messages may be asked to complete voice captcha to ensure the caller is a human"},
            {"Accept", "allow", "Calls and messages will be accepted as normal"}},
        value, std::move(handler));
}

std::shared_ptr<PolicyPage> PolicyPage::groupJoinPolicyPage(TKD::UiContext& ctx, const QString& value, Handler handler)
{
    return std::make_shared<PolicyPage>(
        ctx, "Join policy",
        std::vector<Option>{
            {"Private", "deny",
             "People will not be able to find this group. You still be able manually invite members."},
            {"Manual", "manual",
             "People will be able to find this group and request to join. You have to manually review their "
             "requests."},
            {"Auto", "auto", "People will be able to join this group without you approving their requests."}},
        value, std::move(handler));
}

void PolicyPage::choose(const QString& value)
{
    m_choice = value;
    update();
}

void PolicyPage::apply()
{
    if (!changed()) return;
    const QString chosen = m_choice;
    const Handler handler = m_handler;
    popPage();
    if (handler) handler(chosen);
}

QWidget* PolicyPage::rightButton(QWidget* parent)
{
    if (!changed()) return nullptr;
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto* button = Widgets::Button::roundApply(m_ctx, [weak] {
        if (auto s = std::static_pointer_cast<PolicyPage>(weak.lock())) s->apply();
    });
    button->setParent(parent);
    button->setObjectName("privacy.policy.apply");
    return button;
}

QWidget* PolicyPage::radioOption(const QString& title, bool selected, std::function<void()> onTap,
                                 const std::optional<QString>& description)
{
    auto* option = new QWidget;
    auto* column = new QVBoxLayout(option);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(PrivacyUi::text(title, KitColors::darkText), 1);
    h->addWidget(Widgets::RadioBox::build(selected, [onTap](bool) { onTap(); }));
    column->addWidget(row);
    if (description) column->addWidget(PrivacyUi::text(*description, KitColors::grey));
    Widgets::Link::Options tap;
    tap.onTap = std::move(onTap);
    Widgets::Link::attach(option, std::move(tap));
    return option;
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
        column->addWidget(PrivacyUi::text(m_note, KitColors::grey));
        column->addSpacing(10);
    }
    for (const Option& o : m_options) {
        const QString value = o.value;
        QWidget* option = radioOption(
            o.title, o.value == m_choice,
            [weak, value] {
                if (auto s = std::static_pointer_cast<PolicyPage>(weak.lock())) s->choose(value);
            },
            o.description);
        option->setObjectName("privacy.option." + o.value);
        column->addWidget(option);
    }
    column->addStretch(1);
    return scrollContent(body, parent);
}

} // namespace Tallik::Privacy
