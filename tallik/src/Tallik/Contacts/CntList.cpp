/*
 * Builds the widgets of contact lists: the rows, the selector for the list's mode and the
 * removable chips of a selection. A row finds its contact and the one above it, takes its letter
 * or header from head and its texts from textsOf, and passes taps to the caller's handler. Names,
 * selection and check state are read once at build time, so a change is reported through a
 * callback and shows when the caller builds the widgets again. The last tapped check box is
 * remembered in the UI context between two builds, which lets a new row animate from the old
 * state.
 */
#include "Tallik/Contacts/CntList.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "TKD/Zaz/ZazUser.h"
#include "TallikUtils/PhoneNumberUtils.h"
#include "Tallik/Contacts/ContactsPickerModeSelector.h"
#include "Tallik/Utils/BlockList.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Persona/CallPrice.h"
#include "Tallik/Widgets/Controls/CheckBox.h"
#include "Tallik/Widgets/Avatars/ContactAvatar.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Layout/FlowLayout.h"
#include "Tallik/Widgets/Badges/VerifiedInfo.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Contacts {

using namespace Widgets;
using TKD::Zaz::ZazContact;
using TKD::Zaz::ZazContactsFilter;
using TKD::Zaz::ZazContactsSelectorModel;
using TKD::Zaz::ZazSelectedContact;

namespace {

const TextLook kTitleLook{15, QFont::Medium, KitColors::darkText};
constexpr int kSubtitleSize = 13;
constexpr int kCheckMs = 240; // a row's check mark grows in or shrinks out

// The row last tapped in a list with check boxes (by its contact's native object) and the state
// its box showed then.
struct TappedCheck {
    explicit TappedCheck(TKD::UiContext&) {}
    // Only compared with other handles, never dereferenced, so it may outlive the contact it came
    // from.
    const void* key = nullptr;
    bool before = false;
    // Set by a tap and cleared by the row that plays the animation, so later builds of the same
    // row do not repeat it.
    bool pending = false;
};

// A contact row: a light background under the pointer, the selection background when it shows
// the open contact.
class Row : public QWidget {
public:
    Row(bool selected, QWidget* parent = nullptr) : QWidget(parent), m_selected(selected)
    {
        setObjectName("contactRow");
        setProperty("selected", selected);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(CntList::kRowHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Without selection or hover nothing is painted and the parent's background shows through.
        // When both apply, the selection colour wins.
        if (!m_selected && !m_hovered) return;
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(m_selected ? KitColors::lightAccent : KitColors::lightGreyFill));
    }
    void enterEvent(QEnterEvent*) override
    {
        m_hovered = true;
        update();
    }
    void leaveEvent(QEvent*) override
    {
        m_hovered = false;
        update();
    }

private:
    bool m_selected;
    bool m_hovered = false;
};

QLabel* subtitleLabel(const QString& text)
{
    auto* label = KitLabel::make(text, KitFont::regular(kSubtitleSize), QColor::fromRgba(KitColors::grey));
    label->setObjectName("rowSubtitle");
    return label;
}

// The number text with the live price of number after it.
QWidget* numberWithPrice(TKD::UiContext& ctx, const QString& text, const QString& number, bool sms)
{
    auto* box = new QWidget;
    box->setObjectName("rowSubtitleBox");
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(subtitleLabel(text));
    row->addWidget(new CallPrice(ctx, number, sms));
    // The stretch takes the spare width, which keeps the price right behind the text.
    row->addStretch(1);
    return box;
}

struct Texts {
    QString title;
    bool verified = false;
    QWidget* subtitle = nullptr;
};

// Picks title and subtitle by the kind of contact, and the first match wins: verified contacts
// show plain numbers without a price, Tallik users at most a fixed price, ordinary contacts their
// number with a live price, and suggestions lead with the number. The subtitle stays null when
// there is nothing to show, and the caller then leaves it out. A subtitle is created without a
// parent, so the caller has to put it into a layout.
Texts textsOf(TKD::UiContext& ctx, const ZazContact& c, bool sms)
{
    const QString numbers = CntList::numberText(c);
    Texts t{CntList::nameOf(c)};
    if (c.flags() & ZazContact::kVerified) {
        t.verified = true;
        if (!numbers.isEmpty()) t.subtitle = subtitleLabel(numbers);
        return t;
    }
    if (c.isTallik()) {
        // A price of 0 means no subtitle, and a list with SMS prices leaves this call price out.
        const int64_t price = CntList::aclPrice(c);
        if (!sms && price != 0) {
            t.subtitle = CallPrice::buildStatic(false, price, false);
            t.subtitle->setObjectName("rowSubtitle");
        }
        return t;
    }
    if (!(c.flags() & ZazContact::kSuggestion)) {
        if (!numbers.isEmpty()) t.subtitle = numberWithPrice(ctx, numbers, c.callNumber(), sms);
        return t;
    }
    // A suggestion swaps the roles: the number becomes the title, and the country with its price,
    // or else the name, goes below. Without a number the name stays as the title and there is no
    // subtitle.
    if (!numbers.isEmpty()) {
        t.title = numbers;
        const TKD::Zaz::ZazContactInfo info = c.loadUserInfo();
        // Points into info, so info has to stay in scope for as long as first is used.
        const TKD::Zaz::ZazPhoneNumberInfo* first = info.phoneNumbers.empty() ? nullptr : &info.phoneNumbers.front();
        const QString country = first && !first->country.isEmpty()
                                    ? TallikUtils::PhoneNumberUtils::getCountryNameByIsoCode(first->country)
                                    : QString();
        if (!country.isEmpty())
            t.subtitle = numberWithPrice(ctx, country, first->e164, sms);
        else
            t.subtitle = subtitleLabel(CntList::nameOf(c));
    }
    return t;
}

} // namespace

CntList::RowKey CntList::rowKey(const ZazContact& contact, const ZazContact* previous, uint32_t index,
                                bool suggestionsMark, bool chosen)
{
    // The letter and the header depend on the contact above, so they are part of the key: a row
    // can get a different key because its neighbour changed, though its own contact is the same.
    const Head h = head(contact, previous, index, suggestionsMark);
    return {index,
            contact.handle(),
            chosen,
            nameOf(contact),
            numberText(contact),
            h.letter,
            contact.flags(),
            contact.acl1(),
            h.suggestionsHeader};
}

// Decides what introduces a row: a letter where the first character of the sort key changes, or
// the suggestions header on the first suggestion of a run. Sort keys "Anna", "Alex", "Boris" give
// "A", an empty letter and "B". With suggestionsMark off, suggestions get letters like the other
// contacts.
CntList::Head CntList::head(const ZazContact& contact, const ZazContact* previous, uint32_t index, bool suggestionsMark)
{
    bool mark = suggestionsMark && (contact.flags() & ZazContact::kSuggestion);
    QString letter = contact.sortKey().isEmpty() ? QString() : contact.sortKey().left(1);
    if (index > 0 && previous) {
        // Suggestions carry no letters here. The first one after an ordinary contact keeps the
        // mark and so gets the header; one that follows another suggestion loses it.
        if (mark) {
            letter.clear();
            // The comparison is case-sensitive, so "alex" after "Anna" starts a letter of its own.
            if (previous->flags() & ZazContact::kSuggestion) mark = false;
        } else if (!letter.isEmpty() && previous->sortKey().startsWith(letter)) {
            letter.clear();
        }
    }
    // The first row has no neighbour to compare with, so a leading suggestion keeps its header and
    // only drops the letter.
    if (index == 0 && mark) letter.clear();
    return {letter, mark};
}

QString CntList::numberText(const ZazContact& contact)
{
    if (contact.isTallik()) return {};
    QString text = contact.defaultNumber();
    // The count leaves out the number already shown: a contact with three numbers reads as the
    // default number followed by " (+2)".
    if (contact.numbersCount() > 1) text += " (+" + QString::number(contact.numbersCount() - 1) + ")";
    return text;
}

QString CntList::nameOf(const ZazContact& contact)
{
    return contact.displayName().isEmpty() ? kNoName : contact.displayName();
}

uint64_t CntList::contactAcl(const ZazContact& contact)
{
    return contact.acl1();
}

// Builds one row and returns it without a parent, so the caller takes it over. The contact comes
// from the options if given, else from the filter at index, else it is an empty placeholder. The
// row above is looked up in the filter even when the options supply the contact, so index must be
// the contact's place in that filter for letter and header to come out right.
QWidget* CntList::buildItem(TKD::UiContext& ctx, const std::shared_ptr<ZazContactsFilter>& filter, uint32_t index,
                            std::function<void()> onTap, ItemOptions options)
{
    std::shared_ptr<ZazContact> contact = options.contact;
    if (!contact) {
        contact = filter ? filter->localObjAt(index) : ZazContact::empty(ctx);
        // A contact without a native handle has nothing to load. One passed in through the options
        // is used as it is, so its short info should be loaded already.
        if (contact->handle()) contact->loadShortInfo(filter.get());
    }
    std::shared_ptr<ZazContact> previous;
    if (index > 0 && filter) {
        previous = filter->localObjAt(index - 1);
        // The neighbour is loaded too, because head compares its sort key and flags.
        if (previous->handle()) previous->loadShortInfo();
    }
    const Head h = head(*contact, previous.get(), index, options.suggestionsMark);

    // The check for a null selection keeps a placeholder, whose handle may be null as well, from
    // counting as the open contact.
    const bool selected = options.selected && contact->handle() == options.selected;
    auto* row = new Row(selected);
    auto* layout = new QHBoxLayout(row);
    // With letters on, the fixed-width letter column takes the place of the left margin. It is
    // added even when the letter is empty, so the avatars stay aligned.
    layout->setContentsMargins(options.abcGroup ? 0 : 16, 8, 16, 8);
    layout->setSpacing(12);
    if (options.abcGroup) {
        auto* letter = KitLabel::make(h.letter, KitFont::semibold(16), QColor::fromRgba(KitColors::accent));
        letter->setObjectName("abcLetter");
        letter->setAlignment(Qt::AlignCenter);
        letter->setFixedWidth(kLetterWidth);
        layout->addWidget(letter);
    }
    layout->addWidget(ContactAvatar::build(ctx, contact, kAvatarSize, kAvatarSize, {.showStatus = false}));

    const Texts t = textsOf(ctx, *contact, options.showSmsPrice);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->setContentsMargins(0, 0, 0, 0);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(4);
    auto* title = new FadeText(t.title, kTitleLook);
    title->setObjectName("rowTitle");
    titleRow->addWidget(title, 0);
    if (t.verified) titleRow->addWidget(VerifiedInfo::mark(ctx, "rowVerified"));
    titleRow->addStretch(1);
    // Together with the stretch after the subtitle this centres the texts vertically, whether
    // there is one line or two.
    texts->addStretch(1);
    texts->addLayout(titleRow);
    if (t.subtitle) texts->addWidget(t.subtitle);
    texts->addStretch(1);
    layout->addLayout(texts, 1);
    if (contact->flags() & ZazContact::kFavorite) {
        auto* star = new AssetIcon(ctx, "assets/img/star.svg", {16, 16});
        star->setObjectName("favoriteStar");
        layout->addWidget(star);
    }
    if (options.checked) {
        // The list is built anew after a tap: the tapped row's box grows or shrinks its mark from
        // the state it showed when it was tapped.
        TappedCheck& tapped = ctx.single<TappedCheck>();
        const void* key = contact->handle();
        const bool checked = *options.checked;
        const bool before = checked;
        // The tap is recorded before the caller's handler runs, since that handler may rebuild the
        // list at once and the new row reads the record. The record is captured by reference and
        // so has to live as long as the row.
        onTap = [&tapped, key, before, onTap = std::move(onTap)] {
            tapped.key = key;
            tapped.before = before;
            tapped.pending = key != nullptr;
            if (onTap) onTap();
        };
        // The box and the row's link below both use the wrapped handler, so a tap on either
        // records the old state first.
        auto* box = CheckBox::build(ctx, checked, [onTap](bool) { onTap(); });
        box->setObjectName("rowCheckBox");
        // A box tapped while empty has before = false; rebuilt with checked = true, it grows its
        // mark over 240 ms. If the new state equals the old one, the box is simply drawn as it is.
        if (tapped.pending && tapped.key == key && tapped.before != checked) {
            box->animateFrom(tapped.before, kCheckMs);
            tapped.pending = false;
        }
        layout->addWidget(box);
    }

    Link::Options link;
    link.onTap = [onTap] {
        if (onTap) onTap();
    };
    if (options.context) {
        // The handler must not assume that the row still exists or sits in a window, so it checks
        // both through the weak pointer before it maps the position.
        QPointer<QWidget> guard(row);
        link.onContextMenu = [&ctx, contact, guard](QPointF globalPos) {
            if (!guard || !guard->window()) return;
            // The items are built when the menu is asked for, so they reflect the block list at
            // that moment and not at the time the row was built.
            std::vector<CMItem> items = blockMenuItems(ctx, *contact);
            ContextMenu::showAt(ctx, std::move(items), guard->window()->mapFromGlobal(globalPos));
        };
    }
    Link::attach(row, std::move(link));

    // The header goes above the row in a wrapper and outside the row's link, so a click on it is
    // not a tap on the contact. A caller therefore gets either a bare row or a column that
    // contains one.
    if (!h.suggestionsHeader) return row;
    auto* column = new QWidget;
    column->setObjectName("contactRowWithHeader");
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* header = KitLabel::make("Suggestions", KitFont::semibold(14), QColor::fromRgba(KitColors::grey));
    header->setObjectName("suggestionsHeader");
    header->setContentsMargins(15, 15, 15, 15);
    v->addWidget(header);
    v->addWidget(row);
    return column;
}

// Tallik users are looked up by user id, other contacts by an id made from their E.164 number, so
// a plain phone number can be found in the block list too.
uint64_t CntList::blockKey(const ZazContact& contact)
{
    return contact.isTallik() ? contact.userId() : TKD::Zaz::ZazUser::makePstnUID(contact.callNumberE164());
}

std::vector<CMItem> CntList::blockMenuItems(TKD::UiContext& ctx, const ZazContact& contact)
{
    Utils::BlockList& list = Utils::BlockList::of(ctx);
    std::vector<CMItem> items;
    if (const Utils::BlockList::Contact* blocked = list.findBlockedByUserId(blockKey(contact))) {
        // Copied because the menu action runs later, when the pointer into the block list may no
        // longer be valid.
        Utils::BlockList::Contact record = *blocked;
        items.emplace_back(record.isTallik() ? QString("Unblock user") : QString("Unblock number"),
                           [&ctx, record] { Utils::BlockList::of(ctx).askForUnblock(record); });
        return items;
    }
    // The reference is only good for this call, so the action owns a copy of the contact.
    auto copy = std::make_shared<ZazContact>(contact);
    items.emplace_back(contact.isTallik() ? QString("Block user") : QString("Block number"),
                       [&ctx, copy] { Utils::BlockList::of(ctx).askForBlock(*copy); });
    return items;
}

QString CntList::modeLabel(uint32_t mode)
{
    return ContactsPickerModeSelector::label(mode);
}

// The callback receives the mode number and not the position in the menu. The entry equal to mode
// is passed as the current one; a mode outside 1 to 4 matches none. Mode 4 is the only one whose
// label depends on isRecents.
std::vector<CMItem> CntList::modeMenuItems(uint32_t mode, std::function<void(uint32_t)> onChanged, bool isRecents)
{
    const std::pair<uint32_t, QString> modes[] = {{1, "All"},
                                                  {2, "Address book"},
                                                  {3, "Tallik users"},
                                                  {4, isRecents ? "My groups" : "Favorites"}};
    std::vector<CMItem> items;
    for (const auto& entry : modes) {
        const uint32_t m = entry.first;
        items.emplace_back(
            entry.second,
            [onChanged, m] {
                if (onChanged) onChanged(m);
            },
            QString(), MIState::enabled, MIStyle::normal, std::vector<MIDecoration>{}, m == mode);
    }
    return items;
}

// The label and the current menu entry both come from the mode passed in, so the selector has to
// be built again after onChanged reports another one.
QWidget* CntList::buildModeSelector(TKD::UiContext& ctx, uint32_t mode, std::function<void(uint32_t)> onChanged,
                                    bool isRecents)
{
    auto* box = new QWidget;
    box->setObjectName("contactsModeSelector");
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* text = KitLabel::make(modeLabel(mode), KitFont::semibold(14), QColor::fromRgba(KitColors::grey));
    text->setObjectName("modeLabel");
    text->setCursor(Qt::PointingHandCursor);
    row->addWidget(text);
    auto* chevron = new AssetIcon(ctx, "assets/img/chevron-down.svg", {16, 16}, QColor::fromRgba(KitColors::grey));
    chevron->setCursor(Qt::PointingHandCursor);
    row->addWidget(chevron);
    row->addStretch(1);
    // Both the text and the chevron open the menu at the text, so it appears in the same place
    // whichever is clicked.
    QPointer<QWidget> anchor(text);
    Link::Options link;
    link.onTap = [&ctx, anchor, mode, onChanged, isRecents] {
        if (anchor) showModeMenu(ctx, mode, OverlayAnchor(anchor.data()), onChanged, isRecents);
    };
    // The options are copied for the text and moved only on the last use, so the order of these
    // two calls matters.
    Link::attach(text, link);
    Link::attach(chevron, std::move(link));
    return box;
}

void CntList::showModeMenu(TKD::UiContext& ctx, uint32_t mode, OverlayAnchor anchor,
                           std::function<void(uint32_t)> onChanged, bool isRecents)
{
    ContextMenu::showUnder(ctx, modeMenuItems(mode, std::move(onChanged), isRecents), std::move(anchor));
}

QWidget* CntList::selectedItem(TKD::UiContext& ctx, const ZazSelectedContact& item,
                               const std::shared_ptr<ZazContactsSelectorModel>& model, std::function<void()> onChanged)
{
    auto* chip = new QWidget;
    chip->setObjectName("selectedContact");
    chip->setAttribute(Qt::WA_StyledBackground);
    chip->setStyleSheet("#selectedContact { background: " + KitColors::css(KitColors::lightAccent) +
                        "; border-radius: 14px; }");
    chip->setMaximumWidth(kChipMaxWidth);
    // The height matches the 24 pixel avatar plus the margins of 2 above and below, and the corner
    // radius of 14 is half of it, which gives round ends. Change these numbers together.
    chip->setFixedHeight(28);
    chip->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(2, 2, 8, 2);
    row->setSpacing(6);
    // An entry without a contact still gets a chip, with the placeholder name and no avatar, so it
    // can be removed as well.
    if (item.contact) row->addWidget(ContactAvatar::build(ctx, item.contact, 24, 24, {.showStatus = false}));
    auto* name =
        new FadeText(item.contact ? nameOf(*item.contact) : kNoName, TextLook{14, QFont::Normal, KitColors::darkText});
    name->setObjectName("selectedName");
    row->addWidget(name, 1);
    row->addWidget(new AssetIcon(ctx, "assets/img/close.svg", {12, 12}, QColor::fromRgba(KitColors::grey)));
    const int64_t id = item.id;
    // The chip does not keep the model alive. A click after the model is gone removes nothing but
    // still calls onChanged.
    std::weak_ptr<ZazContactsSelectorModel> weak = model;
    Link::Options link;
    link.onTap = [weak, id, onChanged] {
        // Removal goes by id, so it hits the right entry even if the selection was reordered after
        // the chip was built.
        if (auto m = weak.lock()) m->delItemId(id);
        if (onChanged) onChanged();
    };
    Link::attach(chip, std::move(link));
    return chip;
}

// Shows the selection as it is now, one chip per entry, and does not follow later changes;
// onChanged is the caller's cue to build a new list. A null model gives an empty box, not a null
// pointer.
QWidget* CntList::selectedList(TKD::UiContext& ctx, const std::shared_ptr<ZazContactsSelectorModel>& model,
                               std::function<void()> onChanged)
{
    auto* box = new QWidget;
    box->setObjectName("selectedContacts");
    // The chips wrap onto further rows when they do not fit one.
    auto* flow = new FlowLayout(box, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    if (model)
        for (const ZazSelectedContact& entry : model->selection())
            flow->addWidget(selectedItem(ctx, entry, model, onChanged));
    return box;
}

} // namespace Tallik::Contacts
