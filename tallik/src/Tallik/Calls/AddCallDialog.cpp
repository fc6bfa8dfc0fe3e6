#include "Tallik/Calls/AddCallDialog.h"

#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "TKD/Zaz/ZazPhoneHistory.h"
#include "Tallik/Calls/RecentPickRows.h"
#include "Tallik/Contacts/ContactsPickerWidget.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Controls/RadioBox.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Controls/TextTabs.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace Tallik::Calls {

AddCallDialog::AddCallDialog(TKD::UiContext& ctx, const QString& title, Handler onStart, Handler onTransfer,
                             QWidget* parent)
    : QWidget(parent),
      m_ctx(ctx),
      m_title(title),
      m_onStart(std::move(onStart)),
      m_onTransfer(std::move(onTransfer)),
      m_selection(std::make_shared<TKD::Zaz::ZazContactsSelectorModel>(ctx))
{
    setObjectName("addCallDialog");
    m_selection->filter = Contacts::ContactsPickerWidget::createFilter(ctx);
    m_selectionListener = m_selection->addListener([this] { onSelectionChanged(); });
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 0, 16, 16);
    m_column->setSpacing(0);
    rebuild();
}

AddCallDialog::~AddCallDialog()
{
    m_selection->removeListener(m_selectionListener);
    if (m_selection->filter) m_selection->filter->destroy();
}

int64_t AddCallDialog::show(TKD::UiContext& ctx, const QString& title, Handler onStart, Handler onTransfer)
{
    auto* content = new AddCallDialog(ctx, title, std::move(onStart), std::move(onTransfer));
    Widgets::DialogWidget::Options o;
    o.width = 500;
    o.heightFlex = 0.8;
    auto* frame = new Widgets::DialogWidget(ctx, content, title, std::move(o));
    frame->setObjectName("addCallFrame");
    return Widgets::OverlayLayer::showDialog(ctx, frame);
}

void AddCallDialog::setTab(int tab)
{
    if (tab == m_tab) return;
    m_tab = tab;
    rebuild();
}

void AddCallDialog::onSelectionChanged()
{
    const bool hasContact = m_selection->isNotEmpty();
    if (hasContact && m_recent) {
        m_recent.reset();
        markRecents();
    }
    // The picker redraws itself; the buttons follow whether a party is chosen.
    if (hasContact != m_hadContact || hasContact) rebuild(false);
}

void AddCallDialog::selectRecent(const TKD::TkdRecentItem& item)
{
    m_selection->clear();
    m_recent = item;
    if (m_tab != kRecents || !m_recents) return rebuild();
    markRecents();
    rebuild(false);
}

void AddCallDialog::markRecents()
{
    if (!m_recents) return;
    // The list stays, with the pointer on its rows, a press and its offset: only the marks follow.
    const auto history = RecentPickRows::historyOf(m_ctx);
    for (uint32_t i = 0, n = history ? history->size() : 0; i < n; ++i)
        if (QWidget* row = m_recents->widget()->findChild<QWidget*>("addCallRecent" + QString::number(i)))
            if (auto* mark = Widgets::childOf<Widgets::RadioBox>(row))
                mark->setChecked(m_recent && history->group(i).callNumber() == m_recent->callNumber());
}

std::optional<TKD::TkdStartCallInfo> AddCallDialog::startCallInfo() const
{
    TKD::TkdStartCallInfo info;
    if (m_selection->isNotEmpty()) {
        const TKD::Zaz::ZazSelectedContact& c = m_selection->selection().front();
        info.toUID = c.userId;
        info.toNumberValue = c.dialNumber();
        info.toNumberDisplay = c.displayNumber();
        if (c.contact) {
            info.toName = c.contact->displayName();
            info.toAvatar = c.contact->avatarUrl();
        }
    } else if (m_recent) {
        info.toUID = m_recent->tallikUID();
        info.toNumberValue = m_recent->callNumber();
        info.toNumberDisplay = m_recent->displayNumber();
        info.toName = m_recent->name();
    } else {
        return std::nullopt;
    }
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx);
    return session ? session->addMyNumberInfo(info) : std::nullopt;
}

void AddCallDialog::close()
{
    // The dialog frame holds this content.
    QWidget* frame = parentWidget();
    while (frame && !dynamic_cast<Widgets::DialogWidget*>(frame)) frame = frame->parentWidget();
    Widgets::OverlayLayer::closeDialog(m_ctx, frame ? frame : this);
}

void AddCallDialog::doStart()
{
    const std::optional<TKD::TkdStartCallInfo> info = startCallInfo();
    if (!info) {
        m_ctx.log.panic("AddCallDialog unable generate start call info");
        return;
    }
    Handler handler = m_onStart;
    close();
    if (handler) handler(*info);
}

void AddCallDialog::doTransfer()
{
    const std::optional<TKD::TkdStartCallInfo> info = startCallInfo();
    if (!info) return;
    Handler handler = m_onTransfer;
    close();
    if (handler) handler(*info);
}

QWidget* AddCallDialog::tabs()
{
    return Widgets::TextTabs::create({Widgets::TextTabs::button(
                                          m_tab == kContacts, [this] { setTab(kContacts); }, "Contacts"),
                                      Widgets::TextTabs::button(
                                          m_tab == kRecents, [this] { setTab(kRecents); }, "Recents")});
}

QWidget* AddCallDialog::content()
{
    m_recents = nullptr;
    if (m_tab == kContacts) {
        Contacts::ContactsPickerWidget::Options o;
        o.model = m_selection;
        o.singleMode = true;
        return new Contacts::ContactsPickerWidget(m_ctx, std::move(o));
    }
    QScrollArea* scroll = RecentPickRows::build(
        m_ctx, RecentPickRows::historyOf(m_ctx),
        [this](uint32_t, const TKD::TkdRecentItem& item) {
            return m_recent && m_recent->callNumber() == item.callNumber();
        },
        [this](uint32_t, const TKD::TkdRecentItem& item) { selectRecent(item); }, "addCallRecent");
    scroll->setObjectName("addCallRecents");
    m_recents = scroll;
    return scroll;
}

QWidget* AddCallDialog::buttons()
{
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 16, 0, 0);
    column->setSpacing(0);
    const bool chosen = m_selection->isNotEmpty() || m_recent.has_value();
    Widgets::ButtonTextOptions accent;
    accent.height = 37;
    accent.width = std::nullopt;
    if (!m_onTransfer) {
        m_start =
            Widgets::Button::withText(chosen ? std::function<void()>([this] { doStart(); }) : nullptr, "Call", accent);
        m_start->setObjectName("addCallCall");
        m_transfer = nullptr;
        column->addWidget(m_start);
    } else {
        m_transfer = Widgets::Button::withText(chosen ? std::function<void()>([this] { doTransfer(); }) : nullptr,
                                               "Transfer", accent);
        m_transfer->setObjectName("addCallTransfer");
        column->addWidget(m_transfer);
        column->addSpacing(10);
        Widgets::ButtonTextOptions plain = accent;
        plain.bgColor = QColor(Qt::white);
        plain.fgColor = QColor::fromRgba(chosen ? Widgets::KitColors::grey : Widgets::KitColors::lineGrey);
        m_start = Widgets::Button::withText(chosen ? std::function<void()>([this] { doStart(); }) : nullptr,
                                            "Talk first", plain);
        m_start->setObjectName("addCallTalkFirst");
        column->addWidget(m_start);
    }
    return box;
}

void AddCallDialog::rebuild(bool withContent)
{
    m_hadContact = m_selection->isNotEmpty();
    // The tabs and the buttons stay while they show the same (a hover or a press on them outlasts
    // a change of the choice): the tabs for the same tab, the buttons while a party stays chosen.
    if (!m_tabs || m_tab != m_tabsShown) {
        Widgets::replaceInLayout(m_column, m_tabs, tabs(), 0);
        m_tabsShown = m_tab;
    }
    if (withContent || !m_content) {
        Widgets::replaceInLayout(m_column, m_content, content(), 1, 1);
        if (m_recents) m_recentsScroll.restore(m_recents);
    }
    const bool chosen = m_selection->isNotEmpty() || m_recent.has_value();
    if (!m_buttons || chosen != m_buttonsChosen) {
        Widgets::replaceInLayout(m_column, m_buttons, buttons(), m_column->count());
        m_buttonsChosen = chosen;
    }
}

} // namespace Tallik::Calls
