/*
 * Builds a searchable list of dial-in numbers sorted by country, and a second list of the numbers
 * already chosen, each with a remove icon. Both work on the selectedPhones list in ZazApiState,
 * which chosen() returns by reference, so a pick or a removal changes that shared list first and
 * then tells the owner through a callback. Typing in the search field updates m_search, refills
 * the rows in place and calls onSearch last. m_search belongs to the selector and not to the
 * widgets, so a picker built again shows the same search until dispose().
 */
#include "Tallik/Meetings/DialNumbersSelector.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/Api/ZazApiState.h"
#include "TallikUtils/PhoneNumberUtils.h"
#include "Tallik/Pnv/CountryFlag.h"
#include "Tallik/Widgets/Text/TextController.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Layout/KeptRows.h"
#include "Tallik/Widgets/Text/SearchInput.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::Meetings {

using namespace Widgets;
using TallikUtils::PhoneNumberUtils;

namespace {

QString countryOf(const DialNumbersSelector::Number& n)
{
    return PhoneNumberUtils::getCountryNameByIsoCode(n.country);
}

QWidget* addMoreLink(std::function<void()> onTap)
{
    QWidget* link =
        Link::span(std::move(onTap), KitFont::semibold(15), QColor::fromRgba(KitColors::accent), "Add more countries");
    link->setObjectName("addMoreCountries");
    return link;
}

} // namespace

DialNumbersSelector::DialNumbersSelector(std::optional<QMargins> margins)
    : m_margins(margins), m_search(std::make_shared<Widgets::TextController>())
{}

std::vector<DialNumbersSelector::Number>& DialNumbersSelector::chosen(TKD::UiContext& ctx)
{
    return ctx.single<TKD::Zaz::Api::ZazApiState>().selectedPhones;
}

void DialNumbersSelector::pick(TKD::UiContext& ctx, const Number& number)
{
    std::vector<Number>& list = chosen(ctx);
    // Erasing before appending keeps a number from appearing twice and makes the latest pick the
    // last: with A, B, C chosen, picking A gives B, C, A. The argument must not refer into this
    // list, since the erase moves its elements; dialRow passes its own copy.
    list.erase(std::remove(list.begin(), list.end(), number), list.end());
    list.push_back(number);
}

std::vector<DialNumbersSelector::Number> DialNumbersSelector::filtered(const std::vector<Number>& all,
                                                                       const QString& search)
{
    const QString s = SearchInput::removeSpecialChars(search).toLower();
    const QString u = PhoneNumberUtils::uniform(s);
    std::vector<Number> out;
    for (const Number& n : all) {
        const QString country = countryOf(n).toLower();
        // An empty search or a lone plus keeps every number. Otherwise the match is by prefix, on
        // the country name or on the number: "uni" finds United States by name, "states" does not.
        // Both sides of the number comparison go through uniform() so that their formatting does
        // not matter. The check on u is needed because every string starts with an empty one, so a
        // search that uniform() leaves empty would match all numbers.
        if (s.isEmpty() || s == "+" || country.startsWith(s) ||
            (!u.isEmpty() && PhoneNumberUtils::uniform(n.display).startsWith(u)))
            out.push_back(n);
    }
    // Numbers of one country keep the order they had in all. Sorting by name also brings equal
    // first letters together, which the letter column in buildWidget relies on. The comparison is
    // by character code and not by locale, so a name starting with Å comes after Z.
    std::stable_sort(out.begin(), out.end(),
                     [](const Number& a, const Number& b) { return countryOf(a) < countryOf(b); });
    return out;
}

QWidget* DialNumbersSelector::phoneItem(TKD::UiContext& ctx, const Number& number)
{
    auto* row = new QWidget;
    row->setObjectName("dialNumber");
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 10, 0, 10);
    layout->setSpacing(16);
    layout->addWidget(Pnv::CountryFlag::build(ctx, number.country.toLower(), 32, 32));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new FadeText(countryOf(number), TextLook{15, QFont::DemiBold, KitColors::darkText});
    name->setObjectName("dialCountry");
    texts->addWidget(name);
    auto* shown = KitLabel::make(number.display, KitFont::regular(13), QColor::fromRgba(KitColors::grey));
    shown->setObjectName("dialDisplay");
    texts->addWidget(shown);
    layout->addLayout(texts, 1);
    return row;
}

QWidget* DialNumbersSelector::dialInNumbersList(TKD::UiContext& ctx, std::function<void()> onAddMore,
                                                std::function<void()> onChanged)
{
    auto* box = new QWidget;
    box->setObjectName("chosenDialNumbers");
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const Number& n : chosen(ctx)) {
        auto* row = new QHBoxLayout;
        row->addWidget(phoneItem(ctx, n), 1);
        // The handler holds its own copy of the number, since the list element it came from is the
        // one erased. The row itself stays on screen: the box shows the list as it was when built,
        // and onChanged is the owner's cue to build it anew.
        auto* close = new AssetIcon(ctx, "assets/img/close.svg", {16, 16}, QColor::fromRgba(KitColors::grey),
                                    [&ctx, n, onChanged] {
                                        std::vector<Number>& list = chosen(ctx);
                                        list.erase(std::remove(list.begin(), list.end(), n), list.end());
                                        if (onChanged) onChanged();
                                    });
        close->setObjectName("removeDialNumber");
        close->setCursor(Qt::PointingHandCursor);
        row->addWidget(close);
        row->addSpacing(12);
        column->addLayout(row);
    }
    // Added outside the loop, so with nothing chosen the box still offers this link.
    column->addWidget(addMoreLink(std::move(onAddMore)), 0, Qt::AlignLeft);
    return box;
}

void DialNumbersSelector::dispose()
{
    // Widgets already built hold their own share of the controller and go on working; the next
    // buildWidget starts with a new one.
    m_search.reset();
}

QString DialNumbersSelector::shownKey(const std::vector<Number>& all) const
{
    QStringList parts;
    // Covers each number's four fields and their order, so the same numbers in another order give
    // another key. The search text and the chosen numbers are not part of it.
    for (const Number& n : all) parts << n.country + '/' + n.display + '/' + n.e164 + '/' + n.international;
    return parts.join(QChar(0x1F));
}

namespace {

// What a row of the list shows: the number and the letter at its left.
struct DialRowKey {
    DialNumbersSelector::Number number;
    QString letter;
    // The letter counts in the comparison because a search can move it: with Finland and France
    // listed, F stands at Finland, and typing "fr" passes it to France, whose row then has to be
    // rebuilt.
    bool operator==(const DialRowKey&) const = default;
};

QWidget* dialRow(TKD::UiContext& ctx, const DialNumbersSelector::Number& n, const QString& letter,
                 const std::function<void()>& onPicked)
{
    auto* row = new QWidget;
    row->setObjectName("dialRow");
    row->setCursor(Qt::PointingHandCursor);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    auto* cell = KitLabel::make(letter, KitFont::semibold(16), QColor::fromRgba(KitColors::lineGrey));
    cell->setObjectName("dialLetter");
    // The fixed size keeps rows without a letter in line with the others.
    cell->setFixedSize(25, 50);
    line->addWidget(cell);
    line->addSpacing(20);
    line->addWidget(DialNumbersSelector::phoneItem(ctx, n), 1);
    Link::Options link;
    link.onTap = [&ctx, n, onPicked] {
        DialNumbersSelector::pick(ctx, n);
        if (onPicked) onPicked();
    };
    Link::attach(row, std::move(link));
    return row;
}

} // namespace

QWidget* DialNumbersSelector::buildWidget(TKD::UiContext& ctx, std::function<void()> onPicked,
                                          const std::vector<Number>& all, std::function<void()> onSearch)
{
    if (!m_search) m_search = std::make_shared<Widgets::TextController>();
    // Only left and right are used from these margins; the vertical insets are fixed below.
    const QMargins margins = m_margins.value_or(QMargins(16, 0, 16, 0));
    auto* box = new QWidget;
    box->setObjectName("dialNumbersSelector");
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0); // the list's 20 above it is its own
    auto* rows = new QWidget;
    auto* list = new QVBoxLayout(rows);
    list->setContentsMargins(margins.left(), 20, margins.right(), 20);
    list->setSpacing(0);
    list->addStretch(1);
    // The list follows the search in place: the rows that show the same stay (with a hover or a
    // press on them), as do the field and whatever holds the list.
    auto kept = std::make_shared<KeptRows<DialRowKey>>();
    auto search = m_search;
    // Copies of this closure share one kept, so the first fill and later searches work on the same
    // set of rows.
    auto refill = [&ctx, all, onPicked, kept, list, search] {
        std::vector<KeptRows<DialRowKey>::Wanted> wanted;
        QString previous;
        for (const Number& n : filtered(all, search->text())) {
            const QString country = countryOf(n);
            const QString letter = country.left(1);
            // The letter is shown only where it differs from the row above: France, Germany, Ghana
            // give F, G and an empty cell.
            DialRowKey key{n, !previous.isEmpty() && previous.startsWith(letter) ? QString() : letter};
            wanted.push_back({key, [&ctx, key, onPicked] { return dialRow(ctx, key.number, key.letter, onPicked); }});
            previous = country;
        }
        kept->placeOverStretch(list, std::move(wanted));
    };
    refill();
    QPointer<QWidget> alive(rows);
    SearchInputOptions options;
    // The order matters: refill reads the text from the controller, so setText comes first, and
    // onSearch comes last because the owner may replace the whole picker in it. refill holds a
    // bare pointer to the list's layout, hence the check that rows still exists.
    options.onChanged = [search, onSearch, refill, alive](const QString& text) {
        search->setText(text);
        search->keepFocus(); // an owner that builds the picker anew hides this field first
        if (alive) refill();
        if (onSearch) onSearch();
    };
    auto* field = new SearchInput(ctx, std::move(options));
    field->setObjectName("dialSearch");
    // A field built anew shows the search and keeps the keys and the cursor the old one had.
    m_search->bind(field->field());
    auto* fieldBox = new QVBoxLayout;
    fieldBox->setContentsMargins(margins.left(), 20, margins.right(), 0);
    fieldBox->addWidget(field);
    column->addLayout(fieldBox);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(rows);
    // The list lies on its page's or dialog's white.
    scroll->viewport()->setAutoFillBackground(false);
    rows->setAutoFillBackground(false); // setWidget turned it on
    column->addWidget(scroll, 1);
    return box;
}

QWidget* DialNumbersSelector::buildDialog(TKD::UiContext& ctx, std::function<void()> onBack,
                                          const std::vector<Number>& all, std::function<void()> onSearch)
{
    auto* body = new QWidget;
    body->setObjectName("dialNumbersDialogBody");
    auto* inset = new QVBoxLayout(body);
    inset->setContentsMargins(kDialogInset, 0, kDialogInset, 0);
    // onBack also serves as the picked callback, so choosing a number leaves the dialog the same
    // way as the back button. It is copied here and may be moved only afterwards, into that
    // button.
    inset->addWidget(buildWidget(ctx, onBack, all, std::move(onSearch)));
    DialogWidgetOptions o;
    o.width = kDialogSize;
    o.height = kDialogSize;
    o.titleCentered = true;
    o.leftButton = Button::roundBack(ctx, std::move(onBack));
    return new DialogWidget(ctx, body, "Dial-in numbers", o);
}

} // namespace Tallik::Meetings
