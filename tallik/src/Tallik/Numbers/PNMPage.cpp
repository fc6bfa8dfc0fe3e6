/*
 * Shows the account's phone numbers in a left column and edits the chosen one on the right: its
 * owner, its name, its release. Edits collect in m_sel and reach the manager when save() runs.
 * Manager and user events can end in rebuild(), and the redraw makes a fresh view in createWidget
 * or updates the standing one in refreshWidget. Both start with prepare(), take snapshots of what
 * each side shows, and drop a selection that the lists no longer hold before the right side is
 * drawn. m_found, m_shownUsers and m_drawn carry state between these steps, so their order
 * matters.
 */
#include "Tallik/Numbers/PNMPage.h"

#include "TKD/TkdSubscriptionList.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazUser.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Numbers/PNMAddOttNumberPage.h"
#include "Tallik/Numbers/PNMBuyNumberPage.h"
#include "Tallik/Numbers/PNMChangeSubscriptionPage.h"
#include "Tallik/Pnv/CountryFlag.h"
#include "Tallik/Utils/KeepScrollController.h"
#include "Tallik/Utils/NotSelectedWidget.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Avatars/UserAvatar.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Controls/ComboBox.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Text/TextController.h"
#include "Tallik/Widgets/Persona/PersonaHooks.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"
#include "TallikUtils/DateTimeUtils.h"
#include "TallikUtils/TextUtils.h"
#include "TKD/TkdAvatarInfo.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>

namespace Tallik::Numbers {

using namespace Widgets;
using Number = PNMSelection::Number;

namespace {

QLabel* text(const QString& t, int px, QRgb c, bool semibold = false)
{
    auto* l = KitLabel::make(t, semibold ? KitFont::semibold(px) : KitFont::regular(px), QColor::fromRgba(c));
    l->setWordWrap(true);
    return l;
}

// A block of the number column: rounded, filled, with a solid (or, for a free slot, dotted) border.
class BlockFrame : public QWidget {
public:
    BlockFrame(QRgb fill, QRgb border, Qt::PenStyle style) : m_fill(fill), m_border(border), m_style(style) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor::fromRgba(m_border), 1, m_style);
        p.setPen(pen);
        p.setBrush(QColor::fromRgba(m_fill));
        // A one pixel pen is centred on its path. Moving the path half a pixel inwards puts the
        // whole line inside the widget; on the bare rect its outer half would be cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), PNMPage::kBlockRadius, PNMPage::kBlockRadius);
    }

private:
    QRgb m_fill, m_border;
    Qt::PenStyle m_style;
};

// The box's layout is horizontal and stays open to callers: numberBlock appends its chevron to the
// right of child. The margins take 12 of the height, so a block of 62 leaves 50 for its content.
QWidget* framed(QWidget* child, QRgb fill, int height, Qt::PenStyle border = Qt::SolidLine)
{
    auto* box = new BlockFrame(fill, KitColors::borderGrey, border);
    box->setObjectName("pnmBlock");
    box->setFixedHeight(height);
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(12, 6, 12, 6);
    l->addWidget(child);
    return box;
}

QWidget* flagOf(TKD::UiContext& ctx, const QString& country)
{
    // The product is taken before the division, as 3 / 4 alone is 0 in integers. A width of 32
    // would give a height of 24.
    QWidget* flag = Pnv::CountryFlag::build(ctx, country, PNMPage::kFlagWidth, PNMPage::kFlagWidth * 3 / 4);
    flag->setObjectName("pnmFlag");
    return flag;
}

} // namespace

PNMPage::PNMPage(TKD::UiContext& ctx)
    : ViewPage(false),
      m_ctx(ctx),
      m_numbersScroll(std::make_unique<Utils::KeepScrollController>()),
      m_deletedScroll(std::make_unique<Utils::KeepScrollController>()),
      m_nameField(std::make_shared<TextController>())
{
    setTitleType(Utils::ViewPageTitleType::full);
    // The callbacks hold a bare this, which is why the listener has to be removed before the page
    // goes. With no manager there is no listener, and the page draws empty lists.
    if (auto* m = manager())
        m_listener = m->createListener([this] { _onPNMChanged(); }, [this](uint32_t) { rebuild(); },
                                       [this](const TKD::Zaz::Api::ZazError& e) { _onPNMRequestFailed(e); });
    // An owner shown by name or picture redraws the page when it changes.
    m_usersListener = TKD::Zaz::ZazUsersList::createListener(ctx, [this](tkd_zaz_user* user) {
        // m_shownUsers holds the handles met during the last draw, so changes of users who are not
        // on the page cost no redraw.
        if (m_shownUsers.count(user)) rebuild();
    });
}

// Covers a page that is destroyed without onPageDispose. After a dispose both listeners are
// already reset, so nothing is removed twice.
PNMPage::~PNMPage()
{
    if (auto* m = manager(); m && m_listener) m->removeListener(m_listener);
    if (m_usersListener) TKD::Zaz::ZazUsersList::removeListener(m_ctx, m_usersListener);
}

void PNMPage::onPageDispose()
{
    m_numbersScroll->detach();
    m_deletedScroll->detach();
    if (auto* m = manager(); m && m_listener) m->removeListener(m_listener);
    m_listener.reset();
    if (m_usersListener) TKD::Zaz::ZazUsersList::removeListener(m_ctx, m_usersListener);
    m_usersListener.reset();
    ViewPage::onPageDispose();
}

void PNMPage::rebuild()
{
    // Has to come before update(), since the redraw may replace the line edit that has the focus.
    m_nameField->keepFocus();
    update();
}

TKD::Zaz::ZazPhoneNumberManager* PNMPage::manager() const
{
    return TKD::Zaz::ZazPhoneNumberManager::instance(m_ctx);
}

// Gives an empty string for owner 0, and the id itself when the user can't be found, so 42 reads
// "#42". It also has a side effect the redraw relies on: the user found is entered in
// m_shownUsers.
QString PNMPage::ownerName(uint64_t owner)
{
    if (owner == 0) return {};
    auto* client = TKD::Zaz::ZazClient::single(m_ctx);
    auto persona = client ? client->mainPersona() : nullptr;
    if (!persona || !persona->usersList()) return QString("#%1").arg(owner);
    auto user = persona->usersList()->findUser(owner);
    if (!user) return QString("#%1").arg(owner);
    user->load();
    // From here on a change of this user, such as a name that arrives after load(), redraws the
    // page through the users listener.
    if (user->handle()) m_shownUsers.insert(user->handle());
    return user->name();
}

QWidget* PNMPage::ownerAvatar(uint64_t owner)
{
    if (owner == 0) return new AssetIcon(m_ctx, "assets/img/nobody.svg", {kOwnerAvatar, kOwnerAvatar});
    auto* client = TKD::Zaz::ZazClient::single(m_ctx);
    auto persona = client ? client->mainPersona() : nullptr;
    auto user = persona && persona->usersList() ? persona->usersList()->findUser(owner) : nullptr;
    if (!user) {
        TKD::TkdAvatarInfo info;
        // The remainder keeps the index below kDefaultPictures and gives the same id the same
        // picture on each draw.
        info.defaultIndex = int(owner % UserAvatar::kDefaultPictures);
        return Avatar2::buildWidget(m_ctx, info, kOwnerAvatar, kOwnerAvatar);
    }
    if (user->handle()) m_shownUsers.insert(user->handle());
    UserAvatar::Options o;
    o.showStatus = false;
    // It follows its user (a new picture) itself: the owner control stays as it is.
    return new UserAvatar(m_ctx, user, kOwnerAvatar, kOwnerAvatar, o);
}

void PNMPage::_selectNumber(const Number& number)
{
    // A tap on the number already selected ends here, so it neither asks about unsaved changes nor
    // discards them.
    if (m_sel.selected() && m_sel.selected()->id == number.id) return;
    if (!m_sel.changed()) return _doSelectNumber(number);
    // The confirm dialog may be answered after the page is gone. The weak pointer then locks to
    // null and the callback does nothing; a strong one would keep the page alive for as long as
    // the dialog holds the callback. shared_from_this needs a page that is owned by a shared_ptr,
    // so this can't move into the constructor.
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    // number is copied into the callback because the reference may belong to a block that a redraw
    // deletes before the answer comes.
    auto doSelect = [this, weak, number] {
        if (weak.lock()) _doSelectNumber(number);
    };
    TallikConfirmDialog::push(m_ctx, doSelect,
                              "Do you want forgot changes for number " + m_sel.selected()->number + " ?",
                              "Change will be lost");
}

void PNMPage::_doSelectNumber(const Number& number)
{
    m_sel.select(number);
    rebuild();
}

void PNMPage::_onNumberAdded(const QString& number)
{
    // The bought number may not be in the manager's list yet. While pendingDigits() isn't empty,
    // prepare() offers the current list to applyPending on each redraw.
    m_sel.afterPurchase(number);
    rebuild();
}

void PNMPage::_onPNMChanged()
{
    // The selection takes in the manager's record first, because drawn() below includes the
    // selection and would otherwise compare an old one.
    if (auto* m = manager(); m && m_sel.selected()) m_sel.onListChanged(m->findNumber(m_sel.selected()->id));
    // Skips notices that change nothing on screen. Before the first draw m_drawn is empty, and the
    // notice goes on to rebuild().
    if (m_drawn && *m_drawn == drawn()) return;
    rebuild();
}

std::vector<Number> PNMPage::listed() const
{
    std::vector<Number> numbers;
    if (auto* m = manager())
        for (uint32_t i = 0, n = m->size(); i < n; ++i)
            numbers.push_back(Number::fromNative(m_ctx.zaz.pnm_number(m->handle(), i)));
    return numbers;
}

// Gathers the state that _onPNMChanged compares with the last draw. Something new that the page
// shows from the manager belongs in here too, or a notice that changes nothing else will be
// dropped without a redraw.
PNMPage::Drawn PNMPage::drawn() const
{
    auto* m = manager();
    return {listed(),         m ? m->slotsCount() : 0, m && m->isHavePendingRequest(),
            m_sel.selected(), m_sel.chosenOwner(),     m_sel.name()};
}

void PNMPage::_onPNMRequestFailed(const TKD::TallikError& error)
{
    auto* m = manager();
    // Read before resetError() below; the dialog's callback needs the code later, so it is
    // captured by value.
    const uint32_t code = m ? m->failedRequest() : 0;
    const QString title = PNMSelection::getErrorTitle(code);
    // A code without a title raises no dialog and leaves the error as it is; the page is just
    // redrawn.
    if (!title.isEmpty()) {
        if (m) m->resetError();
        // Keeps prepare() from calling tryUpdate() while the message is open, as the rebuild() at
        // the end of this method would otherwise do at once.
        m_errorShown = true;
        auto weak = std::weak_ptr<ViewPage>(shared_from_this());
        TallikWarningDialog::showError(m_ctx, title, error, [this, weak, code] {
            if (!weak.lock()) return;
            m_errorShown = false;
            // After a failed load there is nothing to work on, so the page leaves when the message
            // is closed. After other requests the lists are still there and the page stays.
            if (code == TKD::Zaz::ZazPhoneNumberManager::kLoad)
                popPage();
            else
                rebuild();
        });
    }
    rebuild();
}

void PNMPage::save()
{
    auto* m = manager();
    // Also guards the direct call: a second save while a request is out is ignored, and the edits
    // stay in m_sel.
    if (!m || !m_sel.selected() || m->isHavePendingRequest()) return;
    m->saveNumberInfo(m_sel.chosenOwner(), m_sel.selected()->id, m_sel.name());
    rebuild();
}

QWidget* PNMPage::rightButton(QWidget*)
{
    // No button without unsaved changes. The name field calls updateTitle() when this answer
    // flips, so the button comes and goes as the user types.
    if (!m_sel.changed()) return nullptr;
    // While the manager has a request out the button stands without its action.
    auto* m = manager();
    if (m && m->isHavePendingRequest()) return Button::roundApply(m_ctx, nullptr);
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    return Button::roundApply(m_ctx, [this, weak] {
        if (weak.lock()) save();
    });
}

void PNMPage::onBack()
{
    if (!m_sel.changed()) return popPage();
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    TallikConfirmDialog::push(
        m_ctx,
        [weak] {
            // self holds the page until popPage() returns, even if the stack gives up its own
            // reference meanwhile.
            if (auto self = weak.lock()) self->popPage();
        },
        "Do you want to exit number manager without save changes ?", "Change will be lost");
}

// Marks the selected number as still listed and, while it has no unsaved edits, takes over the
// fresh record. Edited values are left alone. A caller sets m_found to false before going through
// the lists and, when it is still false afterwards, drops the selection.
void PNMPage::noteBlock(const Number& n)
{
    if (m_sel.selected() && m_sel.selected()->id == n.id) {
        m_found = true;
        if (!m_sel.changed()) m_sel.select(n);
    }
}

QWidget* PNMPage::numberBlock(const Number& n)
{
    // Goes first because it can replace the selection that the highlight below is taken from.
    noteBlock(n);
    const bool selected = m_sel.selected() && m_sel.selected()->id == n.id;
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(flagOf(m_ctx, n.country), 0, Qt::AlignTop);
    auto* col = new QVBoxLayout;
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    col->addWidget(text(n.number, 15, KitColors::darkText, true));
    // The owner's name in dark text; "Unassigned" and the " #name" part in grey.
    const QString owner = n.owner ? ownerName(n.owner) : QString();
    // An owner "Sales" and a number name "Desk" give "Sales #Desk" with the first 5 characters
    // dark. Without an owner the line is "Unassigned #Desk", and owner.size() is 0, so the whole
    // line stays grey.
    QString second = n.owner ? owner : "Unassigned";
    if (!n.name.isEmpty()) second += " #" + n.name;
    auto* line = new FadeText(second, TextLook{13, QFont::Normal, KitColors::grey});
    line->setHead(int(owner.size()), KitColors::darkText);
    line->setFixedHeight(18);
    col->addWidget(line);
    row->addLayout(col, 1);
    auto* box = framed(inner, selected ? KitColors::lightAccent : KitColors::white, 62);
    box->layout()->addWidget(new AssetIcon(m_ctx, "assets/img/chevron-right.svg", {16, 16}));
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    // n is captured by value, since the groups the blocks are made from are gone once leftColumn()
    // returns.
    auto* tap = new Widgets::TapBox(box, [this, weak, n] {
        if (weak.lock()) _selectNumber(n);
    });
    tap->setObjectName("pnmNumber." + n.number);
    return tap;
}

// Builds a block that can't be selected. It doesn't call noteBlock, so a selected number that
// moves to the released group leaves m_found false and its selection is dropped.
QWidget* PNMPage::deletedBlock(const Number& n)
{
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(flagOf(m_ctx, n.country), 0, Qt::AlignTop);
    auto* col = new QVBoxLayout;
    col->addWidget(text(n.number, 15, KitColors::withAlpha(KitColors::darkText, 0x80), true));
    col->addWidget(text("Unassigned", 13, KitColors::grey));
    row->addLayout(col, 1);
    auto* right = new QVBoxLayout;
    // n.value is taken as the seconds that remain for a released number. The text is made once per
    // draw and doesn't count down by itself.
    right->addWidget(text(TallikUtils::DateTimeUtils::formatDurationSec(n.value) + " left", 12, KitColors::grey));
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto* restore = new Widgets::TapBox(text("Restore", 13, KitColors::accent, true), [this, weak, n] {
        if (!weak.lock()) return;
        auto* m = manager();
        if (!m) return;
        // Asked at the tap and not when the block is drawn, so the answer is current. When no more
        // numbers may be bought, the subscription dialog takes the place of the question.
        if (!m->isAbleBuyMoreNumbers()) {
            PNMChangeSubscriptionPage::showDialog(m_ctx);
            return;
        }
        TallikConfirmDialog::Options o;
        o.yesText = "Restore";
        o.noText = "No";
        TallikConfirmDialog::push(
            m_ctx,
            [this, weak, id = n.id] {
                if (!weak.lock()) return;
                // The manager is looked up again, as time has passed between the tap and the
                // answer.
                if (auto* mm = manager()) mm->restoreNumber(id);
                rebuild();
            },
            "Do you want to restore " + n.number + " ?", "Restore number", o);
    });
    restore->setObjectName("pnmRestore." + n.number);
    right->addWidget(restore);
    row->addLayout(right);
    return framed(inner, KitColors::lightGreyFill, 62);
}

// Builds the column from freshly loaded groups. It isn't a pure builder: through numberBlock it
// updates m_found, m_shownUsers and perhaps m_sel, so m_found has to be false before the call.
// Without a manager the headers and links still appear, with no numbers and no free slots.
QWidget* PNMPage::leftColumn()
{
    TKD::Zaz::ZazPNMGroups groups;
    int32_t slots = 0;
    if (auto* m = manager()) {
        groups = m->loadGroups();
        slots = m->slotsCount();
    }
    auto* column = new QWidget;
    column->setObjectName("pnmLeft");
    auto* l = new QVBoxLayout(column);
    l->setContentsMargins(16, 16, 16, 16);
    l->setSpacing(8);
    // The header's title in semibold, its explanation running on after it in grey.
    auto header = [&](const QString& title, const QString& hint) {
        // The four values go into one arg() call, which fills them in together, so a "%1" inside a
        // title or hint isn't replaced in turn. Both texts are escaped because the label reads
        // rich text.
        auto* h = KitLabel::make(QString("<span style=\"font-weight:600; color:%1\">%2</span>"
                                         "<span style=\"color:%3; font-size:13px\">%4</span>")
                                     .arg(KitColors::css(KitColors::darkText), title.toHtmlEscaped(),
                                          KitColors::css(KitColors::grey), hint.toHtmlEscaped()),
                                 KitFont::regular(14), QColor::fromRgba(KitColors::darkText));
        h->setTextFormat(Qt::RichText);
        h->setWordWrap(true);
        h->setObjectName("pnmHeader");
        l->addWidget(h);
    };
    header("Converted numbers:", " Calls from Tallik users will be directed to your Tallik app, while calls from "
                                 "non-Tallik users will be routed to your existing phone line.");
    for (const auto& n : groups.converted) l->addWidget(numberBlock(n));
    {
        // The callback captures the context and not the page, so it needs no weak pointer. The
        // local reference stands for the object behind m_ctx, which is what the capture refers to
        // after this block ends.
        TKD::UiContext& ctx = m_ctx;
        auto* convert = new Widgets::TapBox(text("+ convert another number", 14, KitColors::accent, true),
                                            [&ctx] { PNMAddOttNumberPage::showDialog(ctx); });
        convert->setObjectName("pnmConvertLink");
        l->addWidget(convert);
    }
    auto rule = [] {
        auto* divider = new QWidget;
        divider->setObjectName("pnmDivider");
        divider->setFixedHeight(1);
        // A plain QWidget doesn't paint its background by itself; without this the palette colour
        // set below wouldn't show.
        divider->setAutoFillBackground(true);
        QPalette pal = divider->palette();
        pal.setColor(QPalette::Window, QColor::fromRgba(KitColors::divider));
        divider->setPalette(pal);
        return divider;
    };
    l->addWidget(rule());
    header("Tallik numbers:", " All calls to these numbers will be received in your Tallik app. Additionally, you "
                              "can use these numbers for sending and receiving SMS messages.");
    for (const auto& n : groups.service) l->addWidget(numberBlock(n));
    // Counts against the service numbers alone: converted numbers don't take up a slot.
    const int free = PNMSelection::freeSlots(slots, groups.service.size());
    for (int i = 0; i < free; ++i) {
        auto* slot = new QWidget;
        auto* sl = new QHBoxLayout(slot);
        sl->addWidget(new AssetIcon(m_ctx, "assets/img/plus.svg", {16, 16}, QColor::fromRgba(KitColors::accent)));
        sl->addWidget(text("Add number", 14, KitColors::accent, true), 1);
        auto* box = framed(slot, KitColors::white, 56, Qt::DotLine);
        auto weak = std::weak_ptr<ViewPage>(shared_from_this());
        auto* tap = new Widgets::TapBox(box, [this, weak] {
            if (!weak.lock()) return;
            PNMBuyNumberPage::showDialog(m_ctx, [this, weak](const QString& number) {
                // Checked a second time, as the purchase may end long after the tap, when this
                // page is gone.
                if (weak.lock()) _onNumberAdded(number);
            });
        });
        tap->setObjectName("pnmSlot");
        l->addWidget(tap);
    }
    // Made on call and not up front, since the two layouts below put the link in different places
    // and one of them is used per draw.
    auto changeLink = [this] {
        TKD::UiContext& ctx = m_ctx;
        auto* change = new Widgets::TapBox(text("+ change subscription/buy numbers", 14, KitColors::accent, true),
                                           [&ctx] { PNMChangeSubscriptionPage::showDialog(ctx); });
        change->setObjectName("pnmChangeSubscriptionLink");
        return change;
    };
    auto scrolling = [](QWidget* content) {
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        // The content follows the width of the viewport, so long labels wrap. With the horizontal
        // bar switched off, wider content couldn't be reached.
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(content);
        return scroll;
    };
    // With no deleted numbers the column scrolls as one piece, link included. Otherwise the
    // numbers and the deleted list scroll apart, and the link stands below both, where it stays in
    // view.
    if (groups.released.empty()) {
        l->addWidget(changeLink());
        l->addStretch();
        QScrollArea* scroll = scrolling(column);
        scroll->setFixedWidth(kLeftWidth);
        m_numbersScroll->restore(scroll);
        return scroll;
    }
    // The list above scrolls in the height the recently deleted numbers leave it.
    l->addStretch();
    auto* left = new QWidget;
    left->setFixedWidth(kLeftWidth);
    auto* v = new QVBoxLayout(left);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    QScrollArea* numbers = scrolling(column);
    m_numbersScroll->restore(numbers);
    // The stretch gives the upper list the height left over; the lower part keeps to its own size,
    // with its list capped at kDeletedListHeight.
    v->addWidget(numbers, 1);
    auto* deleted = new QWidget;
    auto* d = new QVBoxLayout(deleted);
    d->setContentsMargins(16, 0, 16, 16);
    d->setSpacing(8);
    d->addWidget(rule());
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new AssetIcon(m_ctx, "assets/img/alert-circle.svg", {16, 16},
                                  QColor::fromRgba(KitColors::errorText)));
    head->addWidget(text("Recently deleted numbers", 14, KitColors::darkText, true), 1);
    d->addLayout(head);
    d->addWidget(text("Restore your recently deleted numbers to avoid activation fee", 13, KitColors::grey));
    auto* blocks = new QWidget;
    auto* b = new QVBoxLayout(blocks);
    b->setContentsMargins(0, 0, 0, 0);
    b->setSpacing(8);
    for (const auto& n : groups.released) b->addWidget(deletedBlock(n));
    QScrollArea* list = scrolling(blocks);
    list->setObjectName("pnmDeletedList");
    list->setMaximumHeight(kDeletedListHeight);
    m_deletedScroll->restore(list);
    d->addWidget(list);
    d->addWidget(changeLink());
    v->addWidget(deleted);
    return left;
}

// Builds the owner choices: each subscription that qualifies, followed by the groups its persona
// owns, then "Not assigned". The key of a row is the id in decimal, which the combo box callback
// in details() turns back into a number.
std::vector<Widgets::ComboBoxItem> PNMPage::_assignList()
{
    const uint64_t owner = m_sel.chosenOwner();
    std::vector<ComboBoxItem> items;
    auto row = [&](const QString& name, uint64_t id, std::function<QWidget*()> avatar) {
        items.push_back({name, QString::number(id), id == owner, std::move(avatar)});
    };
    TKD::UiContext& ctx = m_ctx;
    auto picture = [&ctx](TKD::TkdAvatarInfo info) {
        // info is copied into the returned function because the avatar may be built after the loop
        // that filled it has moved on.
        return [&ctx, info]() -> QWidget* { return Avatar2::buildWidget(ctx, info, kOwnerAvatar, kOwnerAvatar); };
    };
    auto* client = TKD::Zaz::ZazClient::single(m_ctx);
    // The groups that the persona of a subscription owns, in its user's order.
    auto addGroups = [&](uint64_t subscriptionId) {
        std::shared_ptr<TKD::Zaz::ZazPersona> persona;
        if (client)
            for (const auto& p : client->personas())
                if (p->uid() == subscriptionId) persona = p;
        if (!persona) return m_ctx.log.panic("Persona " + QString::number(subscriptionId) + " not found");
        auto user = persona->user();
        if (!user || !persona->usersList()) return;
        const uint64_t uid = TKD::Zaz::ZazUser::uidOf(m_ctx, user->handle());
        for (uint32_t i = 0; i < user->groupsCount(); ++i) {
            const uint64_t gid = user->groupId(i);
            // The user's groups include those owned by others; a number can be assigned here just
            // to a group whose owner is this user.
            if (persona->usersList()->groupOwner(gid) != uid) continue;
            const auto g = persona->usersList()->groupInfo(gid);
            // A first name "Anna" and a last name "Lee" give "Anna Lee"; without a last name no
            // trailing space is left.
            QString name = g.info.firstName;
            if (!g.info.lastName.isEmpty()) name += " " + g.info.lastName;
            TKD::TkdAvatarInfo info;
            info.url = g.info.avatarUrl;
            info.initials = TallikUtils::TextUtils::extractInitials(g.info.displayName());
            info.defaultIndex = int(g.info.userId % UserAvatar::kDefaultPictures);
            row(name, g.info.userId, picture(info));
        }
    };
    if (auto list = TKD::TkdSubscriptionList::current(m_ctx))
        for (int32_t i = 0; i < list->listSize(); ++i) {
            const TKD::TkdSubscription s = list->at(i);
            // A subscription with a user id set gets no row, and its groups aren't listed either.
            if (s.userId != 0) continue;
            TKD::TkdAvatarInfo info;
            info.url = s.avatar.url;
            info.initials = s.avatar.initials;
            info.isTallik = s.avatar.isTallik;
            info.defaultIndex = int(s.avatar.defaultIndex % UserAvatar::kDefaultPictures);
            row(s.fullName, s.subscriptionId, picture(info));
            addGroups(s.subscriptionId);
        }
    // The key "0" comes back as owner 0, the value that stands for no owner throughout the page.
    row("Not assigned", 0, [&ctx]() -> QWidget* {
        return new AssetIcon(ctx, "assets/img/nobody.svg", {kOwnerAvatar, kOwnerAvatar});
    });
    return items;
}

// Needs a selection, as it dereferences m_sel.selected() further down; right() checks this before
// the call.
QWidget* PNMPage::details()
{
    auto* box = new QWidget;
    box->setObjectName("pnmDetails");
    box->setMaximumWidth(500);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(24, 24, 24, 24);
    l->setSpacing(8);
    l->addWidget(text("Assign number", 16, KitColors::darkText, true));
    l->addWidget(text("Choose which Persona, Group or Flow shall be connected to this number.", 14, KitColors::grey));
    const uint64_t owner = m_sel.chosenOwner();
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto* owners = new ComboBox(
        m_ctx, owner ? ownerName(owner) : "Not assigned", [this] { return _assignList(); },
        [this, weak](const QString& key) {
            if (!weak.lock()) return;
            // Changes the selection on the page alone. The manager hears of the new owner in
            // save().
            m_sel.chooseOwner(key.toULongLong());
            rebuild();
        },
        TextLook{15, QFont::Normal, KitColors::darkText});
    owners->setObjectName("pnmOwner");
    owners->setListLook(kOwnerListLook);
    owners->setLeading(ownerAvatar(owner), {kOwnerAvatar, kOwnerAvatar});
    l->addWidget(owners);
    l->addSpacing(12);
    l->addWidget(text("Set number name", 16, KitColors::darkText, true));
    l->addWidget(text("You can give a name to your number. This will make it easier to remember what the number is "
                      "used for.",
                      14, KitColors::grey));
    auto* name = new QLineEdit;
    name->setObjectName("pnmName");
    m_nameField->setText(m_sel.name());
    m_nameField->bind(name);
    name->setFont(KitFont::regular(15));
    name->setMinimumHeight(40);
    // Only the apply button follows the typed name: the field keeps its focus and the keys typed.
    QObject::connect(name, &QLineEdit::textEdited, name, [this, weak](const QString& t) {
        if (!weak.lock()) return;
        // textEdited is sent for the user's typing and not for setText(), so filling the field
        // during a draw doesn't come back here as an edit. The state before and after is compared
        // so the title is redone when the first change appears or the last one is undone, not at
        // each key.
        const bool was = m_sel.changed();
        m_sel.setName(t);
        if (m_sel.changed() != was) updateTitle();
    });
    l->addWidget(name);
    l->addSpacing(12);
    // A copy, so the release question keeps the number it was opened for even if the selection
    // changes.
    const Number n = *m_sel.selected();
    auto* delRow = new QWidget;
    auto* dl = new QHBoxLayout(delRow);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->setSpacing(6);
    auto* delIcon = new AssetIcon(m_ctx, "assets/img/trash.svg", {18, 18}, QColor::fromRgba(KitColors::red));
    delIcon->setObjectName("pnmDeleteIcon");
    dl->addWidget(delIcon);
    dl->addWidget(text("Delete number", 15, KitColors::red, true));
    dl->addStretch();
    auto* del = new Widgets::TapBox(delRow, [this, weak, n] {
        if (!weak.lock()) return;
        TallikConfirmDialog::push(
            m_ctx,
            [this, weak, id = n.id] {
                if (!weak.lock()) return;
                if (auto* m = manager()) m->releaseNumber(id);
                rebuild();
            },
            n.number + "\nAre you sure you want to release this number?", "Release number");
    });
    del->setObjectName("pnmDelete");
    l->addWidget(del);
    l->addStretch();
    return box;
}

// First step of both createWidget and refreshWidget. It settles the manager's state and the
// selection before anything is read for drawing, and empties what the draw collects anew.
void PNMPage::prepare()
{
    auto* m = manager();
    // A load failure from before is cleared ahead of the tryUpdate() below; failures of other
    // requests are left alone.
    if (m && m->failedRequest() == TKD::Zaz::ZazPhoneNumberManager::kLoad) m->resetError();
    if (m && !m_errorShown) m->tryUpdate();
    // The manager's own order, record by record.
    if (m && !m_sel.pendingDigits().isEmpty()) m_sel.applyPending(listed());
    m_found = false;
    // Filled again by ownerName and ownerAvatar. Even a side that isn't rebuilt gets its users
    // back this way, as leftShows() and rightShows() look up the names they compare.
    m_shownUsers.clear();
}

// Takes a snapshot of what the left column depends on, for comparison with the last one. It also
// does the work of a draw that must happen when the column is kept: noteBlock checks the selection
// and ownerName records the users shown.
PNMPage::LeftShows PNMPage::leftShows()
{
    LeftShows shows;
    if (auto* m = manager()) {
        TKD::Zaz::ZazPNMGroups groups = m->loadGroups();
        shows.converted = std::move(groups.converted);
        shows.service = std::move(groups.service);
        shows.released = std::move(groups.released);
        shows.slots = m->slotsCount();
    }
    // Released numbers are left out, as they show no owner and can't be selected.
    for (const auto* list : {&shows.converted, &shows.service})
        for (const Number& n : *list) {
            noteBlock(n);
            // Numbers without an owner add an empty string, so the names stay in step with the
            // numbers. A renamed owner alone makes the snapshot differ and redraws the column.
            shows.owners.push_back(n.owner ? ownerName(n.owner) : QString());
        }
    if (m_sel.selected()) shows.selected = m_sel.selected()->id;
    return shows;
}

// The edited name is deliberately no part of this snapshot's values: typing then doesn't count as
// a difference, and the details keep their line edit.
PNMPage::RightShows PNMPage::rightShows()
{
    RightShows shows{m_sel.selected(), m_sel.chosenOwner(), QString()};
    if (shows.selected && shows.owner) shows.ownerName = ownerName(shows.owner);
    return shows;
}

QWidget* PNMPage::right()
{
    if (!m_sel.selected()) return Utils::NotSelectedWidget::build("Number not selected", "select number to see more info");
    auto* holder = new QWidget;
    auto* l = new QVBoxLayout(holder);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(details(), 0, Qt::AlignTop | Qt::AlignHCenter);
    l->addStretch(1);
    return holder;
}

QWidget* PNMPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    prepare();
    auto* m = manager();
    auto* row = new QWidget;
    row->setObjectName("pnmPage");
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    m_leftShows = leftShows();
    // leftShows() has just set this for the same lists. It is cleared so that leftColumn() makes
    // the check again on the groups it loads itself.
    m_found = false;
    m_left = leftColumn();
    l->addWidget(m_left);
    // Has to come after the left column and before the right side, which would otherwise show
    // details of a number that is no longer listed.
    if (!m_found) m_sel.drop();
    auto* divider = new QWidget;
    divider->setFixedWidth(1);
    divider->setAutoFillBackground(true);
    QPalette pal = divider->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(KitColors::divider));
    divider->setPalette(pal);
    l->addWidget(divider);
    m_rightShows = rightShows();
    m_right = right();
    l->addWidget(m_right, 1);
    // While a request runs the whole page waits under the veil, which comes and goes over the
    // same row in the page's holder.
    m_row = row;
    // Taken last, when prepare(), noteBlock and drop() have finished with the selection.
    m_drawn = drawn();
    return WaitIndicator::veilHolder(m_ctx, row, m_veil, m && m->isHavePendingRequest(), kWaitSize, parent);
}

// Brings the standing view up to date and replaces just the sides whose snapshot differs, so a
// name being typed survives changes in the list. Returns false when there is no complete view to
// work on.
bool PNMPage::refreshWidget()
{
    auto* m = manager();
    if (!m_row || !m_left || !m_right) return false;
    prepare();
    const LeftShows left = leftShows();
    if (!m_found) m_sel.drop();
    auto* l = m_row->layout();
    if (left != m_leftShows) {
        // The new column repeats the search for the selected number, as in createWidget.
        m_found = false;
        Widgets::replaceInLayout(l, m_left, leftColumn());
        m_leftShows = left;
    }
    // Read after drop() and after the left column, since both can change the selection.
    const RightShows shows = rightShows();
    if (shows != m_rightShows) {
        Widgets::replaceInLayout(l, m_right, right());
        m_rightShows = shows;
    }
    WaitIndicator::veilInPlace(m_ctx, m_row, m_veil, m && m->isHavePendingRequest(), kWaitSize);
    m_drawn = drawn();
    // The apply button depends on unsaved changes and on a running request, and both may have
    // changed without either side being replaced.
    updateTitle();
    return true;
}

} // namespace Tallik::Numbers
