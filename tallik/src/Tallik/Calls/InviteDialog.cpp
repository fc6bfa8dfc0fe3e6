/*
 * Stacks a header, the tab's content and an Invite row in one column, and sends changes through
 * rebuild, which replaces just the rows whose state differs. Tab clicks reach it through setTab,
 * picks through the listener on the selection model, page changes through the listener on the link
 * stack. The Contacts and Recents pickers work on the same model, so a choice made in one tab
 * still counts in the other and in doInvite.
 */
#include "Tallik/Calls/InviteDialog.h"

#include "TKD/TkdAppConfig.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "Tallik/Calls/RecentPicker.h"
#include "Tallik/Calls/UpgradeCallPage.h"
#include "Tallik/Contacts/ContactsPickerWidget.h"
#include "Tallik/Meetings/InviteToMeetingPage.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Controls/TextTabs.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QVBoxLayout>

namespace Tallik::Calls {

InviteDialog::InviteDialog(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdCallSessionImpl> call, QWidget* parent)
    : QWidget(parent),
      m_ctx(ctx),
      m_call(std::move(call)),
      m_tab(int(TKD::TkdAppConfig::of(ctx).ui.inviteTab())),
      m_selection(std::make_shared<TKD::Zaz::ZazContactsSelectorModel>(ctx))
{
    setObjectName("inviteDialog");
    setFixedSize(600, 600);
    // The pages and pickers inside draw on the dialog's white.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    m_selection->filter = Contacts::ContactsPickerWidget::createFilter(ctx);
    m_selectionListener = m_selection->addListener([this] {
        // Rebuilds when the selection goes from empty to filled or back, not for each pick. With
        // one contact chosen on the Contacts tab, a second leaves isNotEmpty() and m_inviteShown
        // both true and nothing is redrawn. On the Link tab m_inviteShown stays false, so a filled
        // selection does call rebuild, which then finds no row to change.
        if (m_selection->isNotEmpty() != m_inviteShown) rebuild(false);
    });
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(0);
    rebuild();
}

InviteDialog::~InviteDialog()
{
    // The model is shared and can outlive the dialog, while its callback captures this, so the
    // listener comes off before anything else goes.
    m_selection->removeListener(m_selectionListener);
    if (m_selection->filter) m_selection->filter->destroy();
    // m_stack is null if the Link tab was never drawn. Its listener is removed before dispose(),
    // so that nothing dispose() reports can reach rebuild on a dialog half torn down.
    if (m_stack) {
        m_stack->delListener(m_stackListener);
        m_stack->dispose();
    }
}

int64_t InviteDialog::show(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdCallSessionImpl> call)
{
    return Widgets::OverlayLayer::showDialog(ctx, new InviteDialog(ctx, std::move(call)));
}

void InviteDialog::setTab(int tab)
{
    if (tab == m_tab) return;
    m_tab = tab;
    TKD::TkdUIConfig& ui = TKD::TkdAppConfig::of(m_ctx).ui;
    ui.setInviteTab(uint32_t(tab));
    ui.flush();
    rebuild();
}

QString InviteDialog::titleText() const
{
    // Link is tested as neither Contacts nor Recents, here and in header and rebuild, so a stored
    // tab value outside 0 to 2, say 7, still shows the Link page.
    return m_stack && m_stack->pages().size() > 1 && m_tab != kContacts && m_tab != kRecents ? "Dial-in numbers"
                                                                                             : "Invite";
}

QWidget* InviteDialog::linkTab()
{
    // Made once, so a page pushed above home is still there after a visit to another tab. The kind
    // of home page is settled at the same moment by isConference(), from the local name and uid
    // read then.
    if (!m_stack) {
        const TKD::TkdCallPeerInfo local = m_call->localInfo();
        std::shared_ptr<Utils::ViewPage> home;
        if (m_call->isConference())
            home = std::make_shared<Meetings::InviteToMeetingPage>(m_ctx, local.uid, local.name, local.uid, QString(),
                                                               std::nullopt, m_call->phoneCallId());
        else
            home = std::make_shared<UpgradeCallPage>(m_ctx, m_call, local.uid, local.name, local.uid);
        m_stack = std::make_unique<Utils::ViewController>(m_ctx, std::move(home));
        // Only the Link tab shows the stack; its top page may redraw in place.
        m_stackListener = m_stack->createListener([this] {
            if (m_tab == kContacts || m_tab == kRecents) return;
            // A page that brings itself up to date keeps its view; else the tab's content is made anew.
            rebuild(!(m_content && m_stack->refreshTop()));
        });
    }
    return m_stack->createWidget(this);
}

QWidget* InviteDialog::header(bool pushed)
{
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    if (pushed) {
        QWidget* back = Widgets::Button::roundBack(m_ctx, [this] {
            if (m_stack && m_stack->pages().size() > 1) m_stack->popPage();
        });
        back->setObjectName("inviteBack");
        titleRow->addWidget(back);
    } else {
        // A gap as wide as the round button takes the back button's place, which keeps the title
        // centred against the close button at the other end.
        titleRow->addSpacing(Widgets::Button::kRoundSize);
    }
    auto* title = new QLabel(titleText());
    title->setObjectName("inviteTitle");
    title->setAlignment(Qt::AlignCenter);
    title->setFont(Widgets::KitFont::semibold(20));
    titleRow->addWidget(title, 1);
    // The dialog frame's close button: this dialog only, while it is still shown.
    QWidget* close = Widgets::Button::roundClose(m_ctx, [this] {
        if (Widgets::OverlayLayer::isShown(m_ctx, this)) Widgets::OverlayLayer::closeDialog(m_ctx, this);
    });
    close->setObjectName("inviteClose");
    titleRow->addWidget(close);
    column->addLayout(titleRow);
    if (!pushed) {
        column->addSpacing(20);
        column->addWidget(Widgets::TextTabs::create({Widgets::TextTabs::button(
                                                         m_tab != kContacts && m_tab != kRecents,
                                                         [this] { setTab(kLink); }, "Link"),
                                                     Widgets::TextTabs::button(
                                                         m_tab == kContacts, [this] { setTab(kContacts); }, "Contacts"),
                                                     Widgets::TextTabs::button(
                                                         m_tab == kRecents, [this] { setTab(kRecents); }, "Recents")}));
    }
    return box;
}

QWidget* InviteDialog::content()
{
    if (m_tab == kRecents)
        return new RecentPicker(m_ctx, m_selection, [this] {
            if (m_selection->isNotEmpty() != m_inviteShown) rebuild(false);
        });
    if (m_tab == kContacts) {
        Contacts::ContactsPickerWidget::Options o;
        o.model = m_selection;
        o.withModeSelector = false;
        o.searchHolderText = "Enter name or number";
        return new Contacts::ContactsPickerWidget(m_ctx, std::move(o));
    }
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 20, 0, 0);
    column->setSpacing(0);
    column->addWidget(linkTab(), 1);
    return box;
}

QWidget* InviteDialog::footer()
{
    if (!m_inviteShown) return nullptr;
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QString("background: %1;").arg(QColor::fromRgba(Widgets::KitColors::divider).name()));
    column->addWidget(line);
    column->addSpacing(12);
    Widgets::ButtonTextOptions o;
    o.width = 160;
    o.height = 37;
    QWidget* invite = Widgets::Button::withText([this] { doInvite(); }, "Invite", o);
    invite->setObjectName("inviteButton");
    column->addWidget(invite, 0, Qt::AlignRight);
    return box;
}

// Compares the wanted state with what each row was last made for. Example: the first contact
// picked on the Contacts tab calls rebuild(false) with inviteShown true and m_inviteShown false,
// so the header and picker stay and footer() alone runs. A move to the Link tab then makes
// inviteShown false, which replaces header, content and footer, though the contact stays selected.
void InviteDialog::rebuild(bool withContent)
{
    const bool pushed = m_stack && m_stack->pages().size() > 1 && m_tab != kContacts && m_tab != kRecents;
    const bool inviteShown = m_selection->isNotEmpty() && m_tab != kLink && (m_tab == kContacts || m_tab == kRecents);
    const bool footerChanged = !m_built || inviteShown != m_inviteShown;
    // Stored before footer() is called, as footer() decides by this field; footerChanged had to be
    // worked out from the old value above.
    m_inviteShown = inviteShown;
    // The title row and the tabs stay while they show the same (the pointer on the close button or a
    // tab keeps its hover); so does the Invite row.
    if (!m_header || pushed != m_headerPushed || m_tab != m_headerTab) {
        Widgets::replaceInLayout(m_column, m_header, header(pushed), 0);
        m_headerPushed = pushed;
        m_headerTab = m_tab;
    }
    if (withContent || !m_content) Widgets::replaceInLayout(m_column, m_content, content(), 1, 1);
    if (footerChanged) Widgets::replaceInLayout(m_column, m_footer, footer(), m_column->count());
    m_built = true;
}

void InviteDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
}

void InviteDialog::doInvite()
{
    for (const TKD::Zaz::ZazSelectedContact& c : m_selection->selection()) {
        TKD::TkdStartCallInfo info;
        info.toUID = c.userId;
        info.toNumberValue = c.dialNumber();
        info.toNumberDisplay = c.displayNumber();
        // A selected entry may have no contact behind it; the call then goes out with its uid and
        // numbers, and the name and avatar stay as TkdStartCallInfo sets them.
        if (c.contact) {
            info.toName = c.contact->displayName();
            info.toAvatar = c.contact->avatarUrl();
        }
        m_call->addCall(info);
    }
    // Comes last, since the loop above still needs the dialog's selection and call.
    Widgets::OverlayLayer::closeDialog(m_ctx, this);
}

} // namespace Tallik::Calls
