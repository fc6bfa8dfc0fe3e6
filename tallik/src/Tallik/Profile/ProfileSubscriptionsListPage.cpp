#include "Tallik/Profile/ProfileSubscriptionsListPage.h"

#include "TKD/UiContext.h"
#include "Tallik/CallFlow/FlowChooseTemplate.h"
#include "Tallik/Profile/ProfileManageSubscription.h"
#include "Tallik/Profile/ProfileNotSelectedPage.h"
#include "Tallik/Profile/ProfileSubscriptionCreate.h"
#include "Tallik/Utils/SubscriptionDisplay.h"
#include "Tallik/Profile/ViewSwap.h"
#include "Tallik/Utils/ProfileUtils.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Badges/VerifiedInfo.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Text/SearchInput.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <map>

namespace Tallik::Profile {

namespace KitColors = Widgets::KitColors;
using TallikRest::Account::SubscriptionType;

namespace {

// A list row: hover background, kept while selected; a top line after the first row.
class Row : public QWidget {
public:
    Row(const TKD::TkdSubscription& shown, bool selected, bool topLine)
        : m_shown(shown), m_selected(selected), m_topLine(topLine)
    {
        setAttribute(Qt::WA_Hover);
    }
    bool selected() const { return m_selected; }
    uint64_t subscriptionId() const { return m_shown.subscriptionId; }
    // Whether the row draws s as it stands (then it stays, with its hover and press).
    bool showsAs(const TKD::TkdSubscription& s, bool topLine) const
    {
        return topLine == m_topLine && s.subscriptionId == m_shown.subscriptionId && s.fullName == m_shown.fullName &&
               s.bio == m_shown.bio && s.stripeVerified == m_shown.stripeVerified &&
               Utils::SubscriptionDisplay::avatarInfo(s) == Utils::SubscriptionDisplay::avatarInfo(m_shown);
    }
    void setSelected(bool selected)
    {
        if (selected == m_selected) return;
        m_selected = selected;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (m_selected || underMouse()) p.fillRect(rect(), QColor::fromRgba(KitColors::lightAccent));
        if (m_topLine) p.fillRect(QRect(0, 0, width(), 1), QColor::fromRgba(KitColors::borderGrey));
    }
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave) update();
        return QWidget::event(e);
    }

private:
    const TKD::TkdSubscription m_shown;
    bool m_selected;
    bool m_topLine;
};

} // namespace

ProfileSubscriptionsListPage::ProfileSubscriptionsListPage(TKD::UiContext& ctx, int type)
    : ViewPage(false),
      m_ctx(ctx),
      m_type(type),
      m_nested(std::make_unique<Utils::ViewController>(ctx, std::make_shared<ProfileNotSelectedPage>(type)))
{
    m_stackListener = m_nested->createListener([this] { onNestedChanged(); });
}

void ProfileSubscriptionsListPage::onNestedChanged()
{
    // The right side follows the stack and the rows their mark; the search field and the list
    // stay as they are. The same page shown at the same depth brings itself up to date in place
    // where it can.
    if (!m_right) return;
    if (m_right->layout()->count() == 0 || !m_nested->refreshTop()) fillRight();
    markSelection();
}

void ProfileSubscriptionsListPage::markSelection()
{
    if (!m_rows) return;
    const uint64_t selected = selectedId();
    for (auto* row : Widgets::childrenOf<Row>(m_rows, Qt::FindDirectChildrenOnly))
        row->setSelected(selected != 0 && row->subscriptionId() == selected);
}

void ProfileSubscriptionsListPage::fillRight()
{
    if (!m_right) return;
    QLayout* layout = m_right->layout();
    // The new view is made while the old one still shows, so a focused field hands its focus on.
    std::vector<QPointer<QWidget>> old;
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) old.emplace_back(w);
        delete item;
    }
    const bool manage = dynamic_cast<ProfileManageSubscription*>(m_nested->currentPage().get()) != nullptr;
    QWidget* view = m_nested->pages().size() <= 1
                        ? m_nested->createWidget(m_right)
                        : m_nested->createWidgetWithTitle(m_right, manage ? Utils::ViewPageTitleType::tiny
                                                                          : Utils::ViewPageTitleType::small);
    layout->addWidget(view);
    ViewSwap::replace(old, view);
}

void ProfileSubscriptionsListPage::onPageActivated()
{
    m_filter.reset();
    if (m_listListener) return;
    auto list = TKD::TkdSubscriptionList::current(m_ctx);
    if (!list) return;
    m_listListener = list->createListener([this](uint64_t) {
        m_filter.reset();
        fillRows();
    });
}

void ProfileSubscriptionsListPage::onPageDeactivated()
{
    if (auto list = TKD::TkdSubscriptionList::current(m_ctx); list && m_listListener)
        list->removeListener(m_listListener);
    m_listListener.reset();
}

void ProfileSubscriptionsListPage::onPageDispose()
{
    m_listScroll.detach();
    onPageDeactivated();
    m_nested->delListener(m_stackListener);
    m_nested->dispose();
    ViewPage::onPageDispose();
}

uint64_t ProfileSubscriptionsListPage::selectedId() const
{
    const auto& pages = m_nested->pages();
    if (pages.size() < 2) return 0;
    auto* manage = dynamic_cast<ProfileManageSubscription*>(pages[1].get());
    return manage ? manage->subscription().subscriptionId : 0;
}

void ProfileSubscriptionsListPage::rebuildItems()
{
    if (m_filter && *m_filter == m_search) return;
    m_filter = m_search;
    const QString pattern = Widgets::SearchInput::removeSpecialChars(m_search).toLower();
    m_items.clear();
    auto list = TKD::TkdSubscriptionList::current(m_ctx);
    if (!list) return;
    for (int32_t i = 0; i < list->listSize(); ++i) {
        TKD::TkdSubscription s = list->at(i);
        if (int(s.category) != m_type) continue;
        if (pattern.isEmpty() || s.fullName.toLower().contains(pattern)) m_items.push_back(std::move(s));
    }
}

void ProfileSubscriptionsListPage::setSearch(const QString& text)
{
    m_search = text;
    fillRows();
}

void ProfileSubscriptionsListPage::select(uint64_t subscriptionId)
{
    auto list = TKD::TkdSubscriptionList::current(m_ctx);
    if (!list) return;
    TKD::TkdSubscription s = list->find(subscriptionId);
    if (s.subscriptionId == 0 || !s.detailsLoaded) return;
    auto page = std::make_shared<ProfileManageSubscription>(m_ctx, s);
    page->setBackButtonType(Utils::ViewPageBackButtonType::close);
    m_nested->setSecondPage(page, true);
}

void ProfileSubscriptionsListPage::openForm(int templateId)
{
    m_nested->setSecondPage(std::make_shared<ProfileSubscriptionCreate>(m_ctx, m_type, templateId));
}

void ProfileSubscriptionsListPage::add()
{
    if (m_type != 2) return openForm(0);
    auto weak = weak_from_this();
    CallFlow::FlowChooseTemplate::show(m_ctx, [weak](int id) {
        if (auto s = std::static_pointer_cast<ProfileSubscriptionsListPage>(weak.lock())) s->openForm(id);
    });
}

std::vector<QString> ProfileSubscriptionsListPage::rowMenu(const TKD::TkdSubscription& s)
{
    std::vector<QString> items;
    if (!Utils::ProfileUtils::getSubscriptionUrl(m_ctx, s.subscriptionId).isEmpty()) items.push_back("Copy link");
    if (!s.isMain(m_ctx)) items.push_back("Delete");
    return items;
}

void ProfileSubscriptionsListPage::showRowMenu(const TKD::TkdSubscription& s, QPointF windowPos)
{
    std::vector<Widgets::CMItem> items;
    TKD::UiContext& ctx = m_ctx;
    const uint64_t id = s.subscriptionId;
    const SubscriptionType kind = m_type == 1 ? SubscriptionType::persona : SubscriptionType::flow;
    for (const QString& text : rowMenu(s)) {
        if (text == "Copy link")
            items.emplace_back(text, [&ctx, id] {
                QApplication::clipboard()->setText(Utils::ProfileUtils::getSubscriptionUrl(ctx, id));
            });
        else
            items.emplace_back(text, [&ctx, id, kind] { Utils::ProfileUtils::deleteSubscription(ctx, id, kind); });
    }
    if (!items.empty()) Widgets::ContextMenu::showAt(m_ctx, std::move(items), windowPos);
}

void ProfileSubscriptionsListPage::fillRows()
{
    if (!m_rows) return;
    rebuildItems();
    QLayout* layout = m_rows->layout();
    // A row that still shows its subscription as before stays.
    std::map<uint64_t, Row*> shown;
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (auto* row = dynamic_cast<Row*>(item->widget())) shown.emplace(row->subscriptionId(), row);
        delete item;
    }
    auto weak = weak_from_this();
    const uint64_t selected = selectedId();
    bool first = true;
    for (const TKD::TkdSubscription& s : m_items) {
        const bool topLine = !first;
        first = false;
        const bool marked = s.subscriptionId == selected && selected != 0;
        if (auto it = shown.find(s.subscriptionId); it != shown.end() && it->second->showsAs(s, topLine)) {
            it->second->setSelected(marked);
            layout->addWidget(it->second);
            shown.erase(it);
            continue;
        }
        auto* row = new Row(s, marked, topLine);
        row->setObjectName("profile.list.row." + QString::number(s.subscriptionId));
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(16, 10, 16, 10);
        h->setSpacing(16);
        h->addWidget(Widgets::Avatar2::buildWidget(m_ctx, Utils::SubscriptionDisplay::avatarInfo(s), 65, 65));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        // One line each: the name fades at the end where the list is narrow, the bio ends in an
        // ellipsis.
        auto* name = new Widgets::FadeText(s.fullName, Widgets::TextLook{16, QFont::DemiBold, KitColors::darkText});
        name->setObjectName("profile.list.name");
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        texts->addStretch(1);
        if (s.stripeVerified) {
            // The name, then the verified mark.
            auto* line = new QHBoxLayout;
            line->setSpacing(4);
            // Its own width when there is room (a pixel more: the whole advance is fractional), less
            // (to the fade) when not.
            name->setMaximumWidth(name->sizeHint().width() + 2);
            line->addWidget(name, 1);
            QWidget* mark = Widgets::VerifiedInfo::mark(m_ctx);
            mark->setObjectName("profile.list.verified");
            mark->setFixedSize(Widgets::VerifiedInfo::kDefaultSize, Widgets::VerifiedInfo::kDefaultSize);
            line->addWidget(mark, 0, Qt::AlignVCenter);
            line->addStretch(0);
            texts->addLayout(line);
        } else {
            texts->addWidget(name);
        }
        if (!s.bio.isEmpty()) {
            auto* bio = new Widgets::LinesLabel(s.bio, Widgets::KitFont::regular(14), QColor::fromRgba(KitColors::grey),
                                                1, Qt::AlignLeft | Qt::AlignVCenter);
            bio->setObjectName("profile.list.bio");
            bio->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            texts->addWidget(bio);
        }
        texts->addStretch(1);
        h->addLayout(texts, 1);
        const uint64_t id = s.subscriptionId;
        const TKD::TkdSubscription copy = s;
        Widgets::Link::Options o;
        o.onTap = [weak, id] {
            if (auto p = std::static_pointer_cast<ProfileSubscriptionsListPage>(weak.lock())) p->select(id);
        };
        o.onContextMenu = [weak, copy, row](QPointF global) {
            auto p = std::static_pointer_cast<ProfileSubscriptionsListPage>(weak.lock());
            if (p && row->window()) p->showRowMenu(copy, row->window()->mapFromGlobal(global.toPoint()));
        };
        Widgets::Link::attach(row, std::move(o));
        layout->addWidget(row);
    }
    for (auto& [id, row] : shown) {
        row->hide();
        row->deleteLater();
    }
    static_cast<QVBoxLayout*>(layout)->addStretch(1);
}

QWidget* ProfileSubscriptionsListPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto weak = weak_from_this();
    auto* left = new QWidget;
    left->setObjectName("profile.list");
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);
    Widgets::SearchInputOptions search;
    search.padding = QMargins(16, 20, 16, 8);
    search.onChanged = [weak](const QString& text) {
        if (auto p = std::static_pointer_cast<ProfileSubscriptionsListPage>(weak.lock())) p->setSearch(text);
    };
    auto* input = new Widgets::SearchInput(m_ctx, search);
    input->field()->setText(m_search);
    column->addWidget(input);
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rows = new QWidget;
    auto* rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(0);
    area->setWidget(rows);
    area->setObjectName("profile.list.scroll");
    column->addWidget(area, 1);
    m_rows = rows;
    m_filter.reset();
    fillRows();
    m_listScroll.restore(area);
    auto* addButton = Widgets::Button::positionedAdd(
        m_ctx,
        [weak] {
            if (auto p = std::static_pointer_cast<ProfileSubscriptionsListPage>(weak.lock())) p->add();
        },
        left);
    addButton->setObjectName("profile.list.add");

    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    m_right = right;
    fillRight();
    return horizontalSplitContent(left, right, parent);
}

} // namespace Tallik::Profile
