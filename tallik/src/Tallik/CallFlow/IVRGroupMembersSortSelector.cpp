/*
 * Lets the user drag a group's members into the order in which they are called and sends that
 * order to the server. m_members holds the order and the rows only mirror it: load, and a drop
 * through move, change the list and then call layoutRows. save sends the ids in list order and
 * ends in back, which runs the handler. The requests are kept in m_load and m_save while they run,
 * so the destructor can dispose of them.
 */
#include "Tallik/CallFlow/IVRGroupMembersSortSelector.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKL/Groups/GroupMember.h"
#include "TKL/Groups/TSRGetGroupMembersSorted.h"
#include "TKL/Groups/TSRSortGroupMembers.h"
#include "TallikRest/AccessToken.h"
#include "Tallik/CallFlow/FlowMeetingOwner.h"
#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/CallFlow/IvrPresetSelection.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Avatars/ContactAvatar.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cstdlib>

namespace Tallik::CallFlow {

namespace KitColors = Widgets::KitColors;

namespace {

// A member row that is dragged up or down the list: it follows the pointer while the button is
// held, and on release reports the drop point and its own centre before the drag, in its parent's
// coordinates.
class DragRow : public QWidget {
public:
    // Makes a row with its drop handler, which may be null; setDropped can supply it later, once
    // the row exists for the handler to refer to.
    explicit DragRow(std::function<void(int dropY, int homeCentreY)> dropped) : m_dropped(std::move(dropped))
    {
        setCursor(Qt::OpenHandCursor);
    }
    void setDropped(std::function<void(int dropY, int homeCentreY)> dropped) { m_dropped = std::move(dropped); }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
        // The grab point is in the row's own coordinates, the home position in the parent's.
        m_grab = e->position().toPoint();
        m_home = pos();
        m_dragging = false;
        m_pressed = true;
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!m_pressed || !(e->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(e);
        // Event positions are relative to the row, which moves along, so dy is the step still
        // missing and not the whole distance: grabbed at 10 with the pointer now at 25, the row
        // moves down 15 and the pointer is over 10 again.
        const int dy = e->position().toPoint().y() - m_grab.y();
        // Small movements during a press don't start a drag, and a release without a drag reports
        // nothing.
        if (!m_dragging && std::abs(dy) < QApplication::startDragDistance()) return;
        m_dragging = true;
        setCursor(Qt::ClosedHandCursor);
        // Draws the row above its neighbours while it passes over them; the order in the layout
        // isn't affected.
        raise();
        QWidget::move(m_home.x(), pos().y() + dy);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton || !m_pressed) return QWidget::mouseReleaseEvent(e);
        m_pressed = false;
        if (!m_dragging) return;
        m_dragging = false;
        const int dropY = mapToParent(e->position().toPoint()).y();
        const int home = m_home.y() + height() / 2;
        setCursor(Qt::OpenHandCursor);
        // The handler is copied, and the drag state reset beforehand, because the call may get rid
        // of the row; nothing of the row is used after it.
        const auto dropped = m_dropped;
        if (dropped) dropped(dropY, home); // may drop this row
    }

private:
    std::function<void(int, int)> m_dropped;
    QPoint m_grab, m_home;
    bool m_pressed = false;
    bool m_dragging = false;
};

} // namespace

IVRGroupMembersSortSelector::IVRGroupMembersSortSelector(TKD::UiContext& ctx, int64_t groupId, Members members,
                                                         std::function<void()> handler,
                                                         std::optional<int64_t> personaId)
    : m_ctx(ctx),
      m_groupId(groupId),
      m_members(std::move(members)),
      m_membersGiven(!m_members.empty()),
      m_handler(std::move(handler)),
      m_personaId(personaId)
{
    setObjectName("flow.members.order");
    setFixedSize(600, 600);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(20, 10, 20, 20);
    m_layout->setSpacing(16);
    QPointer<IVRGroupMembersSortSelector> self(this);
    QWidget* back = Widgets::Button::roundBack(m_ctx, [self] {
        if (self) self->back();
    });
    QWidget* apply = Widgets::Button::roundApply(m_ctx, [self] {
        if (self) self->save();
    });
    apply->setObjectName("flow.members.apply");
    m_layout->addWidget(FlowUi::dialogHeader(back, "Set order", apply));
    auto* hint = static_cast<QLabel*>(FlowUi::text(
        "Move group members up and down to set an order on who receives incoming call first", KitColors::grey, 14));
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);
    m_layout->addWidget(hint);
    m_list = FlowUi::vbox(8);
    // The stretch stays last and takes the spare height, so the rows inserted before it keep
    // together at the top.
    static_cast<QVBoxLayout*>(m_list->layout())->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName("flow.members.list");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_list);
    m_layout->addWidget(scroll, 1);
    // Members that were given are shown at once; the answer to load then puts them in the stored
    // order.
    layoutRows();
    load();
}

IVRGroupMembersSortSelector::~IVRGroupMembersSortSelector()
{
    if (m_load) m_load->dispose();
    if (m_save) m_save->dispose();
}

IVRGroupMembersSortSelector* IVRGroupMembersSortSelector::show(TKD::UiContext& ctx, int64_t groupId, Members members,
                                                               std::function<void()> handler,
                                                               std::optional<int64_t> personaId)
{
    auto* dialog = new IVRGroupMembersSortSelector(ctx, groupId, std::move(members), std::move(handler), personaId);
    Widgets::OverlayLayer::showDialog(ctx, dialog);
    return dialog;
}

void IVRGroupMembersSortSelector::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(rect(), 12, 12);
}

// Puts the shown members into the answered order. Shown 7, 9, 4 with the answer 4, 7, 5 gives 4,
// 7: 9 is missing from the answer and 5 isn't shown, so both are left out. With nothing shown,
// each id is looked up through contactFor and those without a contact are skipped. An empty answer
// leaves the shown list as it is.
IVRGroupMembersSortSelector::Members IVRGroupMembersSortSelector::ordered(
    const Members& shown, const std::vector<int64_t>& answered,
    const std::function<std::shared_ptr<TKD::Zaz::ZazContact>(int64_t)>& contactFor)
{
    if (answered.empty()) return shown;
    Members out;
    for (int64_t id : answered) {
        if (shown.empty()) {
            if (auto c = contactFor ? contactFor(id) : nullptr) out.push_back(std::move(c));
            continue;
        }
        for (const auto& c : shown)
            if (c && int64_t(c->userId()) == id) {
                out.push_back(c);
                break;
            }
    }
    return out;
}

// Asks the server for the stored order. On failure the rows already shown stay and a warning
// appears.
void IVRGroupMembersSortSelector::load()
{
    TKD::UiContext& ctx = m_ctx;
    auto request = std::make_shared<TKL::Groups::TSRGetGroupMembersSorted>(
        ctx, [&ctx] { return TallikRest::AccessToken::fromAppConfig(ctx).token; }, ctx.tkd.apiURL(), m_groupId,
        m_personaId);
    // Set before start, so that the callbacks find it in place and their reset is not undone by a
    // later assignment.
    m_load = request;
    QPointer<IVRGroupMembersSortSelector> self(this);
    request->start(
        [self](TKL::TallikServerRequest& r) {
            std::vector<int64_t> ids;
            // The pointer form of any_cast gives null for a result of another type instead of
            // throwing; ids then stays empty.
            if (const auto* members = std::any_cast<std::vector<TKL::Groups::GroupMember>>(&r.result()))
                for (const auto& m : *members)
                    if (m.subscriptionId) ids.push_back(*m.subscriptionId);
            // The ids are read out before the request is disposed of, and that happens before the
            // check of self, so the request is released even when the dialog is gone.
            r.dispose();
            if (!self) return;
            self->m_load.reset();
            TKD::UiContext& c = self->m_ctx;
            // With members given, the answer only orders and narrows them; otherwise an empty list
            // makes ordered look up a contact for each id.
            self->m_members = ordered(self->m_membersGiven ? self->m_members : Members{}, ids, [&c](int64_t id) {
                // The check comes before the cast, as a negative id would turn into a huge
                // unsigned one.
                return id > 0 ? FlowMeetingOwner::contactFor(c, uint64_t(id)) : nullptr;
            });
            self->layoutRows();
        },
        [self](TKL::TallikServerRequest& r, const TKL::TSRError& error) {
            r.dispose();
            if (!self) return;
            self->m_load.reset();
            Widgets::TallikWarningDialog::showError(self->m_ctx, "Failed to get members order", error);
        });
}

// Takes from as an index into m_members, and to as the gap worked out in makeRow, counted with the
// moved member still in its old place.
void IVRGroupMembersSortSelector::move(int from, int to)
{
    IvrPresetSelection::reorder(m_members, from, to);
    layoutRows();
}

// Runs for the back button and after a successful save alike, so the handler can't tell the two
// apart. The handler is copied first because it may delete the dialog.
void IVRGroupMembersSortSelector::back()
{
    auto handler = m_handler;
    if (handler) handler();
}

void IVRGroupMembersSortSelector::save()
{
    // One save at a time: m_save stays set until the answer arrives, and a failure clears it so
    // that the user can try again with the order still on screen.
    if (m_save) return;
    std::vector<int64_t> order;
    for (const auto& c : m_members)
        if (c) order.push_back(int64_t(c->userId()));
    TKD::UiContext& ctx = m_ctx;
    Widgets::TallikProgressDialog::show(ctx);
    auto request = std::make_shared<TKL::Groups::TSRSortGroupMembers>(
        ctx, [&ctx] { return TallikRest::AccessToken::fromAppConfig(ctx).token; }, ctx.tkd.apiURL(), m_groupId,
        m_personaId, order);
    m_save = request;
    QPointer<IVRGroupMembersSortSelector> self(this);
    request->start(
        [self, &ctx](TKL::TallikServerRequest& r) {
            // The progress dialog isn't part of this one, so it is hidden through the captured ctx
            // before self is checked; otherwise it would stay up if this dialog had gone.
            Widgets::TallikProgressDialog::hide(ctx);
            r.dispose();
            if (!self) return;
            self->m_save.reset();
            self->back();
        },
        [self, &ctx](TKL::TallikServerRequest& r, const TKL::TSRError& error) {
            Widgets::TallikProgressDialog::hide(ctx);
            r.dispose();
            if (!self) return;
            self->m_save.reset();
            Widgets::TallikWarningDialog::showError(ctx, "Failed to sort members", error);
        });
}

QWidget* IVRGroupMembersSortSelector::makeRow(const std::shared_ptr<TKD::Zaz::ZazContact>& contact)
{
    QPointer<IVRGroupMembersSortSelector> self(this);
    auto* row = new DragRow(nullptr);
    QPointer<QWidget> me(row);
    row->setDropped([self, me](int dropY, int homeCentre) {
        if (!self || !me) return;
        // The index is read at the time of the drop, since layoutRows reuses rows and renews the
        // property after each reorder.
        const int i = me->property("memberIndex").toInt();
        // The drop's place in the list as it stood: the rows whose centre lies above the
        // pointer (the dragged row's own at its place before the drag).
        int to = homeCentre < dropY ? 1 : 0;
        for (const auto& [id, w] : self->m_rows) {
            // The dragged row is skipped because it now lies under the pointer; its old centre has
            // already been counted.
            if (!w || w == me) continue;
            if (w->geometry().center().y() < dropY) ++to;
        }
        self->move(i, to);
    });
    row->setObjectName("flow.members.row." + QString::number(contact->userId()));
    row->setAttribute(Qt::WA_StyledBackground);
    row->setStyleSheet("QWidget#" + QString(row->objectName()).replace('.', "\\.") +
                       " { background:" + KitColors::css(KitColors::lightGreyFill) + "; border-radius: 8px; }");
    auto* r = new QHBoxLayout(row);
    r->setContentsMargins(12, 8, 12, 8);
    r->setSpacing(12);
    QWidget* avatar = Widgets::ContactAvatar::build(m_ctx, contact, 32, 32, {.borderRadius = 16, .showStatus = false});
    // Presses on the picture and the name pass through to the row, so it can be dragged from there
    // too.
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    r->addWidget(avatar);
    auto* name = FlowUi::text(contact->displayName(), KitColors::darkText, 16);
    name->setMinimumWidth(1);
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    r->addWidget(name, 1);
    return row;
}

// Brings the rows in line with m_members, using one row per user id. Existing rows are reused, so
// a row whose drop led here survives as long as its member is still listed.
void IVRGroupMembersSortSelector::layoutRows()
{
    auto* list = static_cast<QVBoxLayout*>(m_list->layout());
    std::map<uint64_t, QPointer<QWidget>> kept;
    for (const auto& contact : m_members) {
        // Null entries and repeated members get no row of their own.
        if (!contact || kept.count(contact->userId())) continue;
        auto found = m_rows.find(contact->userId());
        QWidget* row = found != m_rows.end() && found->second ? found->second.data() : makeRow(contact);
        kept[contact->userId()] = row;
    }
    // Rows of members no longer listed go later: one may be running its drop.
    for (auto& [id, row] : m_rows)
        if (row && !kept.count(id)) {
            list->removeWidget(row);
            row->hide();
            row->deleteLater();
        }
    // The kept rows all leave the layout first, so the loop below can insert them in list order
    // and tell from indexOf which are already placed.
    for (const auto& [id, row] : kept) list->removeWidget(row);
    int at = 0;
    for (int i = 0; i < int(m_members.size()); ++i) {
        const auto& contact = m_members[size_t(i)];
        if (!contact) continue;
        QWidget* row = kept[contact->userId()];
        if (list->indexOf(row) >= 0) continue; // a member listed twice keeps its first row
        // This is the position in m_members, which move needs, while at counts only the rows
        // inserted.
        row->setProperty("memberIndex", i);
        list->insertWidget(at++, row);
        row->show();
    }
    m_rows = std::move(kept);
    // A dragged row that went back to its place is put where the layout says again.
    list->invalidate();
    list->activate();
}

} // namespace Tallik::CallFlow
