/*
 * Lets the user pick which of a contact's phone numbers a card carries. The constructor fills two
 * sets from the card, a starting selection and a working one; toggles change only the working set,
 * and the save condition compares the two. Building the body makes a row for each number of the
 * owner and records its switch, so that a later toggle can move the switch instead of redrawing
 * the page. Saving turns the chosen strings back into full number records by walking the owner's
 * list.
 */
#include "Tallik/ProfileCards/UserGeneratedContentMyPhoneNumbersEditScreen.h"

#include "TKD/Zaz/ZazContact.h"
#include "Tallik/Contacts/ContactPhoneNumbersItem.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/TallikSwitch.h"
#include "Tallik/Widgets/Controls/TappableWidget.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QVBoxLayout>

namespace Tallik::ProfileCards {

using namespace Widgets;
using Contacts::ContactPhoneNumbersItem;

namespace {

// A number's row: a tap anywhere toggles it.
class NumberRow : public TappableWidget {
public:
    explicit NumberRow(std::function<void()> onTap) : TappableWidget(std::move(onTap)) {}
};

} // namespace

UserGeneratedContentMyPhoneNumbersEditScreen::UserGeneratedContentMyPhoneNumbersEditScreen(
    TKD::UiContext& ctx, UserGeneratedContent::Ptr numbers, bool isNew, std::function<void(Outcome)> onDone)
    : UserGeneratedContentEditScreen(ctx, std::move(numbers), isNew, std::move(onDone))
{
    // Content of another kind, or none, leaves both sets empty, so no row starts out switched on.
    if (content() && content()->kind() == UserGeneratedContent::Kind::myPhoneNumbers)
        for (const auto& n : content()->phoneNumbers()) m_initiallySelectedNumbers.insert(n.e164);
    m_selectedNumbers = m_initiallySelectedNumbers;
}

bool UserGeneratedContentMyPhoneNumbersEditScreen::saveCondition() const
{
    // An empty selection cannot be saved even when it differs from the card. Sets compare by
    // content, so switching a number off and on again counts as no change.
    if (m_selectedNumbers.empty()) return false;
    return isNewContent() || m_selectedNumbers != m_initiallySelectedNumbers;
}

void UserGeneratedContentMyPhoneNumbersEditScreen::_onSaveAction()
{
    if (!saveCondition()) return;
    const auto owner = content() ? content()->contact() : nullptr;
    std::vector<TKD::Zaz::ZazPhoneNumberInfo> chosen;
    if (owner)
        for (size_t i = 0; i < owner->totalNumbers(); ++i)
            if (auto n = owner->number(i); n && m_selectedNumbers.count(n->e164)) chosen.push_back(*n);
    closeWith(UserGeneratedContent::myPhoneNumbers(alignment(), std::move(chosen), owner));
}

void UserGeneratedContentMyPhoneNumbersEditScreen::_onToggleNumber(const QString& e164)
{
    // erase returns 0 when the number was not selected, and only then is it inserted: a tap on B
    // turns {A, B} into {A}, the next one restores {A, B}.
    if (!m_selectedNumbers.erase(e164)) m_selectedNumbers.insert(e164);
    const bool selected = m_selectedNumbers.count(e164) > 0;
    // The row's switch slides to the new state where it stands; the page is drawn anew only when
    // the row is not on screen.
    const auto [from, to] = m_switches.equal_range(e164);
    if (from == to) return update();
    // Every switch of this number is checked before one is moved, so two rows of the same number
    // cannot end up in different states. The pointer is null once its switch is destroyed.
    for (auto it = from; it != to; ++it)
        if (!it->second || !it->second->isVisible()) return update();
    for (auto it = from; it != to; ++it) it->second->setValue(selected);
    changed();
}

QWidget* UserGeneratedContentMyPhoneNumbersEditScreen::buildBody(QWidget* parent)
{
    auto* body = new QWidget;
    body->setObjectName("ugcNumbersEdit");
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(KitLabel::make("Select", KitFont::semibold(15), QColor::fromRgba(KitColors::darkText)));
    column->addSpacing(8);
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    const auto owner = content() ? content()->contact() : nullptr;
    // Entries of an earlier build point at the old rows' switches; left in, they would send a
    // toggle down the redraw path.
    m_switches.clear();
    for (size_t i = 0; owner && i < owner->totalNumbers(); ++i) {
        const auto number = owner->number(i);
        if (!number) continue;
        const QString e164 = number->e164;
        auto* row = new NumberRow([weak, e164] {
            if (auto p = std::static_pointer_cast<UserGeneratedContentMyPhoneNumbersEditScreen>(weak.lock()))
                p->_onToggleNumber(e164);
        });
        row->setObjectName("ugcNumberRow");
        auto* line = new QVBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        ContactPhoneNumbersItem::Options options;
        options.flavor = ContactPhoneNumbersItem::Flavor::contactCardExternalNumber;
        options.selectionMode = true;
        // Taken from the working set, so a redraw keeps choices not yet saved.
        options.selected = m_selectedNumbers.count(e164) > 0;
        options.withHorizontalPadding = false;
        options.withBottomPadding = true;
        auto* item = new ContactPhoneNumbersItem(m_ctx, owner, *number, options);
        // Lets the press fall through to the row, whose tap handler is what changes the selection.
        item->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_switches.emplace(e164, Widgets::childOf<TallikSwitch>(item));
        line->addWidget(item);
        column->addWidget(row);
    }
    column->addStretch(1);
    return scrollContent(body, parent);
}

} // namespace Tallik::ProfileCards
