/*
 * Pops up the list of things that can be added to a message and runs the one picked. The entries
 * depend on the kind of chat and on whether the user's payment status allows invoices, and they
 * are rebuilt when that status changes while the menu is up. Each entry closes the menu before it
 * runs its action. One pointer per window context records the menu on show, and show, hide and the
 * overlay's close callback all work through it.
 */
#include "Tallik/Chat/MsgAddMenu.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazSendMsgTask.h"
#include "TKD/Zaz/ZazStripeInvoiceInfo.h"
#include "Tallik/Chat/AddMenuActions.h"
#include "Tallik/Chat/AttachmentsList.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Utils/StripeStatusManager.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace Tallik::Chat {

using namespace Tallik::Widgets;

namespace {

// Null when the context has no client yet or the client has no main persona.
std::shared_ptr<TKD::Zaz::ZazPersona> mainPersonaOf(TKD::UiContext& ctx)
{
    auto* client = TKD::Zaz::ZazClient::single(ctx);
    return client ? client->mainPersona() : nullptr;
}

} // namespace

MsgAddMenu::MsgAddMenu(TKD::UiContext& ctx, AttachmentsList& list, std::shared_ptr<TKD::Zaz::ZazChat> chat,
                       QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_list(list), m_chat(std::move(chat))
{
    setObjectName("MsgAddMenu");
    setFocusPolicy(Qt::NoFocus);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor::fromRgba(KitColors::withAlpha(KitColors::black, 30)));
    setGraphicsEffect(shadow);
    // Registered for the life of the widget; the destructor removes it again.
    Utils::StripeStatusManager::of(ctx).addObserver(this);
    // Read before rebuild, which relies on the flag to decide on the Invoice entry.
    m_isInvoiceEnabled = invoiceStatus();
    rebuild();
}

MsgAddMenu::~MsgAddMenu()
{
    Utils::StripeStatusManager::of(m_ctx).removeObserver(this);
}

// Invoices need a known status that reads exactly "charges_enabled"; a missing persona or status
// counts as no.
bool MsgAddMenu::invoiceStatus() const
{
    auto main = mainPersonaOf(m_ctx);
    if (!main) return false;
    const auto status = Utils::StripeStatusManager::of(m_ctx).statusForSubId(int64_t(main->uid()));
    return status && status->status == "charges_enabled";
}

void MsgAddMenu::onStripeStatusUpdated(int64_t subscriptionId)
{
    auto main = mainPersonaOf(m_ctx);
    // Updates for other ids are ignored, and so are those that reach a menu which is no longer the
    // one on show.
    if (!main || int64_t(main->uid()) != subscriptionId || shown(m_ctx) != this) return;
    m_isInvoiceEnabled = invoiceStatus();
    rebuild();
}

void MsgAddMenu::rebuild()
{
    const bool sms = m_chat && m_chat->isSMS();
    auto& actions = m_ctx.single<AddMenuActions>();
    // Wraps an action that may not be set. The entry is listed either way, and a tap without an
    // action or a chat only writes a log line.
    auto hook = [this](const char* label, const AddMenuActions::Action& a) -> std::function<void()> {
        return [this, label, a] {
            if (a && m_chat)
                a(m_list, *m_chat);
            else
                m_ctx.log.debug(QString("Add menu: %1 is not available").arg(label));
        };
    };
    // Entries appear in the order they are pushed. An SMS chat gets just Dropbox Sign, the one
    // entry without a condition.
    m_entries.clear();
    if (!sms && m_isInvoiceEnabled)
        m_entries.push_back(_action(
            "assets/img/dollar-sign.svg", [this] { _sendInvoice(); }, "Invoice"));
    if (!sms)
        m_entries.push_back(_action(
            "assets/img/bar-chart.svg", [this] { m_list.addNewPoll(); }, "Poll"));
    if (!sms) m_entries.push_back(_action("assets/img/dropbox.svg", hook("Dropbox", actions.dropbox), "Dropbox"));
    m_entries.push_back(_action("assets/img/drop_box_sign.svg", hook("Dropbox Sign", actions.dropboxSign),
                                "Dropbox Sign"));
    if (!sms)
        m_entries.push_back(_action("assets/img/users.svg", hook("Meeting request", actions.meetingRequest),
                                    "Meeting request"));
    if (!sms)
        m_entries.push_back(_action(
            "assets/img/user-fat.svg", [this] { m_list.addNewContact(); }, "Contact"));
    if (!sms)
        m_entries.push_back(_action(
            "assets/img/file-unknown.svg", [this] { m_list.addNewFile(); }, "File"));

    const QFontMetrics fm(KitFont::regular(16));
    // The widest label sets the menu's width, so it is measured after the list is complete.
    int widest = 0;
    for (const Entry& e : m_entries) widest = std::max(widest, fm.horizontalAdvance(e.label));
    // A menu on screen stands on its bottom edge above the add button: an entry that comes or goes
    // moves its top.
    const bool placed = isVisible();
    // Read before the resize, which keeps the top and would move the bottom.
    const int bottom = geometry().bottom();
    setFixedSize(2 * kPadding + kIcon + kGap + widest, 2 * kPadding + int(m_entries.size()) * kRowHeight);
    // QRect::bottom() is y + height - 1, hence the 1. A menu at y 100 and 200 high has bottom 299;
    // shrunk to 160 it moves to y 140 and still ends at 299.
    if (placed) move(x(), bottom + 1 - height());
    update();
}

void MsgAddMenu::_sendInvoice()
{
    auto& dialog = m_ctx.single<AddMenuActions>().sendInvoiceDialog;
    if (!dialog || !m_chat) {
        m_ctx.log.debug("Add menu: Invoice is not available");
        return;
    }
    // The menu is gone when the dialog reports: the send holds the chat, not the menu.
    TKD::UiContext* ctx = &m_ctx;
    std::weak_ptr<TKD::Zaz::ZazChat> chat = m_chat;
    // The dialog hands back an amount and a description. If the chat no longer exists by then,
    // nothing is sent.
    dialog([ctx, chat](int64_t amount, const QString& description) {
        auto target = chat.lock();
        if (!target) return;
        auto task = std::make_shared<TKD::Zaz::ZazSendMsgTask>(*ctx);
        task->text = "Invoice";
        // The invoice itself travels as the message's metadata, next to the plain text.
        task->appMeta = TKD::Zaz::ZazStripeInvoiceInfo::makeAppMeta(amount, description, false);
        target->sendMessageEx(task);
    });
}

// Wraps each entry's action so that a mouse click and tap() behave alike: both close the menu
// first, then run the action.
MsgAddMenu::Entry MsgAddMenu::_action(const QString& icon, std::function<void()> action, const QString& label)
{
    return {label, icon, [ctx = &m_ctx, action = std::move(action)] {
                // Copied first: closing the menu may take this entry with it.
                const auto run = action;
                hide(*ctx);
                if (run) run();
            }};
}

// Runs the first entry with this label as a click would, and returns false when the menu has no
// such entry.
bool MsgAddMenu::tap(const QString& label)
{
    for (const Entry& e : m_entries)
        if (e.label == label) {
            // Copied because running it closes the menu, which may destroy the entries being
            // looped over.
            const auto action = e.action;
            action();
            return true;
        }
    return false;
}

void MsgAddMenu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(path, Qt::white);
    p.setFont(KitFont::regular(16));
    p.setPen(QColor::fromRgba(KitColors::darkText));
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const int top = kPadding + int(i) * kRowHeight;
        // The icon is centred in its row: half of the height left over goes above it.
        const QRect icon(kPadding, top + (kRowHeight - kIcon) / 2, kIcon, kIcon);
        p.drawPixmap(icon,
                     Style::AssetStore::of(m_ctx).pixmap(m_entries[i].icon, icon.size(),
                                                         QColor::fromRgba(KitColors::darkText), devicePixelRatioF()));
        // QRect::right() is the last pixel inside the icon, so 1 is added before the gap. The text
        // rectangle may run past the right edge, as the widget's width already fits the longest
        // label.
        p.drawText(QRect(icon.right() + 1 + kGap, top, width(), kRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   m_entries[i].label);
    }
}

void MsgAddMenu::mouseReleaseEvent(QMouseEvent* e)
{
    const int row = (int(e->position().y()) - kPadding) / kRowHeight;
    // The check on y is needed beside the one on row: integer division rounds toward zero, so a
    // point just inside the top padding would give row 0 and trigger the first entry.
    if (e->position().y() < kPadding || row < 0 || row >= int(m_entries.size())) return;
    // A copy, for the same reason as in tap().
    const auto action = m_entries[size_t(row)].action;
    action();
}

void MsgAddMenu::show(TKD::UiContext& ctx, QWidget* anchor, AttachmentsList& list,
                      std::shared_ptr<TKD::Zaz::ZazChat> chat)
{
    auto* menu = new MsgAddMenu(ctx, list, std::move(chat));
    // Recorded before the overlay shows it, so shown() already returns this menu during placement.
    _shownMenu(ctx) = menu;
    QPointer<MsgAddMenu> weak(menu);
    TKD::UiContext* c = &ctx;
    OverlayLayer::showAboveLeft(ctx, anchor, menu, [c, weak] {
        auto& shownMenu = _shownMenu(*c);
        // Clears the record only if it still names this menu; a late close of an older one leaves
        // a newer menu recorded.
        if (shownMenu == weak) shownMenu = nullptr;
    });
}

void MsgAddMenu::hide(TKD::UiContext& ctx)
{
    auto& shownMenu = _shownMenu(ctx);
    if (!shownMenu) return;
    QWidget* menu = shownMenu;
    // Cleared before the removal, so code that runs during it sees no shown menu and a nested hide
    // returns at once.
    shownMenu = nullptr;
    OverlayLayer::remove(ctx, menu);
}

MsgAddMenu* MsgAddMenu::shown(TKD::UiContext& ctx)
{
    return _shownMenu(ctx);
}

// The record lives in the context, which gives each context its own. Being a QPointer, it turns
// null by itself if the widget is deleted in some other way.
QPointer<MsgAddMenu>& MsgAddMenu::_shownMenu(TKD::UiContext& ctx)
{
    struct Shown {
        explicit Shown(TKD::UiContext&) {}
        QPointer<MsgAddMenu> menu;
    };
    return ctx.single<Shown>().menu;
}

} // namespace Tallik::Chat
