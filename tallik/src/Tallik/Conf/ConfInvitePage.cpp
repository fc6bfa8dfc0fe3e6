#include "Tallik/Conf/ConfInvitePage.h"

#include "TKD/TkdStartCallInfo.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient2.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "Tallik/Conf/ConfState.h"
#include "Tallik/Conf/InviteRecents.h"
#include "Tallik/Contacts/CntList.h"
#include "Tallik/Contacts/ContactsPickerWidget.h"
#include "Tallik/Meetings/InviteToMeetingPageProxy.h"
#include "Tallik/Mw/MainWindowIPC.h"
#include "Tallik/Mw/Recent.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Avatars/ContactAvatar.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Controls/RadioBox.h"
#include "Tallik/Widgets/Text/SearchInput.h"
#include "Tallik/Widgets/Progress/Spinner.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Controls/TextTabs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Tallik::Conf {

using namespace Tallik::Widgets;
using TKD::Zaz::ZazContactsSelectorModel;

ConfInvitePage::ConfInvitePage(ConfState& state)
    : ViewPage(false),
      m_state(state),
      m_ctx(state.ctx()),
      m_tab(state.ctx()),
      m_selection(std::make_shared<ZazContactsSelectorModel>(state.ctx()))
{
    m_selectionKey = m_selection->addListener([this] { update(); });
    std::weak_ptr<bool> alive = m_alive;
    Mw::MainWindowIPC::getRecents(
        m_ctx,
        [this, alive](const QList<Mw::RecentItemInfo>& items) {
            if (!alive.lock()) return;
            m_received = items;
            update();
        },
        int64_t(state.call()->localInfo().uid));
}

ConfInvitePage::~ConfInvitePage()
{
    *m_alive = false;
}

void ConfInvitePage::onPageDispose()
{
    *m_alive = false;
    m_selection->removeListener(m_selectionKey);
    if (m_awaited) m_awaited->delListener(this);
    m_awaited.reset();
    if (m_meetingPage) m_meetingPage->onPageDispose();
    m_meetingPage.reset();
    ViewPage::onPageDispose();
}

void ConfInvitePage::setTab(uint32_t tab)
{
    m_tab.set(tab);
    update();
}

void ConfInvitePage::setRecentsSearch(const QString& text)
{
    m_search = text;
    update();
}

std::vector<Mw::RecentItemInfoEx> ConfInvitePage::shownRecents() const
{
    return m_recents ? InviteRecents::filter(*m_recents, m_search) : std::vector<Mw::RecentItemInfoEx>{};
}

void ConfInvitePage::toggleRecent(const Mw::RecentItemInfoEx& item)
{
    if (!item.contact) return;
    if (m_selection->testContact(*item.contact))
        m_selection->delContact(*item.contact);
    else
        m_selection->addContact(item.contact, uint64_t(std::max<int64_t>(item.info.uid, 0)));
}

bool ConfInvitePage::isInviteShown() const
{
    return m_selection->isNotEmpty() && m_tab.current() != InviteTab::kLink;
}

QString ConfInvitePage::noNumberText(const QStringList& names)
{
    QStringList shown;
    for (const QString& name : names) shown << (name.isEmpty() ? QStringLiteral("No Name") : name);
    return shown.join(", ") + (shown.size() == 1 ? " has" : " have") + " no number to call";
}

void ConfInvitePage::invite()
{
    const auto& call = m_state.call();
    std::vector<int64_t> called;
    QStringList unreachable;
    for (const auto& entry : m_selection->selection()) {
        if (!entry.contact) continue;
        // A contact picked by name may carry its numbers only in its full info.
        if (entry.dialNumber().isEmpty() && entry.contact->handle()) entry.contact->loadFullInfo();
        const QString number = entry.reachNumber();
        if (number.isEmpty()) {
            unreachable << entry.contact->displayName();
            continue;
        }
        TKD::TkdStartCallInfo info;
        info.toUID = entry.contact->userId();
        info.toNumberValue = number;
        info.toNumberDisplay = entry.displayNumber().isEmpty() ? number : entry.displayNumber();
        info.toName = entry.contact->displayName();
        info.toAvatar = entry.contact->avatarUrl();
        call->addCall(info);
        called.push_back(entry.id);
    }
    if (!unreachable.isEmpty()) {
        // Who was called leaves the selection; who has no number stays on the page, which says so.
        for (int64_t id : called) m_selection->delItemId(id);
        TallikWarningDialog::show(m_ctx, noNumberText(unreachable), "Can't invite");
        return;
    }
    Utils::ViewController* c = controller();
    if (!c || c->pages().size() <= 1)
        m_state.showAttendee(false);
    else
        c->popToHome();
}

QWidget* ConfInvitePage::recentsView()
{
    auto* root = new QWidget;
    root->setObjectName("confInvite.recents");
    auto* v = new QVBoxLayout(root);
    v->setContentsMargins(0, 0, 0, 0);
    if (!m_received) {
        v->addWidget(new Spinner(m_ctx, 50, 3, QColor::fromRgba(KitColors::accent)), 0, Qt::AlignCenter);
        return root;
    }
    if (!m_recents) {
        // The local persona's own list, or none: a persona without one gets stand-alone contacts.
        const auto contacts = TKD::Zaz::ZazClient2::instance(m_ctx).personaContacts(m_state.call()->localPersonaUID());
        m_recents = InviteRecents::prepare(m_ctx, contacts, *m_received);
    }
    if (!m_selection->isEmpty()) {
        // The selection's own change redraws the page.
        QWidget* chips = Contacts::CntList::selectedList(m_ctx, m_selection);
        v->addWidget(chips);
    }
    SearchInputOptions options;
    options.onChanged = [this](const QString& text) {
        m_searchController->setText(text);
        setRecentsSearch(text);
    };
    auto* search = new SearchInput(m_ctx, options);
    m_searchController->bind(search->field());
    v->addWidget(search);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* list = new QWidget;
    auto* l = new QVBoxLayout(list);
    for (const auto& item : shownRecents()) {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(16, 8, 16, 8);
        h->setSpacing(8);
        // A resolved contact shows its own avatar (dual border, status); any other a plain
        // service-user picture chosen by the user id.
        QWidget* avatar = nullptr;
        if (item.contact && item.contact->isResolved()) {
            avatar = ContactAvatar::build(m_ctx, item.contact, 40, 40, ModelAvatarOptions{});
        } else {
            TKD::TkdAvatarInfo plain;
            plain.isTallik = true;
            plain.defaultIndex = int(item.info.uid);
            avatar = Avatar2::buildWidget(m_ctx, plain, 40, 40);
        }
        avatar->setObjectName("confInvite.recentAvatar");
        h->addWidget(avatar);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* title = new FadeText(item.title, TextLook{16, QFont::DemiBold, KitColors::darkText});
        title->setObjectName("confInvite.recentTitle");
        texts->addWidget(title);
        texts->addWidget(Mw::Recent::buildItem2Ex(m_ctx, item.info.cost, item.info.duration, item.info.time,
                                                  item.info.type));
        h->addLayout(texts, 1);
        const bool on = item.contact && m_selection->testContact(*item.contact);
        RadioBox* radio = RadioBox::build(on, [this, item](bool) { toggleRecent(item); });
        radio->setObjectName("confInvite.recentRadio");
        h->addWidget(radio);
        QWidget* pressable = Button::withChild(row, [this, item] { toggleRecent(item); });
        pressable->setObjectName("confInvite.recent");
        l->addWidget(pressable);
    }
    l->addStretch(1);
    scroll->setWidget(list);
    // A click on a row redraws the page: the new list stands where the old one was scrolled to.
    m_recentsScroll.restore(scroll);
    v->addWidget(scroll, 1);
    return root;
}

QWidget* ConfInvitePage::linkView(Utils::ViewController& controller)
{
    const auto& call = m_state.call();
    if (!call->handle()) return new Spinner(m_ctx, 50, 3, QColor::fromRgba(KitColors::accent));
    if (call->isConference()) {
        if (m_awaited) m_awaited->delListener(this);
        m_awaited.reset();
        if (!m_meetingPage) {
            const auto peer = call->peerInfo();
            const auto local = call->localInfo();
            const uint64_t owner = call->spcCallDirection() == 1 || peer.uid == 0 ? local.uid : peer.uid;
            m_meetingPage =
                std::make_shared<Meetings::InviteToMeetingPageProxy>(m_ctx, weak_from_this(), owner, local.name,
                                                                     local.uid, call->phoneCallId());
        }
        return m_meetingPage->createWidget(controller, nullptr);
    }
    if (!m_awaited) {
        m_awaited = call;
        call->addListener(this);
        call->upgradeToGroup();
    }
    return new Spinner(m_ctx, 50, 3, QColor::fromRgba(KitColors::accent));
}

QWidget* ConfInvitePage::createWidget(Utils::ViewController& controller, QWidget* parent)
{
    auto* root = new QWidget(parent);
    root->setObjectName("confInvite");
    auto* v = new QVBoxLayout(root);
    v->setContentsMargins(0, 0, 0, 0);
    const int marked = m_tab.marked();
    v->addWidget(TextTabs::create({TextTabs::button(
                                       marked == 0, [this] { setTab(InviteTab::kLink); }, "Link"),
                                   TextTabs::button(
                                       marked == 1, [this] { setTab(InviteTab::kContacts); }, "Contacts"),
                                   TextTabs::button(
                                       marked == 2, [this] { setTab(InviteTab::kRecents); }, "Recents")}));
    v->addSpacing(10);
    QWidget* content = nullptr;
    if (m_tab.current() == InviteTab::kLink) {
        content = linkView(controller);
    } else if (m_tab.current() == InviteTab::kContacts) {
        Contacts::ContactsPickerWidget::Options o;
        o.model = m_selection;
        o.withModeSelector = false;
        o.searchHolderText = "Enter name or number";
        o.internal = true;
        // The conference window has no session: a national number is read in the call's own.
        o.ownNumber = m_state.call()->localInfo().numberValue;
        content = new Contacts::ContactsPickerWidget(m_ctx, o);
    } else {
        content = recentsView();
    }
    v->addWidget(content, 1);
    if (isInviteShown()) {
        v->addSpacing(12);
        ButtonTextOptions o;
        o.height = 36;
        o.width = 156;
        o.font = KitFont::semibold(16);
        QWidget* b = Button::withText([this] { invite(); }, "Invite", o);
        b->setObjectName("confInvite.invite");
        v->addWidget(b, 0, Qt::AlignHCenter);
    }
    return root;
}

} // namespace Tallik::Conf
