/*
 * Builds the attendee page with createWidget() and afterwards tries to bring it up to date in
 * place with refreshWidget(), which returns false when the layout around the list has to change.
 * Both work from the Frame noted at the last build, so the frame, the lobby flag and the two
 * guarded widget pointers are reset together. The list and the lobby report their changes through
 * callbacks that end in update(). The page listens to the state and to the followed call itself,
 * and moves the call listener whenever the state takes another call.
 */
#include "Tallik/Conf/ConfAttendeeListPage.h"

#include "TKD/TkdCSListImpl.h"
#include "TKD/UiContext.h"
#include "Tallik/Conf/ConfInvitePage.h"
#include "Tallik/Mw/MainWindowIPC.h"
#include "Tallik/Utils/KeepScrollController.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Controls/CheckBox.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Tallik::Conf {

using namespace Tallik::Widgets;

namespace {

// A full-width line of one pixel.
QFrame* hairline(const char* name, QRgb color)
{
    auto* line = new QFrame;
    line->setObjectName(name);
    line->setFixedHeight(1);
    // name() without a format gives #RRGGBB, so the alpha of color is dropped: 0x80FF0000 draws as
    // opaque #ff0000.
    line->setStyleSheet(QString("background: %1;").arg(QColor::fromRgba(color).name()));
    return line;
}

} // namespace

ConfAttendeeListPage::ConfAttendeeListPage(ConfState& state)
    : ViewPage(false), m_state(state), m_list(std::make_unique<AttendeeListUI>(state)),
      m_lobby(std::make_unique<ConfHostLobbyUI>(state)),
      m_scrollController(std::make_unique<Utils::KeepScrollController>()), m_call(state.call())
{
    m_call->addListener(this);
    m_list->setUpdateCallback([this] { update(); });
    // The flag goes up before update(), so a refresh that follows already knows the groups are out
    // of date. A change reported by the list leaves the flag as it is, and with it the groups.
    m_lobby->setOnChanged([this] {
        m_lobbyChanged = true;
        update();
    });
    state.addListener(this);
}

ConfAttendeeListPage::~ConfAttendeeListPage()
{
    // After onPageDispose() the call is already reset, so this step runs just for a page destroyed
    // without it.
    if (m_call) m_call->delListener(this);
    m_state.delListener(this);
}

void ConfAttendeeListPage::onPageDispose()
{
    if (m_call) m_call->delListener(this);
    m_call.reset();
    m_list->dispose();
    m_lobby->dispose();
    m_scrollController->detach();
    m_state.delListener(this);
    ViewPage::onPageDispose();
}

void ConfAttendeeListPage::onCallChanged()
{
    // The listener leaves the old call before m_call is overwritten; afterwards nothing here could
    // reach that call to remove it.
    if (m_call) m_call->delListener(this);
    m_call = m_state.call();
    m_call->addListener(this);
    m_lobbyChanged = true;
    m_lobby->getActiveCallGroupTitle();
    update();
}

void ConfAttendeeListPage::onSessionInfoChanged()
{
    m_lobbyChanged = true;
    m_lobby->getActiveCallGroupTitle();
    update();
}

QString ConfAttendeeListPage::title() const
{
    // Reads the state's call and not m_call, which is null once the page is disposed. Three
    // participants give "Attendees (3)".
    return "Attendees (" + QString::number(m_state.call()->participantsCount()) + ")";
}

bool ConfAttendeeListPage::showsAutoAccept() const
{
    return m_state.call()->isMeHost();
}

// Passes the wish to the main window and changes nothing on the page. The box's settled value
// comes back through the host lobby's auto-accept group, which frame() reads.
void ConfAttendeeListPage::setAutoAccept(bool on)
{
    const uint64_t meeting = m_state.call()->meetingId();
    Mw::MainWindowIPC::setHostLobbyAutoAcceptGroupId(m_state.ctx(),
                                                     on ? std::optional<int64_t>(int64_t(meeting)) : std::nullopt);
}

ConfAttendeeListPage::Frame ConfAttendeeListPage::frame() const
{
    // Waiting callers win over the check box, so a host sees no box while the lobby holds
    // somebody.
    if (m_lobby->hasWaitingCall()) return Frame::Lobby;
    if (!showsAutoAccept()) return Frame::Plain;
    bool checked = false;
    if (const auto& list = m_state.csList()) {
        const auto group = list->hostLobby().autoAcceptGroupId();
        // The box is checked just for this meeting's own group: with group 7 accepted and meeting
        // 9 on the page the frame is Unchecked. Without a list or a group it is Unchecked as well.
        checked = group && *group == m_state.call()->meetingId();
    }
    return checked ? Frame::Checked : Frame::Unchecked;
}

bool ConfAttendeeListPage::refreshWidget()
{
    // A change of the lobby's groups brings them up to date in place; a participant's change, a
    // search keystroke or an invite leaves them; the search box and the rows that show the same
    // stay in every case.
    if (!m_frame) return false;
    const Frame now = frame();
    // A change between these two frames is the one frame change done in place. Going from Plain to
    // Lobby, for example, returns false.
    const auto boxed = [](Frame f) { return f == Frame::Unchecked || f == Frame::Checked; };
    if (now != *m_frame) {
        // The main window's answer to the check box: the box takes the value in place.
        if (!boxed(now) || !boxed(*m_frame) || !m_autoAcceptBox) return false;
        m_autoAcceptBox->setValue(now == Frame::Checked);
        m_frame = now;
    } else if (now == Frame::Lobby && m_lobbyChanged) {
        // The groups follow in place: a press on one that still shows the same goes on, and the
        // search box keeps its text and the keyboard.
        if (!m_groups) return false;
        m_lobby->updateSlivers(m_groups);
        m_lobbyChanged = false;
    }
    return m_list->refresh();
}

QWidget* ConfAttendeeListPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    m_frame = frame();
    m_lobbyChanged = false;
    // Cleared by hand: if the previous page's widgets are still alive, the guarded pointers would
    // still lead to them, and a frame without groups or a box must not find the old ones.
    m_groups = nullptr;
    m_autoAcceptBox = nullptr;
    auto* root = new QWidget(parent);
    root->setObjectName("confAttendees");
    auto* v = new QVBoxLayout(root);
    v->setContentsMargins(0, 0, 0, 0);
    const bool lobby = *m_frame == Frame::Lobby;
    if (lobby) {
        auto* scroll = new QScrollArea;
        scroll->setObjectName("confAttendees.lobbyScroll");
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        auto* content = new QWidget;
        auto* cl = new QVBoxLayout(content);
        cl->setContentsMargins(0, 0, 0, 0);
        cl->setSpacing(0);
        QWidget* groups = m_lobby->createSlivers();
        // Relies on createSlivers() returning a widget that has a layout.
        groups->layout()->setContentsMargins(10, 0, 10, 0);
        m_groups = groups;
        cl->addWidget(groups);
        cl->addSpacing(10);
        cl->addWidget(hairline("confAttendees.lobbyDelimiter", KitColors::idleLine));
        cl->addSpacing(20);
        m_list->addSlivers(cl);
        // Takes up the spare height, so a short list stays at the top of the resizable content.
        cl->addStretch(1);
        scroll->setWidget(content);
        AttendeeListUI::onWhite(scroll);
        // Made anew on every redraw: the list opens where the last one stood.
        adoptScrollArea(scroll);
        v->addWidget(scroll, 1);
    } else {
        v->addWidget(m_list->buildWidget(m_scrollController.get()), 1);
    }
    v->addWidget(hairline("confAttendees.line", KitColors::lineGrey));
    if (*m_frame == Frame::Unchecked || *m_frame == Frame::Checked) {
        v->addSpacing(10);
        const bool checked = *m_frame == Frame::Checked;
        QWidget* box = CheckBox::withRightLabel(
            m_state.ctx(), Qt::AlignCenter, checked, [this](bool on) { setAutoAccept(on); }, "Auto-accept guests");
        box->setObjectName("confAttendees.autoAccept");
        m_autoAcceptBox = Widgets::childOf<CheckBox>(box);
        v->addWidget(box, 0, Qt::AlignHCenter);
    }
    // The tap below captures the state and not the page, so the state has to outlive the button.
    ConfState* state = &m_state;
    // A rounded box with the invite icon and "Invite".
    auto* box = new QWidget;
    box->setObjectName("confAttendees.invite");
    box->setAttribute(Qt::WA_StyledBackground);
    // The dot in the object name is escaped, since a plain dot in a selector would start a class
    // name. The radius of 18 is half the height of 36, which gives round ends.
    box->setStyleSheet(QString("#confAttendees\\.invite { background: %1; border-radius: 18px; }")
                           .arg(QColor::fromRgba(KitColors::lightGreyFill).name()));
    box->setFixedHeight(36);
    auto* bl = new QHBoxLayout(box);
    bl->setContentsMargins(16, 0, 20, 0);
    bl->setSpacing(8);
    auto* icon = new AssetIcon(m_state.ctx(), "assets/img/user-invite.svg", {20, 20});
    // The icon and the text let clicks through, so the whole box acts as one button.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    bl->addWidget(icon);
    QLabel* text = KitLabel::make("Invite", KitFont::semibold(16), QColor::fromRgba(KitColors::darkText));
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    bl->addWidget(text);
    QWidget* invite = Button::withChild(
        box, withController([state](Utils::ViewController& c) { c.pushPage(std::make_shared<ConfInvitePage>(*state)); }));
    v->addSpacing(10);
    v->addWidget(invite, 0, Qt::AlignHCenter);
    v->addSpacing(10);
    return root;
}

} // namespace Tallik::Conf
