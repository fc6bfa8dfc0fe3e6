#include "Tallik/Conf/ConfInvitePage.h"

#include "TKD/TkdStartCallInfo.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "Tallik/Conf/ConfState.h"
#include "Tallik/Conf/InviteRecents.h"
#include "Tallik/Contacts/ContactsPickerWidget.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Controls/TextTabs.h"

#include <QVBoxLayout>

namespace Tallik::Conf {

using namespace Tallik::Widgets;
using TKD::Zaz::ZazContactsSelectorModel;

ConfInvitePage::ConfInvitePage(ConfState& state)
    : ViewPage(false),
      m_state(state),
      m_ctx(state.ctx()),
      m_tab(state.ctx()),
      m_selection(std::make_shared<ZazContactsSelectorModel>(state.ctx())),
      m_recents(state, m_selection),
      m_link(state, *this)
{
    m_selectionKey = m_selection->addListener([this] { update(); });
    m_recents.start(this);
}

ConfInvitePage::~ConfInvitePage() = default;

void ConfInvitePage::onPageDispose()
{
    m_selection->removeListener(m_selectionKey);
    m_recents.dispose();
    m_link.dispose();
    ViewPage::onPageDispose();
}

void ConfInvitePage::setTab(uint32_t tab)
{
    m_tab.set(tab);
    update();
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

QWidget* ConfInvitePage::createWidget(Utils::ViewController& controller, QWidget* parent)
{
    auto* root = new QWidget(parent);
    root->setObjectName("confInvite");
    auto* v = new QVBoxLayout(root);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0); // the gaps are the page's own, not the style's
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
        content = m_link.createWidget(controller);
    } else if (m_tab.current() == InviteTab::kContacts) {
        Contacts::ContactsPickerWidget::Options o;
        o.model = m_selection;
        o.withModeSelector = false;
        o.searchHolderText = "Enter name or number";
        o.internal = true;
        // The conference window has no session: a national number is read in the call's own.
        o.ownNumber = m_state.call()->localInfo().numberValue;
        m_picker = new Contacts::ContactsPickerWidget(m_ctx, o);
        content = m_picker;
    } else {
        content = m_recents.createWidget();
    }
    v->addWidget(content, 1);
    m_root = root;
    m_column = v;
    m_shownTab = m_tab.current();
    m_inviteRow = inviteRow();
    if (m_inviteRow) v->addWidget(m_inviteRow);
    return root;
}

bool ConfInvitePage::refreshWidget()
{
    if (!m_root || m_shownTab != m_tab.current()) return false;
    if (m_tab.current() == InviteTab::kLink) {
        // The meeting's invitation keeps its copy check mark, a selection and its scroll.
        if (!m_link.refresh()) return false;
    } else if (m_tab.current() == InviteTab::kContacts) {
        // The picker shows its own choices already; one made here (invited people leaving) it is told.
        if (m_picker) m_picker->refresh();
    } else if (!m_recents.refresh()) {
        return false;
    }
    // The button reads the selection when pressed: it stays while it shows (a press or hover on it
    // goes on) and comes or goes with the selection.
    if (!m_inviteRow != !isInviteShown()) Widgets::replaceInLayout(m_column, m_inviteRow, inviteRow(), m_column->count());
    return true;
}

QWidget* ConfInvitePage::inviteRow()
{
    if (!isInviteShown()) return nullptr;
    auto* row = new QWidget;
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 12, 0, 0); // 12 under the content
    column->setSpacing(0);
    ButtonTextOptions o;
    o.height = 36;
    o.width = 156;
    o.styleText = KitFont::semibold(16);
    QWidget* b = Button::withText([this] { invite(); }, "Invite", o);
    b->setObjectName("confInvite.invite");
    column->addWidget(b, 0, Qt::AlignHCenter);
    return row;
}

} // namespace Tallik::Conf
