/*
 * Shows a searchable company directory and asks the flow to call the member pressed. The
 * constructor sends one directory request; its outcome and each change of the search text go
 * through recompute(), which refills m_shown and then calls rebuild(). That picks the body: the
 * spinner while the request runs, the members if there are some, else a message. The members'
 * scroll box outlives a change of its content, so its offset can be carried over, while
 * m_gridAvatars lets a resize reach the avatars without building the grid again.
 */
#include "Tallik/VisualIvr/VisualIvrCompany.h"

#include "TKL/Ivr/TSRGetCompanyTeam.h"
#include "TKL/Ivr/TSRVisualIvrCallRequest.h"
#include "Tallik/VisualIvr/IvrBackButton.h"
#include "Tallik/VisualIvr/IvrContext.h"
#include "Tallik/VisualIvr/IvrFitText.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Text/SearchInput.h"
#include "Tallik/Widgets/Progress/Spinner.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace Tallik::VisualIvr {

using namespace Tallik::Widgets;
using TKL::Ivr::DiscoveredAttendee;
using TKL::Ivr::IvrDiscoverTeam;
using TKL::Ivr::IvrResponse;

namespace {

QWidget* avatarOf(TKD::UiContext& ctx, const DiscoveredAttendee& member, int side)
{
    QWidget* a = Avatar2::buildWidget(ctx, VisualIvrCompany::memberAvatarInfo(member), side, side);
    a->setFixedSize(side, side);
    return a;
}

// A grid cell's avatar, made again at a new side when the page's width changes; the cell stays.
class GridAvatar : public QWidget {
public:
    GridAvatar(TKD::UiContext& ctx, DiscoveredAttendee member, int side) : m_ctx(ctx), m_member(std::move(member))
    {
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(0, 0, 0, 0);
        setObjectName("ivr.company.avatar");
        setSide(side);
    }
    void setSide(int side)
    {
        // Side lengths are whole pixels, so many resize steps end here: page widths 400 to 403 all
        // give 100, and the avatar is made again only at 404.
        if (side == m_side) return;
        m_side = side;
        if (m_avatar) {
            // The old avatar lives on until the event loop deletes it, so it is taken out of the
            // layout and hidden first to keep the two from showing together.
            layout()->removeWidget(m_avatar);
            m_avatar->hide();
            m_avatar->deleteLater();
        }
        m_avatar = avatarOf(m_ctx, m_member, side);
        layout()->addWidget(m_avatar);
        setFixedSize(side, side);
    }

private:
    TKD::UiContext& m_ctx;
    const DiscoveredAttendee m_member;
    QWidget* m_avatar = nullptr;
    int m_side = -1;
};

// The grid's content: three columns of square cells, each as high as its column is wide.
class SquareGrid : public QWidget {
public:
    SquareGrid()
    {
        m_grid = new QGridLayout(this);
        m_grid->setContentsMargins(0, 16, 0, 0);
        m_grid->setSpacing(8);
        for (int c = 0; c < 3; ++c) m_grid->setColumnStretch(c, 1);
    }
    void add(QWidget* cell)
    {
        m_cells.push_back(cell);
        // Cells fill row by row: the fifth has i = 4 and lands in row 1, column 1. Row 1 was the
        // stretching row while row 0 was the last, so its stretch is set back to 0 and handed to
        // row 2.
        const int i = int(m_cells.size()) - 1;
        m_grid->addWidget(cell, i / 3, i % 3);
        // The room below the last row takes what the box has to spare.
        m_grid->setRowStretch(i / 3, 0);
        m_grid->setRowStretch(i / 3 + 1, 1);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        const QMargins m = m_grid->contentsMargins();
        // The two gaps come off before the division: a width of 316 leaves 300, so the side is
        // 100. The floor of 1 keeps the height valid when the grid is narrower than its gaps.
        const int side = std::max(1, (width() - m.left() - m.right() - 2 * m_grid->horizontalSpacing()) / 3);
        // Cells that already have the side are left alone, so a resize that doesn't change it asks
        // for no further layout.
        for (QWidget* cell : m_cells)
            if (cell->height() != side || cell->minimumHeight() != side) cell->setFixedHeight(side);
    }

private:
    QGridLayout* m_grid;
    std::vector<QWidget*> m_cells;
};

// A pressable cell or row holding content.
QWidget* pressable(QWidget* content, std::function<void()> onTap, const char* name)
{
    QWidget* t = Button::withChild(content, std::move(onTap));
    t->setObjectName(name);
    return t;
}

} // namespace

TKD::TkdAvatarInfo VisualIvrCompany::memberAvatarInfo(const DiscoveredAttendee& member)
{
    TKD::TkdAvatarInfo info;
    // Only web pictures are fetched; without one the service user's default picture shows.
    if (member.avatarUrl && IvrContext::isWebUrl(*member.avatarUrl)) info.url = *member.avatarUrl;
    info.isTallik = true;
    return info;
}

VisualIvrCompany::VisualIvrCompany(TKD::UiContext& ctx, const IvrResponse& response, int availableHeight,
                                   QWidget* parent)
    : IvrStepView(parent), m_ctx(ctx), m_response(response), m_availableHeight(availableHeight)
{
    setObjectName("ivr.company");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(16);
    SearchInputOptions options;
    options.hintText = "Search or enter something";
    options.onChanged = [this](const QString& text) { setSearchText(text); };
    m_searchInput = new SearchInput(ctx, options);
    header->addWidget(m_searchInput, 1);
    // The icon names the mode the button switches to.
    m_modeButton = Button::roundAction(
        ctx, "assets/img/list.svg", [this] { toggleMode(); }, QColor::fromRgba(KitColors::lightAccent));
    m_modeButton->setObjectName("ivr.company.mode");
    header->addWidget(m_modeButton);
    v->addLayout(header);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    v->addLayout(m_body);
    v->addSpacing(16);
    v->addWidget(new IvrBackButton(ctx));
    v->addStretch(1);

    // Sent once for the page's lifetime, with the hubId of the response the page was made from.
    // Both callbacks set their result before onDirectoryDone(), since rebuild() chooses the body
    // and its text from it. The slot must no longer count as running by then, or the spinner would
    // stay.
    m_directory.send(
        std::make_shared<TKL::Ivr::TSRGetCompanyTeam>(ctx, IvrContext::tokens(ctx), IvrContext::webApiUrl(ctx),
                                                      m_response.hubId),
        [this](TKL::TallikServerRequest& r) {
            // A result of another type is treated as a failed fetch, so the exception doesn't
            // leave the callback.
            try {
                m_team = std::any_cast<IvrDiscoverTeam>(r.result());
            } catch (const std::bad_any_cast&) {
                m_failed = true;
            }
            onDirectoryDone();
        },
        [this](TKL::TallikServerRequest&, const TKL::TSRError&) {
            m_failed = true;
            onDirectoryDone();
        });
    // Must follow the send: rebuild() asks the slot whether it is running, and with m_shown still
    // empty an idle slot would give the "No contacts found" message.
    rebuild();
}

VisualIvrCompany::~VisualIvrCompany()
{
    // The directory callbacks hold this, so the slots are disposed of before the page's members
    // go.
    m_directory.dispose();
    m_call.dispose();
}

// Only stores the response: the directory isn't fetched again, even for another hubId. The stored
// serial is what pressMember() falls back on.
void VisualIvrCompany::setResponse(const IvrResponse& response)
{
    m_response = response;
}

// An available height of 580 gives a box of 360, and anything up to 220 gives 0. Without a box the
// number is just kept, and showMembers() applies it when it makes one.
void VisualIvrCompany::setAvailableHeight(int height)
{
    if (height == m_availableHeight) return;
    m_availableHeight = height;
    if (m_box) m_box->setFixedHeight(std::max(0, m_availableHeight - kReservedHeight));
}

void VisualIvrCompany::onDirectoryDone()
{
    recompute();
}

void VisualIvrCompany::setSearchText(const QString& text)
{
    m_search = text;
    recompute();
}

// A query of which removeSpecialChars() leaves nothing shows all attendees. Without a team m_shown
// stays empty, but rebuild() must still run so that a failed fetch replaces the spinner with its
// message.
void VisualIvrCompany::recompute()
{
    if (m_team) {
        const QString q = SearchInput::removeSpecialChars(m_search);
        m_shown = q.isEmpty() ? m_team->attendees : m_team->filter(q);
    }
    rebuild();
}

void VisualIvrCompany::toggleMode()
{
    m_listMode = !m_listMode;
    m_modeButton->setIcon(Button::roundActionIcon(m_ctx,
                                                  QString("assets/img/") + (m_listMode ? "grid" : "list") + ".svg"));
    // m_boxListMode still holds the old mode here; showMembers() sees the difference and starts
    // the new layout at the top.
    rebuild();
}

// The serial of the context's last response is preferred, as it may be newer than the one this
// page holds; the page's own serves when that is empty.
void VisualIvrCompany::pressMember(const DiscoveredAttendee& member)
{
    m_call.send(std::make_shared<TKL::Ivr::TSRVisualIvrCallRequest>(
        m_ctx, IvrContext::tokens(m_ctx), IvrContext::baseAddress(m_ctx), IvrContext::callId(m_ctx),
        IvrContext::lastResponse(m_ctx).serial.isEmpty() ? m_response.serial : IvrContext::lastResponse(m_ctx).serial,
        member.id));
}

void VisualIvrCompany::resizeEvent(QResizeEvent* event)
{
    IvrStepView::resizeEvent(event);
    // The grid's avatars follow the page width; the cells, the box and its offset stay.
    const int side = avatarSide();
    // The cast holds because memberGrid() puts nothing but GridAvatar objects into this list. The
    // guarded pointers turn null when an old grid is deleted.
    for (const QPointer<QWidget>& a : m_gridAvatars)
        if (a) static_cast<GridAvatar*>(a.data())->setSide(side);
}

// Fresh content may not have its full scroll range yet, so this runs again on each range change.
// With 500 kept, a maximum of 0 leaves the bar at 0, 300 moves it to 300, and 800 moves it to 500
// and ends the wait. setValue() doesn't emit actionTriggered, so these moves aren't taken for the
// user's.
void VisualIvrCompany::keepOffset()
{
    if (!m_box || m_keptOffset <= 0) return;
    QScrollBar* bar = m_box->verticalScrollBar();
    bar->setValue(std::min(m_keptOffset, bar->maximum()));
    if (bar->value() == m_keptOffset) m_keptOffset = 0;
}

int VisualIvrCompany::avatarSide() const
{
    return std::max(1, width() / 4);
}

void VisualIvrCompany::rebuild()
{
    // Loading comes before the member check, so text typed during the fetch changes m_search but
    // not the body.
    const Body kind = isLoading() ? Body::loading : !m_shown.empty() ? Body::members : Body::empty;
    if (kind == Body::members) return showMembers();
    // The running spinner is left as it is. The empty body is built anew each time, because its
    // kind doesn't tell which of the two messages is up.
    if (kind == m_bodyKind && kind == Body::loading) return;
    clearLayout(m_body);
    // A plain pointer to a widget of the layout just cleared; null makes showMembers() create a
    // new box.
    m_box = nullptr;
    m_gridAvatars.clear();
    m_bodyKind = kind;
    m_body->addSpacing(16);
    if (kind == Body::loading) {
        auto* spinner = new Spinner(m_ctx, 100, 4, QColor::fromRgba(KitColors::accent));
        spinner->setObjectName("ivr.company.loading");
        m_body->addWidget(spinner, 0, Qt::AlignHCenter);
        return;
    }
    QLabel* empty = KitLabel::make(m_failed ? "Failed to fetch contacts" : "No contacts found", KitFont::semibold(24),
                                   QColor::fromRgba(KitColors::darkText));
    empty->setObjectName("ivr.company.empty");
    empty->setAlignment(Qt::AlignCenter);
    m_body->addWidget(empty);
}

void VisualIvrCompany::showMembers()
{
    int offset = 0;
    // The offset is carried over only within one mode: grid and list differ in height, so the same
    // offset would point at other members. It must be read before the old content is taken out.
    if (m_box && m_boxListMode == m_listMode) offset = m_box->verticalScrollBar()->value();
    if (!m_box) {
        clearLayout(m_body);
        m_bodyKind = Body::members;
        m_box = new QScrollArea;
        m_box->setObjectName("ivr.company.members");
        m_box->setFrameShape(QFrame::NoFrame);
        m_box->setWidgetResizable(true);
        m_box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_box->setFixedHeight(std::max(0, m_availableHeight - kReservedHeight));
        QScrollBar* bar = m_box->verticalScrollBar();
        QObject::connect(bar, &QScrollBar::rangeChanged, m_box, [this] { keepOffset(); });
        // The user's own scroll ends the wait for the kept offset.
        QObject::connect(bar, &QScrollBar::actionTriggered, m_box, [this] { m_keptOffset = 0; });
        m_body->addWidget(m_box);
    }
    m_boxListMode = m_listMode;
    // Emptied before the new content is built: memberGrid() fills it again, and in list mode it
    // stays empty, so a resize touches no avatar.
    m_gridAvatars.clear();
    // takeWidget() hands the old content over to the caller, which has to delete it.
    if (QWidget* old = m_box->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    // The grid's gap above it is part of the box's height.
    QWidget* content = m_listMode ? memberList() : memberGrid();
    m_box->setWidget(content);
    // The new members stand at the box's offset, as far as they reach, once they are laid out.
    m_keptOffset = offset;
    keepOffset();
}

QWidget* VisualIvrCompany::memberGrid()
{
    auto* content = new SquareGrid;
    content->setObjectName("ivr.company.grid");
    // A quarter of the page against a cell of about a third: at 600 wide the avatar is 150 and the
    // cell 194 without a scroll bar, which leaves 44 for the gap and the name.
    const int side = avatarSide();
    for (const DiscoveredAttendee& m : m_shown) {
        auto* cell = new QWidget;
        auto* col = new QVBoxLayout(cell);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(4);
        auto* avatar = new GridAvatar(m_ctx, m, side);
        m_gridAvatars.emplace_back(avatar);
        col->addWidget(avatar, 0, Qt::AlignHCenter);
        col->addWidget(new IvrFitText(m.fullName, KitFont::regular(14), QColor::fromRgba(KitColors::darkText),
                                      Qt::AlignCenter));
        col->addStretch(1);
        // The handler holds its own copy of the member, so it doesn't depend on m_shown, which the
        // next search replaces.
        content->add(pressable(
            cell, [this, m] { pressMember(m); }, "ivr.company.member"));
    }
    return content;
}

QWidget* VisualIvrCompany::memberList()
{
    auto* content = new QWidget;
    content->setObjectName("ivr.company.list");
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    for (const DiscoveredAttendee& m : m_shown) {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(12);
        // List avatars have a fixed side of 40 and aren't entered in m_gridAvatars, so the page
        // width doesn't affect them.
        h->addWidget(avatarOf(m_ctx, m, 40));
        h->addWidget(new IvrFitText(m.fullName, KitFont::regular(16), QColor::fromRgba(KitColors::darkText)), 1);
        v->addWidget(pressable(
            row, [this, m] { pressMember(m); }, "ivr.company.member"));
    }
    // Takes the spare height, so a short list keeps its rows together at the top.
    v->addStretch(1);
    return content;
}

} // namespace Tallik::VisualIvr
