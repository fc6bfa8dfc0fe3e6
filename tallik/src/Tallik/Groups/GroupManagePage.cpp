#include "Tallik/Groups/GroupManagePage.h"

#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazPhoneNumberManager.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/CallFlow/IvrPresetsPanel.h"
#include "Tallik/Groups/GroupInviteController.h"
#include "Tallik/Groups/GroupInvitePage.h"
#include "Tallik/Groups/GroupProfilePage.h"
#include "Tallik/Groups/GroupMembersPage.h"
#include "Tallik/Groups/GroupView.h"
#include "Tallik/Groups/GroupWidget.h"
#include "Tallik/Numbers/ManageNumbersPanel.h"
#include "Tallik/Privacy/AccessControlPage.h"
#include "TKD/TkdAvatarInfo.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Layout/Panel.h"
#include "TallikUtils/TextUtils.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Avatars/ContactAvatar.h"
#include "Tallik/Widgets/CardLayoutWidget.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Layout/FlowLayout.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::Groups {

using namespace Widgets;

namespace {

constexpr int kMaxWidth = 500;
constexpr int kMargin = 24;

// The member chips' area: as high as its wrapped chips up to 72, scrolling beyond.
class ChipsArea : public QScrollArea {
public:
    static constexpr int kMaxHeight = 72;

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QScrollArea::resizeEvent(e);
        if (!widget()) return;
        const int h = std::min(kMaxHeight, widget()->heightForWidth(viewport()->width()));
        if (h > 0 && h != height()) setFixedHeight(h);
    }
};

} // namespace

QWidget* GroupManagePage::createWidget(Utils::ViewController&, QWidget* parent)
{
    takeFreshGroup();
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName("groupManageScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* view = new QWidget;
    view->setObjectName("groupManageView");
    view->setMaximumWidth(kMaxWidth);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(kMargin, 16, kMargin, 24);
    column->setSpacing(10);
    // The name bold in at most 3 lines and the bio in at most 20, cut with an ellipsis, selectable.
    const QString name = m_group ? m_group->info.displayName() : QString();
    const int textWidth = kMaxWidth - 2 * kMargin;
    const QFont titleFont = KitFont::bold(20);
    auto* title = KitLabel::make(CardLayoutWidget::elideLines(name, titleFont, textWidth, GroupView::kTitleLines),
                                 titleFont, QColor::fromRgba(KitColors::darkText));
    title->setObjectName("groupManageName");
    title->setWordWrap(true);
    title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(title);
    if (m_group && !m_group->info.bio.isEmpty()) {
        const QFont bioFont = KitFont::regular(14);
        auto* bio = KitLabel::make(
            CardLayoutWidget::elideLines(m_group->info.bio, bioFont, textWidth, CardLayoutWidget::kBioLines), bioFont,
            QColor::fromRgba(KitColors::grey));
        bio->setObjectName("groupManageBio");
        bio->setWordWrap(true);
        bio->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(bio);
    }
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    column->addWidget(profileSection(weak));
    uint32_t members = 0;
    auto* client = TKD::Zaz::ZazClient::single(m_ctx);
    auto persona = client ? client->selectedPersona() : nullptr;
    if (m_group && persona && persona->usersList()) members = persona->usersList()->groupMembersCount(m_group->groupId);
    // One members filter for the page's life; each update of its list redraws the page.
    if (!m_members && m_group && persona && persona->contactsList()) {
        m_members = persona->contactsList()->createGroupFilter(m_group->groupId);
        if (m_members) {
            TKD::UiContext& ctx = m_ctx;
            m_membersListener = m_members->createListener(nullptr, nullptr, [&ctx, weak] {
                ctx.scheduler().after(0, [weak] {
                    if (auto page = weak.lock()) page->update();
                });
            });
            m_members->setFilter(1, QString());
        }
    }
    if (m_members) members = m_members->size();
    auto* section = new QWidget;
    auto* l = new QHBoxLayout(section);
    l->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->addWidget(KitLabel::make("Edit members", KitFont::semibold(15), QColor::fromRgba(KitColors::darkText)));
    auto* count =
        KitLabel::make(GroupWidget::membersText(members), KitFont::regular(13), QColor::fromRgba(KitColors::grey));
    count->setObjectName("groupManageMembers");
    texts->addWidget(count);
    if (m_members && m_members->size() > 0) {
        // One chip per member (20 px avatar, the name fading, at most 200 wide), wrapping 10 apart in
        // an area at most 72 high that scrolls.
        auto* chips = new ChipsArea;
        chips->setObjectName("groupManageChips");
        chips->setFrameShape(QFrame::NoFrame);
        chips->setWidgetResizable(true);
        chips->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        chips->viewport()->setAutoFillBackground(false);
        auto* flow = new QWidget;
        auto* wrap = new FlowLayout(flow, 10);
        wrap->setContentsMargins(0, 4, 0, 0);
        for (uint32_t i = 0; i < m_members->size(); ++i) {
            auto contact = m_members->at(i);
            if (!contact) continue;
            contact->loadShortInfo(m_members.get());
            auto* chip = new QWidget;
            chip->setObjectName("groupManageChip");
            chip->setMaximumWidth(200);
            auto* row = new QHBoxLayout(chip);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(6);
            ContactAvatar::Options options;
            row->addWidget(ContactAvatar::build(m_ctx, contact, 20, 20, options));
            row->addWidget(new FadeText(contact->displayName(), TextLook{13, QFont::Normal, KitColors::darkText}), 1);
            wrap->addWidget(chip);
        }
        chips->setWidget(flow);
        flow->setAutoFillBackground(false);
        texts->addWidget(chips);
    }
    l->addLayout(texts, 1);
    l->addWidget(new AssetIcon(m_ctx, "assets/img/chevron-right.svg", {20, 20}));
    NavSectionOptions membersSection;
    membersSection.title = section;
    membersSection.onClick = [this, weak] {
        if (weak.lock() && controller()) controller()->pushPage(std::make_shared<GroupMembersPage>(m_ctx, m_group));
    };
    QWidget* membersCard = Panel::navSection(m_ctx, membersSection);
    membersCard->setObjectName("groupManageMembersSection");
    column->addWidget(membersCard);
    followNumbers(weak);
    m_drawnNumbers = numberIds();
    if (m_group) {
        Numbers::ManageNumbersPanel::Options o;
        o.owner = subscriptionIdOf(*m_group);
        o.caption = "External communication";
        o.assignHint =
            QString("Assign a phone number to the group to enable people outside of the group to reach group "
                    "members");
        o.lastNumberQuestion = "Do you want to unassign the last number and make this group inactive?";
        o.topMargin = 16;
        column->addWidget(new Numbers::ManageNumbersPanel(m_ctx, o));
        if (hasPhoneNumbers()) {
            // The presets get the group's members in filter order (the member order of "one_by_one").
            CallFlow::IvrPresetsPanel::Members contacts;
            for (uint32_t i = 0; m_members && i < m_members->size(); ++i)
                if (auto contact = m_members->at(i)) {
                    contact->loadShortInfo(m_members.get());
                    contacts.push_back(std::move(contact));
                }
            column->addWidget(new CallFlow::IvrPresetsPanel(m_ctx, int64_t(subscriptionIdOf(*m_group)),
                                                            int64_t(m_group->groupId), nullptr, std::move(contacts)));
        }
        column->addWidget(privacySection(weak));
    }
    column->addStretch();
    scroll->setWidget(view);
    scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return scroll;
}

QWidget* GroupManagePage::profileSection(const std::weak_ptr<ViewPage>& weak)
{
    QWidget* section = Panel::navSectionWithAvatar(
        m_ctx, m_group ? m_group->info : TKD::Zaz::ZazContactInfo{}, Avatar2::kUsersIcon, "Edit Group profile",
        [this, weak] {
            if (weak.lock() && controller()) controller()->pushPage(GroupProfilePage::open(m_ctx, m_group));
        });
    section->setObjectName("groupManageProfile");
    return section;
}

QWidget* GroupManagePage::privacySection(const std::weak_ptr<ViewPage>& weak)
{
    const bool numbers = hasPhoneNumbers();
    NavSectionOptions o;
    o.icon = "sliders.svg";
    o.name = "Privacy and visibility";
    o.text = "Control how people can reach you";
    if (!numbers) o.caption = "Additional settings";
    o.titleType = PanelTitleType::withChevronRight;
    o.onClick = [this, weak, numbers] {
        if (!weak.lock() || !controller() || !m_group) return;
        auto* client = TKD::Zaz::ZazClient::single(m_ctx);
        auto persona = client ? client->selectedPersona() : nullptr;
        std::optional<int64_t> personaId;
        if (persona) personaId = int64_t(persona->uid());
        controller()->pushPage(std::make_shared<Privacy::AccessControlPage>(m_ctx, int64_t(subscriptionIdOf(*m_group)),
                                                                            personaId, int64_t(m_group->groupId),
                                                                            numbers));
    };
    QWidget* section = Panel::navSection(m_ctx, o);
    section->setObjectName("groupManagePrivacy");
    return section;
}

void GroupManagePage::followNumbers(const std::weak_ptr<ViewPage>& weak)
{
    if (m_numbersListener || !m_group) return;
    auto* manager = TKD::Zaz::ZazPhoneNumberManager::instance(m_ctx);
    if (!manager) return;
    // The presets panel and the privacy caption depend on whether the group has numbers: a number
    // assigned or removed while the page is shown redraws it (other changes leave it as drawn).
    TKD::UiContext& ctx = m_ctx;
    m_numbersListener = manager->createListener([this, &ctx, weak] {
        if (!weak.lock() || numberIds() == m_drawnNumbers) return;
        ctx.scheduler().after(0, [weak] {
            if (auto page = weak.lock()) page->update();
        });
    });
}

std::vector<uint64_t> GroupManagePage::numberIds() const
{
    std::vector<uint64_t> ids;
    auto* m = TKD::Zaz::ZazPhoneNumberManager::instance(m_ctx);
    if (!m_group || !m) return ids;
    for (const auto& n : m->loadNumbersFor(subscriptionIdOf(*m_group))) ids.push_back(n.id);
    return ids;
}

void GroupManagePage::onPageDispose()
{
    if (auto* m = TKD::Zaz::ZazPhoneNumberManager::instance(m_ctx); m && m_numbersListener)
        m->removeListener(m_numbersListener);
    m_numbersListener.reset();
    if (m_members && m_membersListener) m_members->removeListener(m_membersListener);
    m_membersListener.reset();
    if (m_members) m_members->destroy();
    m_members.reset();
    GroupPage::onPageDispose();
}

bool GroupManagePage::hasPhoneNumbers() const
{
    if (!m_group) return false;
    auto* m = TKD::Zaz::ZazPhoneNumberManager::instance(m_ctx);
    if (!m) return false;
    m->tryUpdate();
    return !m->loadNumbersFor(subscriptionIdOf(*m_group)).empty();
}

std::vector<QString> GroupManagePage::menuItems() const
{
    std::vector<QString> items{"Edit profile", "View members", "Invite members", "Delete group"};
    if (m_group && m_group->info.phoneNumbers.empty()) items.push_back("Test call to this group");
    return items;
}

void GroupManagePage::_testCall()
{
    if (!m_group || subscriptionIdOf(*m_group) == 0) return;
    auto* session = TKD::TkdUserSession::current(m_ctx);
    if (!session) return;
    const uint64_t sid = subscriptionIdOf(*m_group);
    session->startOutCall2(sid, "999002+" + QString::number(sid), "999002", {});
}

QWidget* GroupManagePage::buildMenu()
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    std::vector<CMItem> items;
    items.emplace_back("Edit profile", [this, weak] {
        if (weak.lock() && controller()) controller()->pushPage(GroupProfilePage::open(m_ctx, m_group));
    });
    items.emplace_back("View members", [this, weak] {
        if (weak.lock() && controller()) controller()->pushPage(std::make_shared<GroupMembersPage>(m_ctx, m_group));
    });
    items.emplace_back("Invite members", [this, weak] {
        if (weak.lock() && controller()) controller()->pushPage(std::make_shared<GroupInvitePage>(m_ctx, m_group));
    });
    items.emplace_back("Delete group", [this, weak] {
        if (weak.lock()) _deleteGroup();
    });
    if (menuItems().size() > 4)
        items.emplace_back("Test call to this group", [this, weak] {
            if (weak.lock()) _testCall();
        });
    return new ContextMenu(m_ctx, std::move(items));
}

void GroupManagePage::_deleteGroup()
{
    confirmRemoveGroup();
}

} // namespace Tallik::Groups
