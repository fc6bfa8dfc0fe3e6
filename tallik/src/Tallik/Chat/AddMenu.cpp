#include "Tallik/Chat/AddMenu.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazSendMsgTask.h"
#include "TKD/Zaz/ZazStripeInvoiceInfo.h"
#include "Tallik/Chat/AddMenuActions.h"
#include "Tallik/Chat/EditorAttachmentsList.h"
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

std::shared_ptr<TKD::Zaz::ZazPersona> mainPersonaOf(TKD::UiContext& ctx)
{
    auto* client = TKD::Zaz::ZazClient::single(ctx);
    return client ? client->mainPersona() : nullptr;
}

} // namespace

AddMenu::AddMenu(TKD::UiContext& ctx, EditorAttachmentsList& list, std::shared_ptr<TKD::Zaz::ZazChat> chat,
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
    Utils::StripeStatusManager::of(ctx).addObserver(this);
    m_isInvoiceEnabled = invoiceStatus();
    rebuild();
}

AddMenu::~AddMenu()
{
    Utils::StripeStatusManager::of(m_ctx).removeObserver(this);
}

bool AddMenu::invoiceStatus() const
{
    auto main = mainPersonaOf(m_ctx);
    if (!main) return false;
    const auto status = Utils::StripeStatusManager::of(m_ctx).statusForSubId(int64_t(main->uid()));
    return status && status->status == "charges_enabled";
}

void AddMenu::onStripeStatusUpdated(int64_t subscriptionId)
{
    auto main = mainPersonaOf(m_ctx);
    if (!main || int64_t(main->uid()) != subscriptionId || shown(m_ctx) != this) return;
    m_isInvoiceEnabled = invoiceStatus();
    rebuild();
}

void AddMenu::rebuild()
{
    const bool sms = m_chat && m_chat->isSMS();
    auto& actions = m_ctx.single<AddMenuActions>();
    auto hook = [this](const char* label, const AddMenuActions::Action& a) -> std::function<void()> {
        return [this, label, a] {
            if (a && m_chat)
                a(m_list, *m_chat);
            else
                m_ctx.log.debug(QString("Add menu: %1 is not available").arg(label));
        };
    };
    m_entries.clear();
    if (!sms && m_isInvoiceEnabled)
        m_entries.push_back({"Invoice", "assets/img/dollar-sign.svg", [this] { _sendInvoice(); }});
    if (!sms) m_entries.push_back({"Poll", "assets/img/bar-chart.svg", hook("Poll", actions.poll)});
    if (!sms) m_entries.push_back({"Dropbox", "assets/img/dropbox.svg", hook("Dropbox", actions.dropbox)});
    m_entries.push_back({"Dropbox Sign", "assets/img/drop_box_sign.svg", hook("Dropbox Sign", actions.dropboxSign)});
    if (!sms)
        m_entries.push_back({"Meeting request", "assets/img/users.svg",
                             hook("Meeting request", actions.meetingRequest)});
    if (!sms) m_entries.push_back({"Contact", "assets/img/user-fat.svg", [this] { m_list.addNewContact(); }});
    if (!sms) m_entries.push_back({"File", "assets/img/file-unknown.svg", [this] { m_list.addNewFile(); }});

    const QFontMetrics fm(KitFont::regular(16));
    int widest = 0;
    for (const Entry& e : m_entries) widest = std::max(widest, fm.horizontalAdvance(e.label));
    setFixedSize(2 * kPadding + kIcon + kGap + widest, 2 * kPadding + int(m_entries.size()) * kRowHeight);
    update();
}

void AddMenu::_sendInvoice()
{
    auto& dialog = m_ctx.single<AddMenuActions>().sendInvoiceDialog;
    if (!dialog || !m_chat) {
        m_ctx.log.debug("Add menu: Invoice is not available");
        return;
    }
    // The menu is gone when the dialog reports: the send holds the chat, not the menu.
    TKD::UiContext* ctx = &m_ctx;
    std::weak_ptr<TKD::Zaz::ZazChat> chat = m_chat;
    dialog([ctx, chat](int64_t amount, const QString& description) {
        auto target = chat.lock();
        if (!target) return;
        auto task = std::make_shared<TKD::Zaz::ZazSendMsgTask>(*ctx);
        task->text = "Invoice";
        task->appMeta = TKD::Zaz::ZazStripeInvoiceInfo::makeAppMeta(amount, description, false);
        target->sendMessageEx(task);
    });
}

void AddMenu::run(std::function<void()> action)
{
    hide(m_ctx);
    if (action) action();
}

bool AddMenu::tap(const QString& label)
{
    for (const Entry& e : m_entries)
        if (e.label == label) {
            run(e.action);
            return true;
        }
    return false;
}

void AddMenu::paintEvent(QPaintEvent*)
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
        const QRect icon(kPadding, top + (kRowHeight - kIcon) / 2, kIcon, kIcon);
        p.drawPixmap(icon,
                     Style::AssetStore::of(m_ctx).pixmap(m_entries[i].icon, icon.size(),
                                                         QColor::fromRgba(KitColors::darkText), devicePixelRatioF()));
        p.drawText(QRect(icon.right() + 1 + kGap, top, width(), kRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   m_entries[i].label);
    }
}

void AddMenu::mouseReleaseEvent(QMouseEvent* e)
{
    const int row = (int(e->position().y()) - kPadding) / kRowHeight;
    if (e->position().y() < kPadding || row < 0 || row >= int(m_entries.size())) return;
    run(m_entries[size_t(row)].action);
}

void AddMenu::show(TKD::UiContext& ctx, QWidget* anchor, EditorAttachmentsList& list,
                   std::shared_ptr<TKD::Zaz::ZazChat> chat)
{
    auto* menu = new AddMenu(ctx, list, std::move(chat));
    ctx.single<Shown>().menu = menu;
    QPointer<AddMenu> weak(menu);
    TKD::UiContext* c = &ctx;
    OverlayLayer::showAboveLeft(ctx, anchor, menu, [c, weak] {
        auto& shown = c->single<Shown>();
        if (shown.menu == weak) shown.menu = nullptr;
    });
}

void AddMenu::hide(TKD::UiContext& ctx)
{
    auto& shown = ctx.single<Shown>();
    if (!shown.menu) return;
    QWidget* menu = shown.menu;
    shown.menu = nullptr;
    OverlayLayer::remove(ctx, menu);
}

AddMenu* AddMenu::shown(TKD::UiContext& ctx)
{
    return ctx.single<Shown>().menu;
}

} // namespace Tallik::Chat
