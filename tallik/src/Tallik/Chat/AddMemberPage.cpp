#include "Tallik/Chat/AddMemberPage.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazChatsList.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Chat/NewChatNextButton.h"
#include "Tallik/Chat/NewChatPage.h"
#include "Tallik/Chat/NewChatPageGuard.h"
#include "Tallik/Widgets/Controls/NewChatTap.h"
#include "Tallik/Widgets/Controls/CheckBox.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Text/TextLook.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Tallik::Chat {

using namespace Widgets;
using TKD::Zaz::ZazContactsFilter;
using TKD::Zaz::ZazContactsSelectorModel;

AddMemberPage::AddMemberPage(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazChat> chat_)
    : ViewPage(false), chat(std::move(chat_)), m_ctx(ctx), m_selector(std::make_shared<ZazContactsSelectorModel>(ctx))
{}

AddMemberPage::~AddMemberPage()
{
    if (!isDisposed()) onPageDispose();
}

bool AddMemberPage::isPrivate() const
{
    return chat && chat->kind() == TKD::Zaz::ZazChat::Type::Private;
}

QWidget* AddMemberPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    if (!m_selector->filter) {
        auto persona = TKD::Zaz::ZazState::of(m_ctx).selectedPersona();
        if (persona && persona->contactsList()) {
            auto filter = persona->contactsList()->createFilter(TKD::Zaz::ZazContactsList::kAddressBook, 1, false);
            m_selector->filter = filter;
            filter->turnSelfContact(false);
            filter->turnWithGroups(false);
            filter->setFilter(ZazContactsFilter::kEvery, QString());
        }
    }
    m_wasEmpty = m_selector->isEmpty();
    auto* body = new QWidget(parent);
    body->setObjectName("addMemberPage");
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_checkSlot = new QVBoxLayout;
    m_checkSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_checkSlot);
    checkBox();
    Contacts::ContactsPickerWidget::Options options;
    options.model = m_selector;
    options.resolveNumbers = true;
    options.padding = QMargins(16, 0, 16, 12);
    auto changed = whileAlive(*this, [](AddMemberPage& p) {
        if (p.m_selector->isEmpty() == p.m_wasEmpty) return;
        p.m_wasEmpty = p.m_selector->isEmpty();
        p.updateNext();
    });
    options.onModelChanged = [changed](const Contacts::ContactsPickerWidget::Model&) { changed(); };
    m_picker = new Contacts::ContactsPickerWidget(m_ctx, std::move(options));
    column->addWidget(m_picker, 1);
    return body;
}

void AddMemberPage::checkBox()
{
    if (!m_checkSlot) return;
    if (isPrivate()) {
        m_checkSlot->addSpacing(12);
        return;
    }
    auto* row = new QWidget;
    row->setObjectName("shareHistoryRow");
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 12, 16, 12);
    layout->setSpacing(8);
    m_box = CheckBox::build(m_ctx, m_shareHistory,
                            whileAlive(*this, [](AddMemberPage& p, bool on) { p.setShareHistory(on); }),
                            CheckBoxShape::squire);
    m_box->setObjectName("shareHistoryBox");
    // Reached with Tab and toggled with Space, as any check box.
    m_box->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(m_box);
    auto* label = new FadeText("Share history", TextLook{16, QFont::Normal, KitColors::darkText});
    label->setObjectName("shareHistoryLabel");
    layout->addWidget(label, 1);
    attachTap(label, whileAlive(*this, [](AddMemberPage& p) { p.setShareHistory(!p.m_shareHistory); }));
    m_checkSlot->addWidget(row);
    m_checkRow = row;
}

void AddMemberPage::setShareHistory(bool on)
{
    m_shareHistory = on;
    // The row stays: the box shows the new value in place, keeping its focus, press and hover.
    if (m_box) m_box->setValue(on);
}

QWidget* AddMemberPage::rightButton(QWidget* parent)
{
    m_next = new NewChatNextButton(m_ctx, nullptr, parent);
    updateNext();
    return m_next;
}

void AddMemberPage::updateNext()
{
    if (!m_next) return;
    m_next->setAction(m_selector->isNotEmpty()
                          ? std::function<void()>(whileAlive(*this, [](AddMemberPage& p) { p.onNext(); }))
                          : std::function<void()>());
}

void AddMemberPage::onNext()
{
    if (isPrivate()) {
        std::vector<uint64_t> uids;
        for (uint64_t uid : m_selector->selectedUIDs())
            if (uid != 0) uids.push_back(uid);
        if (uids.empty()) {
            m_ctx.log.panic("Zero uids selected for add chat members");
            return;
        }
        auto persona = TKD::Zaz::ZazState::of(m_ctx).selectedPersona();
        if (!persona || !persona->chatsList()) return;
        NewChatPage::selectChat(m_ctx, controller(), persona->chatsList()->startGroupChat(uids, chat, false));
        return;
    }
    for (const auto& entry : m_selector->selection()) {
        if (entry.userId == 0 || !chat || !chat->handle()) continue;
        m_ctx.zaz.chat_addMember(chat->handle(), entry.userId, m_shareHistory ? 1 : 0);
    }
    popPage();
}

void AddMemberPage::onPageDispose()
{
    if (isDisposed()) return;
    if (m_selector->filter) m_selector->filter->destroy();
    ViewPage::onPageDispose();
}

} // namespace Tallik::Chat
