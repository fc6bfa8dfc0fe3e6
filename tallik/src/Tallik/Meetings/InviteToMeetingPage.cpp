#include "Tallik/Meetings/InviteToMeetingPage.h"

#include "TKD/Scheduler.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/Api/ZazAPICacheEntry.h"
#include "TKD/Zaz/Api/ZazAPIGetInviteInfo.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "TKD/Zaz/ZazUser.h"
#include "TallikUtils/PhoneNumberUtils.h"
#include "Tallik/Utils/UrlCheck.h"
#include "Tallik/Meetings/DialNumbersSelector.h"
#include "Tallik/Meetings/SelectDialInNumberPage.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Layout/ColumnDivider.h"
#include "Tallik/Widgets/Controls/ConfirmedActionButton.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Controls/ScaleAnimationButton.h"
#include "Tallik/Widgets/Persona/PersonaHeader.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Tallik::Meetings {

using namespace Widgets;
using TKD::Zaz::Api::ZazAPIGetInviteInfo;

InviteToMeetingPage::InviteToMeetingPage(TKD::UiContext& ctx, uint64_t hostUID, QString inviteName, uint64_t inviteId,
                                         QString hostNumber, std::optional<QMargins> padding, uint64_t phoneCallId)
    : ViewPage(false), m_ctx(ctx), m_inviteName(std::move(inviteName)), m_padding(padding)
{
    m_entry = ZazAPIGetInviteInfo::fromCache(ctx, hostUID, phoneCallId, hostNumber, inviteId);
    if (m_entry) m_listener = m_entry->createListener([this] { rebuild(); });
}

InviteToMeetingPage::~InviteToMeetingPage()
{
    if (m_entry && m_listener) m_entry->removeListener(m_listener);
}

void InviteToMeetingPage::onPageDispose()
{
    if (m_entry && m_listener) m_entry->removeListener(m_listener);
    m_listener.reset();
    ViewPage::onPageDispose();
}

QString InviteToMeetingPage::invitationText(const QString& name, const QString& accessCode, const QString& url,
                                            const std::vector<TKD::Zaz::ZazPhoneNumberInfo>& numbers)
{
    QString text = name + " is inviting you to join Tallik Phone Meeting." + "\n\n";
    text += "Meeting link: " + url + "\n";
    if (!numbers.empty())
        text += "\nTo call by phone use any of the numbers below and enter " + accessCode + " when prompted.\n";
    for (const auto& n : numbers)
        text += TallikUtils::PhoneNumberUtils::getCountryNameByIsoCode(n.country) + ": " + n.display + "\n";
    return text;
}

void InviteToMeetingPage::copyToClipboard(TKD::UiContext& ctx, const QString& accessCode, const QString& url,
                                          const QString& inviteName)
{
    QString name = inviteName;
    if (name.isEmpty())
        if (auto persona = TKD::Zaz::ZazState::of(ctx).selectedPersona())
            if (auto user = PersonaHeader::userOf(ctx, *persona)) name = user->name();
    QGuiApplication::clipboard()->setText(invitationText(name, accessCode, url, DialNumbersSelector::chosen(ctx)));
}

void InviteToMeetingPage::rebuild()
{
    if (Utils::ViewController* c = controller()) c->onPageChanged(this);
}

void InviteToMeetingPage::copy()
{
    auto info = m_entry ? m_entry->valueAs<ZazAPIGetInviteInfo>() : nullptr;
    if (!info) return;
    copyToClipboard(m_ctx, info->accessCode(), info->url(), m_inviteName);
    m_copyLabel = QStringLiteral("Copied to clipboard!");
    showCopyLabel();
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    m_ctx.scheduler().after(kCopiedMs, [weak] {
        if (auto p = std::static_pointer_cast<InviteToMeetingPage>(weak.lock())) {
            p->m_copyLabel.reset();
            p->showCopyLabel();
        }
    });
}

void InviteToMeetingPage::showCopyLabel()
{
    QLabel* label = m_copyPill ? m_copyPill->findChild<QLabel*>() : nullptr;
    if (!label) return rebuild();
    label->setText(m_copyLabel.value_or("Copy to clipboard"));
    // The pill centres the longer label now, not on the next turn.
    if (QLayout* l = m_copyPill->layout()) l->activate();
}

void InviteToMeetingPage::chosenChanged()
{
    QWidget* old = m_chosen;
    QLayout* holder = old && old->parentWidget() ? old->parentWidget()->layout() : nullptr;
    if (!holder) return rebuild();
    QWidget* fresh = chosenList();
    delete holder->replaceWidget(old, fresh);
    // The close icon that was tapped belongs to the old list: it goes afterwards.
    old->hide();
    old->deleteLater();
    m_chosen = fresh;
}

std::shared_ptr<ZazAPIGetInviteInfo> InviteToMeetingPage::info() const
{
    return m_entry ? std::static_pointer_cast<ZazAPIGetInviteInfo>(m_entry->value() ? m_entry->value() : m_entry->pending())
                   : nullptr;
}

QWidget* InviteToMeetingPage::chosenList()
{
    auto info = this->info();
    TKD::UiContext& ctx = m_ctx;
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    const std::vector<TKD::Zaz::ZazPhoneNumberInfo> all = info->numbers();
    const std::optional<QMargins> padding = m_padding;
    return DialNumbersSelector::dialInNumbersList(
        ctx,
        [&ctx, weak, all, padding] {
            auto p = std::static_pointer_cast<InviteToMeetingPage>(weak.lock());
            if (Utils::ViewController* stack = p ? p->view() : nullptr)
                stack->pushPage(std::make_shared<SelectDialInNumberPage>(ctx, all, padding));
        },
        [weak] {
            if (auto p = std::static_pointer_cast<InviteToMeetingPage>(weak.lock())) p->chosenChanged();
        });
}

QWidget* InviteToMeetingPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    std::shared_ptr<TKD::Zaz::Api::ZazAPIRequest> request = info();
    if (!request || (!request->completed() && !request->error())) return WaitIndicator::overlay(m_ctx, 100);
    if (!request->completed()) {
        auto* fail = KitLabel::make("Request fail", KitFont::regular(16), QColor::fromRgba(KitColors::red), parent);
        fail->setObjectName("inviteRequestFail");
        fail->setAlignment(Qt::AlignCenter);
        return fail;
    }
    QWidget* body = content();
    body->setParent(parent);
    return body;
}

QWidget* InviteToMeetingPage::content()
{
    auto info = this->info();
    const QMargins margins = m_padding.value_or(QMargins(16, 0, 16, 0));
    auto* page = new QWidget;
    page->setObjectName("page.inviteToMeeting");
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Each section sits in the page's margins on all four sides.
    auto* join = new QWidget;
    join->setObjectName("inviteJoin");
    auto* joinRow = new QHBoxLayout(join);
    joinRow->setContentsMargins(margins);
    auto* joinTexts = new QVBoxLayout;
    joinTexts->addWidget(KitLabel::make("Join Tallik meeting:", KitFont::semibold(16),
                                        QColor::fromRgba(KitColors::darkText)));
    TKD::UiContext& ctx = m_ctx;
    const QString url = info->url();
    QWidget* link = Link::span([&ctx, url] { Utils::UrlCheck::open(ctx, url); }, KitFont::regular(15),
                               QColor::fromRgba(KitColors::accent), url);
    link->setObjectName("inviteUrl");
    joinTexts->addWidget(link);
    joinRow->addLayout(joinTexts, 1);
    // The meeting URL alone to the clipboard; a green check for 2 s confirms it.
    ConfirmedActionOptions copyLink;
    copyLink.round = false;
    copyLink.onClick = [url] { QGuiApplication::clipboard()->setText(url); };
    auto* copyUrl = new ConfirmedActionButton(ctx, copyLink);
    copyUrl->setObjectName("inviteCopyUrl");
    joinRow->addWidget(copyUrl, 0, Qt::AlignVCenter);
    column->addWidget(join);
    column->addSpacing(30);

    auto* dial = new QWidget;
    dial->setObjectName("inviteDial");
    auto* dialColumn = new QVBoxLayout(dial);
    dialColumn->setContentsMargins(margins);
    dialColumn->setSpacing(4);
    dialColumn->addWidget(KitLabel::make("Or Dial by phone:", KitFont::semibold(16),
                                         QColor::fromRgba(KitColors::darkText)));
    auto* prompt = KitLabel::make("Dial any number below and enter " + info->accessCode() + " when prompted.",
                                  KitFont::regular(15), QColor::fromRgba(KitColors::darkText));
    prompt->setObjectName("invitePrompt");
    prompt->setWordWrap(true);
    dialColumn->addWidget(prompt);
    dialColumn->addSpacing(20);
    m_chosen = chosenList();
    dialColumn->addWidget(m_chosen);
    dialColumn->addStretch(1);
    // The texts of both sections can be selected and copied; the links keep their taps.
    for (QWidget* section : {join, dial})
        for (QLabel* label : section->findChildren<QLabel*>())
            if (!Widgets::childOf<Link>(label, QString(), Qt::FindDirectChildrenOnly))
                label->setTextInteractionFlags(label->textInteractionFlags() | Qt::TextSelectableByMouse);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(dial);
    // A rebuild (the invite info arriving anew) keeps the list where the user scrolled it.
    adoptScrollArea(scroll);
    column->addWidget(scroll, 1);
    if (m_padding) column->addWidget(new ColumnDivider(0, QColor::fromRgba(KitColors::lineGrey)));

    ButtonTextOptions look;
    look.style = 0;
    look.width = 192;
    look.height = 44;
    look.styleText = KitFont::semibold(15);
    // The pill shrinks a little while it is pressed; it only draws, the scaling wrapper takes the tap.
    QWidget* pill = Button::withText([] {}, m_copyLabel.value_or("Copy to clipboard"), look);
    pill->setObjectName("inviteCopy");
    pill->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_copyPill = pill;
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    auto* copy = new ScaleAnimationButton(m_ctx, pill, [weak] {
        if (auto p = std::static_pointer_cast<InviteToMeetingPage>(weak.lock())) p->copy();
    });
    copy->setObjectName("inviteCopyButton");
    auto* strip = new QWidget;
    strip->setFixedHeight(70);
    auto* stripRow = new QHBoxLayout(strip);
    stripRow->addWidget(copy, 0, Qt::AlignCenter);
    column->addWidget(strip);
    return page;
}

} // namespace Tallik::Meetings
