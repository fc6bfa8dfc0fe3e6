/*
 * Shows one owner's numbers and keeps them in step with the phone-number manager. Control meets in
 * rebuild, which runs from the constructor, from the manager's change listener and after an
 * unlink. It compares the numbers and the pending flag with m_shown, then returns, adjusts the
 * existing rows in place, or clears the layout and builds it again. A tap on a row's icon leads to
 * unlink, which saves through the manager and comes back to rebuild. Callbacks that can outlast
 * the panel hold a QPointer to it and test it first.
 */
#include "Tallik/Numbers/ManageNumbersPanel.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Numbers/PNMAssignNumberPage.h"
#include "Tallik/Numbers/PhoneNumberWidget.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/InkButton.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Layout/Panel.h"
#include "Tallik/Widgets/Layout/PanelTitleType.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Numbers {

using namespace Widgets;
using TKD::Zaz::ZazPhoneNumberManager;

ManageNumbersPanel::ManageNumbersPanel(TKD::UiContext& ctx, Options options, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_options(std::move(options))
{
    setObjectName("manageNumbers");
    QPointer<ManageNumbersPanel> self(this);
    // Without a manager no listener is made, and the panel shows its empty state.
    if (auto* m = ZazPhoneNumberManager::instance(ctx))
        m_listener = m->createListener([self] {
            if (self) self->rebuild();
        });
    // The layout has to exist before rebuild, which casts layout() to QVBoxLayout without a check.
    new QVBoxLayout(this);
    rebuild();
}

ManageNumbersPanel::~ManageNumbersPanel()
{
    // Either may be null here: the manager is looked up afresh, and m_listener stays unset when
    // there was no manager at construction.
    if (auto* m = ZazPhoneNumberManager::instance(m_ctx); m && m_listener) m->removeListener(m_listener);
}

void ManageNumbersPanel::unlink(const TKD::Zaz::ZazPNMNumber& number, size_t ownerNumbers)
{
    TKD::UiContext& ctx = m_ctx;
    QPointer<ManageNumbersPanel> self(this);
    // The confirm dialog may run this later, so the id and name are copied instead of keeping the
    // number reference. If the panel is gone by then the save still goes out and just the redraw
    // is skipped; ctx is held by reference and has to outlive the dialog.
    auto send = [&ctx, self, id = number.id, name = number.name] {
        // Saving under owner 0 is what unassigns the number; its name is passed along unchanged.
        if (auto* m = ZazPhoneNumberManager::instance(ctx)) m->saveNumberInfo(0, id, name);
        if (self) self->rebuild();
    };
    // With two or more numbers the save goes out at once; a count of 1 asks the owner's
    // lastNumberQuestion first.
    if (ownerNumbers > 1) return send();
    TallikConfirmDialog::Options o;
    o.yesText = "Unassign";
    o.noText = "Cancel";
    TallikConfirmDialog::push(ctx, send, m_options.lastNumberQuestion, "Are you sure?", o);
}

QWidget* ManageNumbersPanel::noNumbersWidget(TKD::UiContext& ctx, const QString& caption,
                                             const std::optional<QString>& inactiveNotice, int topMargin,
                                             const std::optional<QString>& assignNumberMessage,
                                             std::function<void()> assignNumberClick)
{
    // The box is made without a parent, so it belongs to the caller until it is put into a layout.
    auto* box = new QWidget;
    box->setObjectName("noNumbers");
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, topMargin, 0, 8);
    column->setSpacing(0);
    column->addWidget(Panel::groupTitle(caption));
    column->addSpacing(8);
    // The notice takes precedence: when both texts are given, the hint is not shown.
    if (inactiveNotice) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new AssetIcon(ctx, "assets/img/alert-circle.svg", {16, 16},
                                     QColor::fromRgba(KitColors::errorText)),
                       0, Qt::AlignVCenter);
        auto* notice = KitLabel::make(*inactiveNotice, KitFont::regular(14), QColor::fromRgba(KitColors::errorText));
        notice->setObjectName("numbersNotice");
        notice->setWordWrap(true);
        row->addWidget(notice, 1);
        column->addLayout(row);
    } else if (assignNumberMessage) {
        auto* hint = KitLabel::make(*assignNumberMessage, KitFont::regular(14), QColor::fromRgba(KitColors::grey));
        hint->setObjectName("numbersHint");
        hint->setWordWrap(true);
        column->addWidget(hint);
    }
    // This depends on the action alone, so the button also appears below an inactive notice.
    if (assignNumberClick) {
        column->addSpacing(16);
        auto* button = new InkButton(ctx, "Assign number", "assets/img/add.svg", std::move(assignNumberClick));
        button->setObjectName("manageNumbersAssignButton");
        column->addWidget(button);
    }
    return box;
}

void ManageNumbersPanel::showAssignNumber()
{
    PNMAssignNumberPage::showDialog(m_ctx, m_options.owner);
}

void ManageNumbersPanel::rebuild()
{
    auto* m = ZazPhoneNumberManager::instance(m_ctx);
    std::vector<TKD::Zaz::ZazPNMNumber> numbers;
    if (m) {
        // The pending flag is read after this call, so that a request started here already counts
        // as pending.
        m->tryUpdate();
        numbers = m->loadNumbersFor(m_options.owner);
    }
    const bool pending = m && m->isHavePendingRequest();
    // The comparison includes the order of the numbers, so the same numbers in another order still
    // go on to placeRows.
    if (m_shown && m_shown->first == numbers && m_shown->second == pending) return;
    m_shown.emplace(numbers, pending);
    // While there are numbers the section stays, with "Assign number" and the rows that show the
    // same number (a hover or a press on one goes on); the veil comes and goes over the rows.
    if (!numbers.empty() && m_section && m_rowsBox) {
        placeRows(numbers);
        veilRows(pending);
        return;
    }
    auto* column = static_cast<QVBoxLayout*>(layout());
    clearLayout(column);
    // Cleared by hand because a QPointer turns null at the widget's actual destruction, which may
    // come later than its removal from the layout. A stale m_section would send the next rebuild
    // down the in-place branch.
    m_section = m_rowsBox = m_veil = nullptr;
    // The recorded rows lived in the layout just cleared, so the record is dropped before
    // placeRows fills a new box.
    m_rows.forget();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto assign = [this] { showAssignNumber(); };
    if (numbers.empty()) {
        // With no numbers and a request still out, it is not yet known that the owner has none, so
        // the wait indicator stands in for the notice or hint.
        if (pending) {
            auto* box = new QWidget;
            box->setObjectName("manageNumbersWaiting");
            auto* waiting = new QVBoxLayout(box);
            waiting->setContentsMargins(0, m_options.topMargin, 0, 8);
            waiting->setSpacing(0);
            waiting->addWidget(Panel::groupTitle(m_options.caption));
            waiting->addSpacing(8);
            waiting->addWidget(WaitIndicator::build(m_ctx, kWaitSize), 0, Qt::AlignHCenter);
            column->addWidget(box);
            return;
        }
        column->addWidget(noNumbersWidget(m_ctx, m_options.caption, m_options.inactiveNotice, m_options.topMargin,
                                          m_options.assignHint, assign));
        column->addStretch(1);
        return;
    }
    auto* linkBox = new QWidget;
    auto* linkRow = new QHBoxLayout(linkBox);
    linkRow->setContentsMargins(0, 0, 0, 0);
    linkRow->setSpacing(4);
    linkRow->addWidget(new AssetIcon(m_ctx, "assets/img/plus.svg", {16, 16}, QColor::fromRgba(KitColors::accent)), 0,
                       Qt::AlignVCenter);
    linkRow->addWidget(KitLabel::make("Assign number", KitFont::semibold(14), QColor::fromRgba(KitColors::accent)));
    auto* link = new Widgets::TapBox(linkBox, assign);
    link->setObjectName("manageNumbersAssign");
    auto* rows = new QWidget;
    rows->setObjectName("manageNumbersRows");
    auto* rowsColumn = new QVBoxLayout(rows);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    rowsColumn->setSpacing(16);
    // Set before placeRows, which finds its target layout through m_rowsBox.
    m_rowsBox = rows;
    placeRows(numbers);
    // The kit's section: the caption with the link at its right over the card of the rows, which
    // wait under the veil while a request runs.
    NavSectionOptions o;
    o.caption = m_options.caption;
    o.captionWidget = link;
    // While a request runs the overlay wraps the rows and becomes the section's child; otherwise
    // the rows go in directly and m_veil stays null until veilRows is called.
    if (pending) m_veil = WaitIndicator::overlay(m_ctx, kWaitSize, WaitIndicator::kVeilAlpha, rows);
    o.child = pending ? m_veil.data() : rows;
    o.titleType = PanelTitleType::noTitle;
    o.topMargin = m_options.topMargin;
    QWidget* section = Panel::navSection(m_ctx, o);
    section->setObjectName("manageNumbersSection");
    column->addWidget(section);
    m_section = section;
}

void ManageNumbersPanel::placeRows(const std::vector<TKD::Zaz::ZazPNMNumber>& numbers)
{
    QPointer<ManageNumbersPanel> self(this);
    // Each entry pairs a number with a builder for its row. The builder and the icon's tap handler
    // copy n, since the vector is a local of rebuild and is gone by the time of a tap.
    std::vector<Widgets::KeptRows<TKD::Zaz::ZazPNMNumber>::Wanted> wanted;
    for (const auto& n : numbers)
        wanted.push_back({n, [this, self, n] {
                              // The count is the one shown when the icon is tapped.
                              auto* icon = new AssetIcon(m_ctx, "assets/img/unlinked.svg", {18, 18},
                                                         QColor::fromRgba(KitColors::red), [self, n] {
                                                             // A kept row can be older than the present list:
                                                             // built while two numbers were shown, it reads 1
                                                             // here after the other one went, so unlink asks
                                                             // first.
                                                             if (self && self->m_shown)
                                                                 self->unlink(n, self->m_shown->first.size());
                                                         });
                              icon->setObjectName("manageNumbersUnlink." + n.number);
                              return PhoneNumberWidget::build(m_ctx, n, icon, false);
                          }});
    m_rows.place(static_cast<QVBoxLayout*>(m_rowsBox->layout()), std::move(wanted));
}

// Serves the in-place branch of rebuild; the full build sets up its veil itself.
void ManageNumbersPanel::veilRows(bool pending)
{
    WaitIndicator::veilInPlace(m_ctx, m_rowsBox, m_veil, pending, kWaitSize);
}

} // namespace Tallik::Numbers
