/*
 * Draws an invitation from the invite request held in a shared cache entry, and composes the text
 * that goes to the clipboard. The entry's listener calls rebuild, which reports the page as
 * changed to its stack; the view is then refreshed in place or made anew, depending on whether
 * wanted() still gives the kind that createWidget recorded. Building the content stores guarded
 * pointers to the link, the prompt, the copy pill and the chosen list, so that later changes can
 * touch just those widgets. Callbacks that may outlive the page hold it weakly and do nothing once
 * it is gone.
 */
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

namespace {

// Used both to build the prompt and to compare it in refreshWidget, so an unchanged access code
// gives an equal text and the label is left alone.
QString promptText(const QString& accessCode)
{
    return "Dial any number below and enter " + accessCode + " when prompted.";
}

} // namespace

InviteToMeetingPage::InviteToMeetingPage(TKD::UiContext& ctx, uint64_t hostUID, QString inviteName, uint64_t inviteId,
                                         QString hostNumber, std::optional<QMargins> padding, uint64_t phoneCallId)
    : ViewPage(false), m_ctx(ctx), m_inviteName(std::move(inviteName)), m_padding(padding)
{
    // The order differs from this constructor's: here the phone call id comes third and the invite
    // id last. Both are uint64_t, so swapping them would still compile. Without an entry there is
    // no listener and the page stays in its waiting state.
    m_entry = ZazAPIGetInviteInfo::fromCache(ctx, hostUID, phoneCallId, hostNumber, inviteId);
    // The callback holds a bare this, so the listener has to come off the entry before the page is
    // destroyed; onPageDispose and the destructor both see to that.
    if (m_entry) m_listener = m_entry->createListener([this] { rebuild(); });
}

InviteToMeetingPage::~InviteToMeetingPage()
{
    if (m_entry && m_listener) m_entry->removeListener(m_listener);
}

void InviteToMeetingPage::onPageDispose()
{
    if (m_entry && m_listener) m_entry->removeListener(m_listener);
    // An empty listener makes the destructor skip a second removal; the destructor's own removal
    // serves a page that was never disposed of.
    m_listener.reset();
    ViewPage::onPageDispose();
}

QString InviteToMeetingPage::invitationText(const QString& name, const QString& accessCode, const QString& url,
                                            const std::vector<TKD::Zaz::ZazPhoneNumberInfo>& numbers)
{
    QString text = name + " is inviting you to join Tallik Phone Meeting." + "\n\n";
    text += "Meeting link: " + url + "\n";
    // The access code appears only together with numbers: with an empty list the text ends after
    // the meeting link. Otherwise each number adds one line, country name first, in the order of
    // the list.
    if (!numbers.empty())
        text += "\nTo call by phone use any of the numbers below and enter " + accessCode + " when prompted.\n";
    for (const auto& n : numbers)
        text += TallikUtils::PhoneNumberUtils::getCountryNameByIsoCode(n.country) + ": " + n.display + "\n";
    return text;
}

void InviteToMeetingPage::copyToClipboard(TKD::UiContext& ctx, const QString& accessCode, const QString& url,
                                          const QString& inviteName)
{
    // A name given by the caller wins. An empty one is looked up through the selected persona, and
    // stays empty when there is no persona or no user for it. The numbers come from the window's
    // chosen list rather than from the request, so numbers the user added or removed are reflected
    // in the text.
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
    // Unlike info(), this does not fall back to the pending request, so a tap before there is an
    // answer copies nothing and leaves the label as it is.
    auto info = m_entry ? m_entry->valueAs<ZazAPIGetInviteInfo>() : nullptr;
    if (!info) return;
    copyToClipboard(m_ctx, info->accessCode(), info->url(), m_inviteName);
    // The text is kept in the page as well as in the widget, so content made anew during the 2000
    // ms still shows the confirmation.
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
    // The pill is null before content has been built or after its view was deleted. The page is
    // then reported as changed, and content() reads the stored label if it runs.
    QLabel* label = m_copyPill ? m_copyPill->findChild<QLabel*>() : nullptr;
    if (!label) return rebuild();
    label->setText(m_copyLabel.value_or("Copy to clipboard"));
    // The pill centres the longer label now, not on the next turn.
    if (QLayout* l = m_copyPill->layout()) l->activate();
}

void InviteToMeetingPage::chosenChanged()
{
    // The swap needs the old list to sit in a parent with a layout; failing that, the whole page
    // is reported as changed.
    QWidget* old = m_chosen;
    QLayout* holder = old && old->parentWidget() ? old->parentWidget()->layout() : nullptr;
    if (!holder) return rebuild();
    QWidget* fresh = chosenList();
    // replaceWidget hands back the layout item of the old list, which the caller owns. Deleting
    // the item leaves the widget itself alive.
    delete holder->replaceWidget(old, fresh);
    // The close icon that was tapped belongs to the old list: it goes afterwards.
    old->hide();
    old->deleteLater();
    m_chosen = fresh;
}

std::shared_ptr<ZazAPIGetInviteInfo> InviteToMeetingPage::info() const
{
    // The answer is preferred to the pending request, so a refetch keeps showing the earlier
    // answer while it runs.
    return m_entry ? std::static_pointer_cast<ZazAPIGetInviteInfo>(m_entry->value() ? m_entry->value() : m_entry->pending())
                   : nullptr;
}

InviteToMeetingPage::Shown InviteToMeetingPage::wanted() const
{
    std::shared_ptr<TKD::Zaz::Api::ZazAPIRequest> request = info();
    // A missing request counts as waiting, as does one that has neither completed nor failed.
    // Completion is tested before the error, so a completed request shows content whatever error()
    // says.
    if (!request || (!request->completed() && !request->error())) return Shown::waiting;
    return request->completed() ? Shown::content : Shown::failed;
}

QWidget* InviteToMeetingPage::chosenList()
{
    TKD::UiContext& ctx = m_ctx;
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    const std::optional<QMargins> padding = m_padding;
    // The numbers of the invite info at the tap: a refetch keeps this list.
    return DialNumbersSelector::dialInNumbersList(
        ctx,
        [&ctx, weak, padding] {
            auto p = std::static_pointer_cast<InviteToMeetingPage>(weak.lock());
            auto info = p ? p->info() : nullptr;
            // view() is virtual: a page drawn inside a host opens the number picker on the host's
            // stack. Without a page, an invite info or a stack the tap does nothing.
            if (Utils::ViewController* stack = info ? p->view() : nullptr)
                stack->pushPage(std::make_shared<SelectDialInNumberPage>(ctx, info->numbers(), padding));
        },
        [weak] {
            if (auto p = std::static_pointer_cast<InviteToMeetingPage>(weak.lock())) p->chosenChanged();
        });
}

QWidget* InviteToMeetingPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    // Recorded together with m_view below, for refreshWidget to compare against.
    m_shown = wanted();
    QWidget* made = nullptr;
    if (m_shown == Shown::waiting) {
        made = WaitIndicator::overlay(m_ctx, 100);
    } else if (m_shown == Shown::failed) {
        auto* fail = KitLabel::make("Request fail", KitFont::regular(16), QColor::fromRgba(KitColors::red), parent);
        fail->setObjectName("inviteRequestFail");
        fail->setAlignment(Qt::AlignCenter);
        made = fail;
    } else {
        made = content();
        made->setParent(parent);
    }
    m_view = made;
    return made;
}

// False asks for a new widget, true means the present one will do. Waiting to waiting gives true
// with nothing touched; waiting to content gives false, so createWidget runs; content to content
// goes on to compare the link and the prompt.
bool InviteToMeetingPage::refreshWidget()
{
    if (!m_view) return false;
    const Shown now = wanted();
    if (now != m_shown) return false;
    if (now != Shown::content) return true;
    if (!m_url || !m_prompt) return false;
    auto info = this->info();
    // An unchanged text is left alone: setting it would drop a selection in it.
    if (m_url->text() != info->url()) m_url->setText(info->url());
    if (const QString prompt = promptText(info->accessCode()); m_prompt->text() != prompt) m_prompt->setText(prompt);
    return true;
}

// Needs a request from info(), whose fields it reads unchecked; createWidget calls it only when
// wanted() has found a completed one.
QWidget* InviteToMeetingPage::content()
{
    auto info = this->info();
    // Without a padding the sections get 16 at the left and right and nothing above or below. A
    // given padding replaces all four sides and also brings the divider above the copy button.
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
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    // The taps read the URL then: a refetch of the invite info may change it in place.
    auto currentUrl = [weak]() -> QString {
        auto p = std::static_pointer_cast<InviteToMeetingPage>(weak.lock());
        auto now = p ? p->info() : nullptr;
        return now ? now->url() : QString();
    };
    // The cast is unchecked and holds only as long as Link::span returns a QLabel; m_url and
    // refreshWidget rely on that.
    auto* link = static_cast<QLabel*>(Link::span(
        [&ctx, currentUrl] {
            if (const QString url = currentUrl(); !url.isEmpty()) Utils::UrlCheck::open(ctx, url);
        },
        KitFont::regular(15), QColor::fromRgba(KitColors::accent), info->url()));
    link->setObjectName("inviteUrl");
    m_url = link;
    joinTexts->addWidget(link);
    joinRow->addLayout(joinTexts, 1);
    // The meeting URL alone to the clipboard; a green check for 2 s confirms it.
    ConfirmedActionOptions copyLink;
    copyLink.round = false;
    copyLink.onClick = [currentUrl] { QGuiApplication::clipboard()->setText(currentUrl()); };
    auto* copyUrl = new ConfirmedActionButton(ctx, copyLink);
    copyUrl->setObjectName("inviteCopyUrl");
    joinRow->addWidget(copyUrl, 0, Qt::AlignVCenter);
    column->addWidget(join);
    column->addSpacing(30);

    auto* dial = new QWidget;
    dial->setObjectName("inviteDial");
    auto* dialColumn = new QVBoxLayout(dial);
    dialColumn->setContentsMargins(margins);
    dialColumn->setSpacing(0); // the section's spaces are its own, not the style's
    dialColumn->addWidget(KitLabel::make("Or Dial by phone:", KitFont::semibold(16),
                                         QColor::fromRgba(KitColors::darkText)));
    dialColumn->addSpacing(4);
    auto* prompt = KitLabel::make(promptText(info->accessCode()), KitFont::regular(15),
                                  QColor::fromRgba(KitColors::darkText));
    prompt->setObjectName("invitePrompt");
    m_prompt = prompt;
    prompt->setWordWrap(true);
    dialColumn->addWidget(prompt);
    dialColumn->addSpacing(20);
    m_chosen = chosenList();
    dialColumn->addWidget(m_chosen);
    // Takes up the spare height, so a short list stays at the top of the scroll area.
    dialColumn->addStretch(1);
    // The texts of both sections can be selected and copied; the links keep their taps.
    for (QWidget* section : {join, dial})
        for (QLabel* label : section->findChildren<QLabel*>())
            if (!Widgets::childOf<Link>(label, QString(), Qt::FindDirectChildrenOnly))
                label->setTextInteractionFlags(label->textInteractionFlags() | Qt::TextSelectableByMouse);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the section follow the viewport's width, which the word wrap of the prompt depends on.
    scroll->setWidgetResizable(true);
    scroll->setWidget(dial);
    // A rebuild (the invite info arriving anew) keeps the list where the user scrolled it.
    adoptScrollArea(scroll);
    // The scroll area takes the spare height, so only the dial section scrolls while the link
    // above and the copy button below stay in view.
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
    // Kept for showCopyLabel, which finds the label inside it.
    m_copyPill = pill;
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
