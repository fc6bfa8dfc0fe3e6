/*
 * Offers the phone numbers that can be given to m_owner, split into unassigned and already
 * assigned cards, with ways to add or convert a number between them. Choosing a number runs
 * through _assignNumber to the manager, and the page closes when the manager reports the save as
 * done, not at the click. Manager reports lead to update; refreshWidget then adjusts the cards in
 * place if it can, and returns false when createWidget has to build the page again. Both record
 * what they drew in m_shown, which lets the listener ignore reports that change nothing.
 */
#include "Tallik/Numbers/PNMAssignNumberPage.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Numbers/PNMAddOttNumberPage.h"
#include "Tallik/Numbers/PNMBuyNumberPage.h"
#include "Tallik/Numbers/PNMChangeSubscriptionPage.h"
#include "Tallik/Numbers/PhoneContainer.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace Tallik::Numbers {

using namespace Widgets;

namespace {

// A box filled with one colour, its corners rounded.
class RoundFill : public QWidget {
public:
    explicit RoundFill(QRgb fill) : m_fill(fill) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(m_fill));
        p.drawRoundedRect(QRectF(rect()), PNMAssignNumberPage::kBoxRadius, PNMAssignNumberPage::kBoxRadius);
    }

private:
    QRgb m_fill;
};

} // namespace
using TKD::Zaz::ZazPhoneNumberManager;
using TKD::Zaz::ZazPNMNumber;

PNMAssignNumberPage::PNMAssignNumberPage(TKD::UiContext& ctx, uint64_t owner) : m_ctx(ctx), m_owner(owner)
{
    if (auto* m = ZazPhoneNumberManager::instance(ctx))
        m_listener = m->createListener(
            [this] {
                auto* manager = ZazPhoneNumberManager::instance(m_ctx);
                // Before the first createWidget m_shown is empty, so the report goes on to update.
                if (manager && m_shown &&
                    *m_shown == std::make_pair(manager->loadAssignGroups(), manager->isHavePendingRequest()))
                    return;
                update();
            },
            [this](uint32_t kind) {
                // A finished save completes the page's task and closes it; other kinds of request
                // just redraw.
                if (kind == ZazPhoneNumberManager::kSave)
                    popPageOrCloseDialog();
                else
                    update();
            },
            [this](const TKD::Zaz::Api::ZazError& e) {
                auto* m = ZazPhoneNumberManager::instance(m_ctx);
                // A failed save is the one failure that raises a dialog here. The page stays open
                // in either case, so another number can be chosen.
                if (m && m->failedRequest() == ZazPhoneNumberManager::kSave)
                    TallikWarningDialog::showError(m_ctx, "Fail assign phone number", e);
                update();
            });
}

PNMAssignNumberPage::~PNMAssignNumberPage()
{
    // The listener's callbacks hold a plain this, so it has to be removed before the page is gone.
    if (auto* m = ZazPhoneNumberManager::instance(m_ctx); m && m_listener) m->removeListener(m_listener);
}

PNMDialog* PNMAssignNumberPage::showDialog(TKD::UiContext& ctx, uint64_t owner)
{
    // The page has to be created through a shared_ptr, since container, addNumberBox and
    // createWidget call shared_from_this.
    return PNMDialog::showWithHomePageBuilder(ctx, [&ctx, owner] {
        return std::make_shared<PNMAssignNumberPage>(ctx, owner);
    });
}

void PNMAssignNumberPage::_assignNumber(const ZazPNMNumber& number)
{
    if (auto* m = ZazPhoneNumberManager::instance(m_ctx)) m->saveNumberInfo(m_owner, number.id, number.name);
    // Redraws at once, so that the request just sent can show as the wait veil.
    update();
}

PhoneContainer* PNMAssignNumberPage::container(const std::vector<ZazPNMNumber>& numbers, bool reassign)
{
    // The tap handlers hold a weak pointer beside this and test it before touching the page,
    // because a handler or a confirm dialog can outlast it.
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    PhoneContainer::Options o;
    o.numbers = numbers;
    if (reassign) {
        o.actionText = "Re-assign";
        o.showAssignment = true;
        o.title = "Already assigned numbers";
        o.name = "pnmAssigned";
        // Null on the first build. The new card's fold is stored below and handed to the next
        // assigned card, so a rebuild does not collapse an opened list.
        o.fold = m_assignedFold;
        o.action = [this, weak](const ZazPNMNumber& n) {
            if (!weak.lock()) return;
            TallikConfirmDialog::Options confirm;
            confirm.yesText = "Yes";
            confirm.noText = "Cancel";
            // Taking a number from its present owner needs a yes first; the number is copied into
            // the callback, and the page is tested again there because it may have closed while
            // the question was open.
            TallikConfirmDialog::push(
                m_ctx,
                [this, weak, n] {
                    if (weak.lock()) _assignNumber(n);
                },
                "This number is already in use. Are you sure you want to reassign it?", "Assign number", confirm);
        };
    } else {
        o.actionText = "Assign";
        o.name = "pnmUnassigned";
        o.action = [this, weak](const ZazPNMNumber& n) {
            if (weak.lock()) _assignNumber(n);
        };
    }
    auto* card = new PhoneContainer(m_ctx, std::move(o));
    // The assigned card keeps its fold across the page's rebuilds.
    if (reassign) m_assignedFold = card->fold();
    return card;
}

bool PNMAssignNumberPage::assignedCollapsed() const
{
    // Before there has been an assigned card the list counts as collapsed, so assignedOpen gives
    // 0.
    return !m_assignedFold || m_assignedFold->collapsed;
}

double PNMAssignNumberPage::turns() const
{
    return m_assignedFold ? m_assignedFold->turns : 0;
}

double PNMAssignNumberPage::assignedOpen() const
{
    // A card on screen reports its own current value; without one the stored state stands in, 0
    // for collapsed and 1 for expanded.
    if (m_assignedFold && m_assignedFold->shown) return m_assignedFold->shown->open();
    return assignedCollapsed() ? 0 : 1;
}

QWidget* PNMAssignNumberPage::addNumberBox()
{
    auto* add = new RoundFill(KitColors::lightAccent);
    add->setObjectName("pnmAddNewBox");
    auto* al = new QHBoxLayout(add);
    al->addWidget(KitLabel::make("+", KitFont::bold(24), QColor::fromRgba(KitColors::accent)));
    auto* at = new QVBoxLayout;
    at->addWidget(KitLabel::make("Add new number", KitFont::semibold(15), QColor::fromRgba(KitColors::darkText)));
    at->addWidget(KitLabel::make("to assign to your personal account or group", KitFont::regular(13),
                                 QColor::fromRgba(KitColors::grey)));
    al->addLayout(at, 1);
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto* addTap = new Widgets::TapBox(add, [this, weak] {
        if (!weak.lock() || !controller()) return;
        auto* manager = ZazPhoneNumberManager::instance(m_ctx);
        // Without a manager the choice falls to the subscription page, the same as when no more
        // numbers can be bought.
        if (manager && manager->isAbleBuyMoreNumbers())
            controller()->pushPage(std::make_shared<PNMBuyNumberPage>(m_ctx, false));
        else
            controller()->pushPage(std::make_shared<PNMChangeSubscriptionPage>(m_ctx));
    });
    addTap->setObjectName("pnmAddNew");
    return addTap;
}

QWidget* PNMAssignNumberPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto* m = ZazPhoneNumberManager::instance(m_ctx);
    // One snapshot feeds m_shown and both cards, so what is recorded matches what is drawn.
    const auto groups = m ? m->loadAssignGroups() : TKD::Zaz::ZazPNMAssignGroups{};
    if (m) m->tryUpdate();
    // The pending flag is read after tryUpdate, so a request started by that call is recorded too.
    m_shown.emplace(groups, m && m->isHavePendingRequest());
    auto* body = new QWidget;
    body->setObjectName("pnmAssign");
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(16, 0, 16, 0);
    col->setSpacing(0);
    // An empty group gets no card, and refreshWidget reads a null pointer as "no card drawn", so
    // both are reset before the groups are looked at.
    m_unassignedCard = m_assignedCard = nullptr;
    if (!groups.unassigned.empty()) {
        m_unassignedCard = container(groups.unassigned, false);
        col->addWidget(m_unassignedCard);
        col->addSpacing(20);
    }
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    col->addWidget(addNumberBox());
    col->addSpacing(20);
    auto* convert = new Widgets::TapBox(KitLabel::make("or convert existing number", KitFont::semibold(15),
                                                       QColor::fromRgba(KitColors::accent)),
                                        [this, weak] {
                                            if (weak.lock() && controller())
                                                controller()->pushPage(std::make_shared<PNMAddOttNumberPage>(m_ctx));
                                        });
    convert->setObjectName("pnmConvert");
    col->addWidget(convert, 0, Qt::AlignHCenter);
    col->addSpacing(20);
    if (!groups.assigned.empty()) {
        m_assignedCard = container(groups.assigned, true);
        col->addWidget(m_assignedCard);
    }
    // The page's scrolling body: a long list of numbers scrolls within the dialog, and the offset
    // survives a rebuild.
    QWidget* content = scrollContent(body);
    // While a request runs the content waits under the veil, which comes and goes over it.
    m_content = content;
    return Widgets::WaitIndicator::veilHolder(m_ctx, content, m_veil, m && m->isHavePendingRequest(), kWaitSize,
                                              parent);
}

bool PNMAssignNumberPage::refreshWidget()
{
    auto* m = ZazPhoneNumberManager::instance(m_ctx);
    if (!m || !m_content) return false;
    // The test below compares each group's emptiness with the absence of its card. If the last
    // unassigned number has just been assigned, the group is empty (true) but its card exists
    // (false), so the result is false and the page is rebuilt. Going from three numbers to two
    // keeps the card and just replaces its numbers.
    const auto groups = m->loadAssignGroups();
    // A card that comes or goes: the page is made anew.
    if (groups.unassigned.empty() != !m_unassignedCard || groups.assigned.empty() != !m_assignedCard) return false;
    // Called after that test, because on the rebuild path createWidget makes the same call itself.
    m->tryUpdate();
    const bool pending = m->isHavePendingRequest();
    m_shown.emplace(groups, pending);
    // The cards stay the same widgets and merely receive new numbers; a group that is still empty
    // has no card to fill.
    if (m_unassignedCard) m_unassignedCard->setNumbers(groups.unassigned);
    if (m_assignedCard) m_assignedCard->setNumbers(groups.assigned);
    Widgets::WaitIndicator::veilInPlace(m_ctx, m_content, m_veil, pending, kWaitSize);
    return true;
}

} // namespace Tallik::Numbers
