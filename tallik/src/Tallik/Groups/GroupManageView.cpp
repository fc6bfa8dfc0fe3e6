/*
 * Fills a scroll area with one group's management page, building the content once and changing it
 * in place from then on. The constructor takes a filter of the group's members and listens to it;
 * a change there, or a new record through setGroup, ends in rebuild(), which refreshes the member
 * count and chips first and then the part below the numbers panel. That part is torn down and made
 * again when the group goes from having numbers to having none, or back. Press handlers hold a
 * guarded pointer to the view and read the group record at the press, so sections built earlier
 * open pages with the current record.
 */
#include "Tallik/Groups/GroupManageView.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazPhoneNumberManager.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/CallFlow/IvrPresetsPanel.h"
#include "Tallik/Groups/GroupMembersPage.h"
#include "Tallik/Groups/GroupPage.h"
#include "Tallik/Groups/GroupProfilePage.h"
#include "Tallik/Groups/GroupView.h"
#include "Tallik/Groups/GroupWidget.h"
#include "Tallik/Numbers/ManageNumbersPanel.h"
#include "Tallik/Privacy/AccessControlPage.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Avatars/ContactAvatar.h"
#include "Tallik/Widgets/CardLayoutWidget.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Widgets/Layout/FlowLayout.h"
#include "Tallik/Widgets/Layout/Panel.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::Groups {

using namespace Widgets;

namespace {

constexpr int kMargin = 24;

// The member chips' area: as high as its wrapped chips up to 72, scrolling beyond.
class ChipsArea : public QScrollArea {
public:
    static constexpr int kMaxHeight = 72;

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        // The base class goes first, as it fits the viewport and the chips' widget to the new
        // size, and the height below is worked out from the viewport's width.
        QScrollArea::resizeEvent(e);
        if (!widget()) return;
        const int h = std::min(kMaxHeight, widget()->heightForWidth(viewport()->width()));
        // Chips needing 34 make the area 34 high, chips needing 130 make it 72 and scroll.
        // heightForWidth gives -1 for a widget without a height for its width, which h > 0 keeps
        // out. Setting the height brings another resize event, and the comparison with height()
        // ends that round.
        if (h > 0 && h != height()) setFixedHeight(h);
    }
};

// Null without a client as well as without a selected persona, so callers test the result before
// use.
std::shared_ptr<TKD::Zaz::ZazPersona> selectedPersona(TKD::UiContext& ctx)
{
    auto* client = TKD::Zaz::ZazClient::single(ctx);
    return client ? client->selectedPersona() : nullptr;
}

} // namespace

GroupManageView::GroupManageView(TKD::UiContext& ctx, Push push, std::optional<TKD::Zaz::ZazGroupInfo> group,
                                 QWidget* parent)
    : QScrollArea(parent), m_ctx(ctx), m_push(std::move(push)), m_group(GroupPage::freshRecord(ctx, std::move(group)))
{
    setObjectName("groupManageScroll");
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto persona = selectedPersona(ctx);
    // Without a group, a persona or a contacts list the filter stays null; the code below then
    // shows no chips and takes the count from elsewhere.
    if (m_group && persona && persona->contactsList()) {
        m_members = persona->contactsList()->createGroupFilter(m_group->groupId);
        if (m_members) {
            m_members->setFilter(TKD::Zaz::ZazContactsFilter::kEvery, QString());
            // Every later change of the members redraws the view on the next turn of the event loop.
            m_membersListener = m_members->createSimpleListener([this, alive = std::weak_ptr<bool>(m_alive)] {
                if (!alive.lock() || m_rebuildPending) return;
                // Several changes within one turn lead to one rebuild: the first sets the flag and
                // the others return early. The flag is cleared before rebuild() runs, so a change
                // reported during the rebuild schedules another turn instead of being lost.
                m_rebuildPending = true;
                m_ctx.scheduler().after(0, [this, alive] {
                    if (!alive.lock()) return;
                    m_rebuildPending = false;
                    rebuild();
                });
            });
        }
    }
    // The first call builds the content and fills it, so the view is complete when the constructor
    // returns and redraws() starts at 1.
    rebuild();
}

GroupManageView::~GroupManageView()
{
    *m_alive = false;
    // The listener is taken off while the filter still stands. The view holds the one strong
    // reference to m_alive, so a turn still waiting in the scheduler finds its weak pointer
    // expired once the view is gone and does not touch it.
    if (m_members) {
        if (m_membersListener) m_members->removeListener(m_membersListener);
        m_members->destroy();
    }
}

bool GroupManageView::hasPhoneNumbers(TKD::UiContext& ctx, const std::optional<TKD::Zaz::ZazGroupInfo>& group)
{
    // A missing group or manager counts as having no numbers. The lookup goes by the group's
    // subscription id, not by its groupId.
    if (!group) return false;
    auto* m = TKD::Zaz::ZazPhoneNumberManager::instance(ctx);
    if (!m) return false;
    m->tryUpdate();
    return !m->loadNumbersFor(GroupPage::subscriptionIdOf(*group)).empty();
}

void GroupManageView::rebuild()
{
    // Built once; a change of the members brings what depends on them up to date in place, so the
    // numbers panel, the sections' hovers and presses, the texts' selections and the chips' scroll
    // position stay.
    if (!widget()) setWidget(content());
    // Counts passes, not visible changes: a pass that finds everything the same adds one too.
    ++m_redraws;
    refreshMembers();
    refreshNumbers();
}

QWidget* GroupManageView::content()
{
    auto* view = new QWidget;
    view->setObjectName("groupManageView");
    view->setMaximumWidth(kMaxWidth);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(kMargin, 16, kMargin, 24);
    column->setSpacing(10);
    // The name bold in at most 3 lines and the bio in at most 20, cut with an ellipsis, selectable.
    auto* title = KitLabel::make(QString(), KitFont::bold(20), QColor::fromRgba(KitColors::darkText));
    title->setObjectName("groupManageName");
    title->setWordWrap(true);
    title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(title);
    m_title = title;
    auto* bio = KitLabel::make(QString(), KitFont::regular(14), QColor::fromRgba(KitColors::grey));
    bio->setObjectName("groupManageBio");
    bio->setWordWrap(true);
    bio->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(bio);
    m_bio = bio;
    // Needs m_title and m_bio, which are set just above; it also hides the bio label when there is
    // no text for it.
    showTexts();
    m_profile = profileSection();
    column->addWidget(m_profile);
    column->addWidget(membersSection());
    // A layout of its own, so that refreshNumbers() can clear the presets and the privacy section
    // without touching the numbers panel above them. It stays empty here until that first refresh.
    m_tail = new QVBoxLayout;
    m_tail->setContentsMargins(0, 0, 0, 0);
    m_tail->setSpacing(column->spacing());
    if (m_group) {
        Numbers::ManageNumbersPanel::Options o;
        o.owner = GroupPage::subscriptionIdOf(*m_group);
        o.caption = "External communication";
        o.assignHint =
            QString("Assign a phone number to the group to enable people outside of the group to reach group "
                    "members");
        o.lastNumberQuestion = "Do you want to unassign the last number and make this group inactive?";
        o.topMargin = 16;
        column->addWidget(new Numbers::ManageNumbersPanel(m_ctx, o));
    }
    column->addLayout(m_tail);
    column->addStretch();
    // refreshNumbers() returns early while this is unset, so it has to be set before rebuild()
    // goes on to the refreshes.
    m_view = view;
    return view;
}

void GroupManageView::refreshNumbers()
{
    if (!m_group || !m_view) return;
    const bool numbers = hasPhoneNumbers(m_ctx, m_group);
    // m_numbersShown starts empty, which equals neither true nor false, so the first pass builds
    // the tail for a group without numbers too. After that, going from two numbers to three
    // changes nothing here, while going from one to none makes the tail anew.
    if (m_numbersShown != numbers) {
        // The presets (while the group has numbers) and the privacy section, whose caption and
        // target follow the numbers.
        clearLayout(m_tail);
        m_presets = nullptr; // it goes with the cleared part
        m_numbersShown = numbers;
        if (numbers) {
            // The slot is added ahead of the privacy section, so the presets stand above that
            // section although they are put in later.
            m_presetsSlot = new QVBoxLayout;
            m_presetsSlot->setContentsMargins(0, 0, 0, 0);
            m_tail->addLayout(m_presetsSlot);
        }
        m_tail->addWidget(privacySection(numbers));
    }
    if (!numbers || !m_presetsSlot) return;
    // The presets get the group's members in filter order (the member order of "one_by_one").
    CallFlow::IvrPresetsPanel::Members contacts;
    for (uint32_t i = 0; m_members && i < m_members->size(); ++i)
        if (auto contact = m_members->at(i)) {
            contact->loadShortInfo(m_members.get());
            contacts.push_back(std::move(contact));
        }
    QWidget* presets = CallFlow::IvrPresetsPanel::keep(m_presets, m_ctx, int64_t(GroupPage::subscriptionIdOf(*m_group)),
                                                       int64_t(m_group->groupId), m_view, std::move(contacts));
    // The panel may already be in the slot from an earlier pass, and it is added just when the
    // layout does not hold it.
    if (m_presetsSlot->indexOf(presets) < 0) m_presetsSlot->addWidget(presets);
}

void GroupManageView::showTexts()
{
    // 500 less a margin of 24 on each side gives 452. The texts are cut for this widest column, so
    // the cut does not depend on the view's current width and a resize needs no new cut.
    const int textWidth = kMaxWidth - 2 * kMargin;
    const QString name = m_group ? m_group->info.displayName() : QString();
    const QString titleShown = CardLayoutWidget::elideLines(name, KitFont::bold(20), textWidth, GroupView::kTitleLines);
    // The label is left alone when the cut text is the same, so a new record that differs
    // elsewhere does not disturb a selection in it.
    if (m_title->text() != titleShown) m_title->setText(titleShown);
    const QString bio = m_group ? m_group->info.bio : QString();
    const QString bioShown =
        bio.isEmpty() ? QString()
                      : CardLayoutWidget::elideLines(bio, KitFont::regular(14), textWidth, CardLayoutWidget::kBioLines);
    if (m_bio->text() != bioShown) m_bio->setText(bioShown);
    // Hidden, not shown empty, for a group without a bio.
    m_bio->setVisible(!bio.isEmpty());
}

QWidget* GroupManageView::profileSection()
{
    TKD::UiContext& ctx = m_ctx;
    const Push push = m_push;
    QPointer<GroupManageView> self(this);
    const TKD::Zaz::ZazContactInfo info = m_group ? m_group->info : TKD::Zaz::ZazContactInfo{};
    // Remembered as the picture on show, so that setGroup() can tell a new picture from a mere
    // change of name or bio.
    m_pictureShown = info.avatarInfo();
    QWidget* profile = Panel::navSectionWithAvatar(ctx, info, Avatar2::kUsersIcon, "Edit Group profile", [&ctx, push, self] {
        if (self) push(GroupProfilePage::open(ctx, self->m_group));
    });
    profile->setObjectName("groupManageProfile");
    return profile;
}

void GroupManageView::setGroup(std::optional<TKD::Zaz::ZazGroupInfo> group)
{
    // The members filter was made for the first group's id and is not made again, so a record of
    // another group would show one group's name over another's members. It is ignored, as is an
    // empty record.
    if (!group || !m_group || group->groupId != m_group->groupId) return;
    m_group = GroupPage::freshRecord(m_ctx, std::move(group));
    if (m_title && m_bio) showTexts();
    // The profile section stays, with a press on it: name and bio change in place.
    if (m_profile) {
        // Compared with the old picture before that is overwritten; the flag passed on says
        // whether the avatar has to be made anew.
        const TKD::TkdAvatarInfo picture = m_group->info.avatarInfo();
        Panel::showContact(m_ctx, m_profile, m_group->info, Avatar2::kUsersIcon, picture != m_pictureShown);
        m_pictureShown = picture;
    }
    rebuild();
}

uint32_t GroupManageView::membersCount() const
{
    // The count of the members filter, an empty one included (the roster's count without a filter).
    if (m_members) return m_members->size();
    // This fallback gives a number but no contacts, so the section can show a count while its
    // chips stay hidden.
    if (auto persona = selectedPersona(m_ctx); m_group && persona && persona->usersList())
        return persona->usersList()->groupMembersCount(m_group->groupId);
    return 0;
}

QWidget* GroupManageView::membersSection()
{
    auto* section = new QWidget;
    auto* l = new QHBoxLayout(section);
    l->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->addWidget(KitLabel::make("Edit members", KitFont::semibold(15), QColor::fromRgba(KitColors::darkText)));
    m_count = KitLabel::make(QString(), KitFont::regular(13), QColor::fromRgba(KitColors::grey));
    m_count->setObjectName("groupManageMembers");
    texts->addWidget(m_count);
    // One chip per member (20 px avatar, the name fading, at most 200 wide), wrapping 10 apart in
    // an area at most 72 high that scrolls.
    auto* chips = new ChipsArea;
    chips->setObjectName("groupManageChips");
    chips->setFrameShape(QFrame::NoFrame);
    chips->setWidgetResizable(true);
    chips->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chips->viewport()->setAutoFillBackground(false);
    auto* flow = new QWidget;
    // The layout is set before the widget goes into the scroll area, as QScrollArea::setWidget
    // expects.
    auto* wrap = new FlowLayout(flow, 10);
    wrap->setContentsMargins(0, 4, 0, 0);
    chips->setWidget(flow);
    // Has to follow setWidget(), which turns the widget's background fill on.
    flow->setAutoFillBackground(false);
    chips->hide();
    texts->addWidget(chips);
    m_chips = chips;
    m_chipsFlow = wrap;
    l->addLayout(texts, 1);
    l->addWidget(new AssetIcon(m_ctx, "assets/img/chevron-right.svg", {20, 20}));
    NavSectionOptions o;
    o.title = section;
    TKD::UiContext& ctx = m_ctx;
    const Push push = m_push;
    QPointer<GroupManageView> self(this);
    o.onClick = [&ctx, push, self] {
        if (self) push(std::make_shared<GroupMembersPage>(ctx, self->m_group));
    };
    QWidget* card = Panel::navSection(m_ctx, o);
    card->setObjectName("groupManageMembersSection");
    return card;
}

void GroupManageView::refreshMembers()
{
    if (!m_count) return;
    const uint32_t members = membersCount();
    m_count->setText(GroupWidget::membersText(members));
    if (!m_chips || !m_chipsFlow) return;
    // Read before the chips are cleared: an emptied area has a shorter scroll range, and the bar
    // would clamp its value to that.
    const int offset = m_chips->verticalScrollBar()->value();
    clearLayout(m_chipsFlow);
    for (uint32_t i = 0; m_members && i < members; ++i) {
        auto contact = m_members->at(i);
        // A contact that the filter cannot give is left out, so there may be fewer chips than the
        // count says.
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
        m_chipsFlow->addWidget(chip);
    }
    m_chips->setVisible(m_members && members > 0);
    // A scroll bar clamps what it is given to its range, so the flow is laid out before the old
    // offset goes back. With fewer chips than before, the offset ends at the new maximum.
    m_chipsFlow->activate();
    m_chips->verticalScrollBar()->setValue(offset);
}

QWidget* GroupManageView::privacySection(bool numbers)
{
    NavSectionOptions o;
    o.icon = "sliders.svg";
    o.name = "Privacy and visibility";
    o.text = "Control how people can reach you";
    if (!numbers) o.caption = "Additional settings";
    o.titleType = PanelTitleType::withChevronRight;
    TKD::UiContext& ctx = m_ctx;
    const Push push = m_push;
    QPointer<GroupManageView> self(this);
    // numbers can be held by value, since the section is made again whenever that answer flips.
    // The group and the persona are read at the press instead, and the page opens without a
    // persona id when none is selected.
    o.onClick = [&ctx, push, self, numbers] {
        if (!self || !self->m_group) return;
        const auto& group = self->m_group;
        std::optional<int64_t> personaId;
        if (auto persona = selectedPersona(ctx)) personaId = int64_t(persona->uid());
        push(std::make_shared<Privacy::AccessControlPage>(ctx, int64_t(GroupPage::subscriptionIdOf(*group)), personaId,
                                                          int64_t(group->groupId), numbers));
    };
    QWidget* section = Panel::navSection(m_ctx, o);
    section->setObjectName("groupManagePrivacy");
    return section;
}

} // namespace Tallik::Groups
