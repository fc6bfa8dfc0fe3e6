/*
 * Lets a user choose contacts by typing into a field that shares its box with a chip for each
 * chosen entry, over an optional drop-down of matches. Typed text goes through applyText to the
 * filter; changes of text, focus, filter or model then lead to evaluateSuggestions, which opens,
 * refreshes or closes the drop-down. A tap on a row toggles that contact in the selection model,
 * and the model's listener rebuilds the chips. The drop-down lives in the overlay layer, tied to
 * the picker by m_suggestionsId, where 0 means closed.
 */
#include "Tallik/Chat/CompactContactPicker.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Chat/ContactsLayoutDelegate.h"
#include "Tallik/Utils/SearchNumber.h"
#include "Tallik/Chat/SuggestionsItem.h"
#include "Tallik/Contacts/CntList.h"
#include "Tallik/Widgets/Overlay/AppOverlay.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Layout/FitScrollArea.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Text/SearchInput.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Progress/Spinner.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace Tallik::Chat {

using namespace Widgets;
using TKD::Zaz::ZazContact;
using TKD::Zaz::ZazContactsFilter;
using TKD::Zaz::ZazContactsSelectorModel;

namespace {

const QString kHint = QStringLiteral("Enter the name or number");

// The last row while the service's suggestions load.
QWidget* progressRow(TKD::UiContext& ctx)
{
    auto* row = new QWidget;
    row->setObjectName("suggestionsProgress");
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 5, 0, 5);
    box->addWidget(new Spinner(ctx, 30, 3, QColor::fromRgba(KitColors::accent)), 0, Qt::AlignCenter);
    return row;
}

// Takes the place of the whole row list when the filter holds no contacts and its suggestions have
// finished loading; while they still load, the list with the spinner row shows instead.
QWidget* nothingFound()
{
    auto* label = new QLabel("Nothing found");
    label->setObjectName("nothingFound");
    label->setFont(KitFont::regular(14));
    label->setStyleSheet("color: " + KitColors::css(KitColors::grey) + ";");
    label->setAlignment(Qt::AlignCenter);
    label->setFixedHeight(40);
    return label;
}

} // namespace

// Listens to the model and the filter until destroyed, so the destructor has to undo both. The
// model must not be null, as its filter is read at once.
CompactContactPicker::CompactContactPicker(TKD::UiContext& ctx, std::shared_ptr<ZazContactsSelectorModel> model,
                                           Options options, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_model(std::move(model)), m_options(options)
{
    setObjectName("compactContactPicker");
    m_filter = m_model->filter;
    if (!m_filter) {
        // Without a filter on the model, one is made from the selected persona's address book and
        // owned here. With no persona or no contacts list m_filter stays null: chips still work,
        // but the drop-down does not open.
        auto persona = TKD::Zaz::ZazState::of(ctx).selectedPersona();
        if (persona && persona->contactsList()) {
            m_filter = persona->contactsList()->createFilter(TKD::Zaz::ZazContactsList::kAddressBook,
                                                             ZazContactsFilter::kWithUser);
            m_ownsFilter = true;
        }
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(options.withBorder ? 16 : 0, options.withBorder ? 12 : 0, options.withBorder ? 16 : 0,
                            options.withBorder ? 12 : 0);
    row->setSpacing(0);
    m_field = new KitLineEdit(this);
    m_field->setObjectName("pickerField");
    m_field->setFrame(false);
    m_field->setFont(KitFont::regular(16));
    m_field->setFixedHeight(ContactsLayoutDelegate::kInputHeight);
    m_field->setTextMargins(0, 0, 12, 0);
    if (m_filter) {
        // A shared filter may already carry a search, so the field starts with its text. setText
        // does not emit textEdited, so this does not filter again.
        m_field->setText(m_filter->text());
        m_filterListener = m_filter->createSimpleListener([this] { onFilterChanged(); });
    }
    m_chips = new ContactsLayoutDelegate(m_field);
    row->addLayout(m_chips, 1);
    // A new content height moves an open drop-down under the grown or shrunk box, after the frame.
    m_chips->flow().heightChanged = [this] {
        if (m_suggestionsId == 0) return;
        // The id is tested again when the timer fires, as the list may close in between. Having
        // this as the timer's context drops the call if the picker is destroyed first.
        QTimer::singleShot(0, this, [this] {
            if (m_suggestionsId != 0) OverlayLayer::onItemChanged(m_ctx, m_suggestionsId);
        });
    };
    m_clear = new AssetIcon(ctx, "assets/img/close.svg", {12, 12}, QColor::fromRgba(KitColors::grey),
                            [this] { closeList(); }, this);
    m_clear->setObjectName("pickerClear");
    row->addWidget(m_clear, 0, Qt::AlignVCenter);
    updateClearIcon();
    m_field->installEventFilter(this);
    m_field->setProperty(AppOverlay::kTakesEscape, true); // Escape closes the list, not the dialog under it
    // textEdited reports only the user's own edits. Code that clears the field must therefore
    // update the filter itself, as onModelChanged and closeList do.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) { onTextEdited(text); });
    m_modelKey = m_model->addListener([this] { onModelChanged(); });
    rebuildChips();
}

// The child widgets outlive this body, since QWidget's destructor deletes them, so callbacks and
// event filters that lead back here are cut first. The drop-down closes while the filter still
// exists, and only a filter made by this picker is destroyed; one taken from the model is left
// alone.
CompactContactPicker::~CompactContactPicker()
{
    m_chips->flow().heightChanged = nullptr;
    m_field->removeEventFilter(this);
    m_model->removeListener(m_modelKey);
    if (m_filterListener) m_filter->removeListener(m_filterListener);
    closeSuggestions();
    if (m_ownsFilter && m_filter) m_filter->destroy();
}

int CompactContactPicker::chipCount() const
{
    return m_chips->chipCount();
}

// Null or invalid contacts are ignored. A contact already selected is removed, any other is added
// under its user id.
void CompactContactPicker::toggle(ZazContactsSelectorModel& model, const std::shared_ptr<ZazContact>& contact)
{
    if (!contact || !contact->isValidObj()) return;
    if (model.testContact(*contact))
        model.delContact(*contact);
    else
        model.addContact(contact, contact->userId());
}

// Makes one drop-down row, falling back to the model's filter when none is passed. An index equal
// to the filter's size, where no contact has a handle, gives the spinner row: with 5 contacts,
// indexes 0 to 4 are contact rows and 5 is the spinner.
QWidget* CompactContactPicker::buildContactItem(TKD::UiContext& ctx, uint32_t index,
                                                const std::shared_ptr<ZazContactsSelectorModel>& model,
                                                std::shared_ptr<ZazContactsFilter> filter)
{
    if (!filter) filter = model->filter;
    std::shared_ptr<ZazContact> contact = filter ? filter->localObjAt(index) : ZazContact::empty(ctx);
    if (contact->handle()) contact->loadShortInfo(filter.get());
    if (!contact->handle() && filter && index == filter->size()) return progressRow(ctx);
    // Weak pointers keep the row's tap handler from extending the life of the model or the filter;
    // a tap after either has gone does nothing.
    std::weak_ptr<ZazContactsSelectorModel> weakModel = model;
    std::weak_ptr<ZazContactsFilter> weakFilter = filter;
    QWidget* row = Contacts::CntList::buildItem(
        ctx, filter, index,
        [weakModel, weakFilter, index] {
            auto m = weakModel.lock();
            auto f = weakFilter.lock();
            if (!m || !f) return;
            // The contact is looked up by index at the time of the tap, and the tap is dropped if
            // that contact is not valid.
            std::shared_ptr<ZazContact> picked = f->at(index);
            if (!picked->isValidObj()) return;
            picked->loadFullInfo();
            toggle(*m, picked);
        },
        {.contact = contact, .abcGroup = false, .checked = model->testContact(*contact)});
    if (auto* title = Widgets::childOf<FadeText>(row, "rowTitle")) title->setObjectName("contactName");
    return row;
}

// Describes the wanted rows and leaves it to rows.place to keep or build them. Each wanted row
// pairs a ContactRowShows, the look it is compared by, with a function that builds the widget. The
// count is capped by limit: 12 contacts with a limit of 5 give 5 rows.
void CompactContactPicker::addContactItems(TKD::UiContext& ctx, const std::shared_ptr<ZazContactsSelectorModel>& model,
                                           const std::shared_ptr<ZazContactsFilter>& filter, uint32_t limit,
                                           QBoxLayout& column, FilterRows& shown,
                                           Widgets::KeptRows<Contacts::ContactRowShows>& rows, int from)
{
    const uint32_t n = std::min(filter->size(), limit);
    std::vector<const void*> contacts;
    contacts.reserve(n);
    std::vector<Widgets::KeptRows<Contacts::ContactRowShows>::Wanted> wanted;
    std::shared_ptr<ZazContact> previous;
    for (uint32_t i = 0; i < n; ++i) {
        std::shared_ptr<ZazContact> contact = filter->localObjAt(i);
        // Leaves the preceding contact in before and stores the current one for the next turn. The
        // row's look depends on both; the first row gets null.
        const std::shared_ptr<ZazContact> before = std::exchange(previous, contact);
        contacts.push_back(contact->handle());
        if (contact->handle()) contact->loadShortInfo(filter.get());
        wanted.push_back({Contacts::ContactRowShows::of(*contact, before.get(), i, model->testContact(*contact)),
                          [&ctx, model, filter, i] { return buildContactItem(ctx, i, model, filter); }});
    }
    shown.show(std::move(contacts));
    rows.place(&column, std::move(wanted), from);
}

// Only an addition clears the search, so removing a chip leaves the typed text and its matches in
// place. clear() does not emit textEdited, hence the explicit applyText. Without a drop-down the
// field takes the focus back for further typing.
void CompactContactPicker::onModelChanged()
{
    const bool added = m_model->changeKind() == ZazContactsSelectorModel::kAdded;
    rebuildChips();
    if (added) {
        m_field->clear();
        applyText(QString());
    }
    if (m_options.withDropDown)
        evaluateSuggestions(); // the check marks follow the selection
    else
        m_field->setFocus(Qt::OtherFocusReason);
}

void CompactContactPicker::onTextEdited(const QString& text)
{
    applyText(text);
    if (m_options.withDropDown) evaluateSuggestions();
}

// Sends the cleaned text to the filter and fits the field to what is typed. It does not evaluate
// the drop-down, which is left to the caller. The filter's text can differ from the field's, as
// special characters are removed and the result goes through SearchNumber.
void CompactContactPicker::applyText(const QString& text)
{
    if (m_filter) {
        // The filter's own reports of the new text wait for the one rebuild below.
        m_settingText = true;
        m_filter->setFilter(m_filter->mode(),
                            Utils::SearchNumber::forFilter(m_ctx, SearchInput::removeSpecialChars(text)));
        m_settingText = false;
    }
    // At least 20 pixels are kept for the text, plus 12 that match the field's right text margin:
    // an empty field asks for 32, a text 100 wide for 112.
    m_chips->setTextWidth(std::max(m_field->fontMetrics().horizontalAdvance(text), 20) + 12);
    updateClearIcon();
}

// Also runs for changes the picker did not start, such as suggestions arriving, which must reach
// an open drop-down.
void CompactContactPicker::onFilterChanged()
{
    updateClearIcon();
    if (m_options.withDropDown && !m_settingText) evaluateSuggestions();
}

void CompactContactPicker::onFocusChanged(bool in)
{
    // A click into the drop-down takes the focus from the field; the list stays open for it.
    if (!in && m_suggestionsId != 0 && (m_overBox || m_overDropDown)) {
        // Taking the focus back sends a FocusIn, which comes here again with in set and evaluates
        // the suggestions, so this call can return.
        m_field->setFocus(Qt::OtherFocusReason);
        return;
    }
    evaluateSuggestions();
}

// Reuses chips by id and name; a renamed contact gets a new chip. Entries without a contact show
// the kNoName text.
void CompactContactPicker::rebuildChips()
{
    // A chip stays while its entry is chosen and shows the same name: the pointer on a chip, or a
    // press on one, outlasts another entry coming or going.
    std::vector<Chip> old = std::move(m_chipWidgets);
    m_chipWidgets.clear();
    std::vector<QWidget*> placed;
    for (const auto& entry : m_model->selection()) {
        const QString name = entry.contact ? Contacts::CntList::nameOf(*entry.contact) : Contacts::CntList::kNoName;
        auto kept = std::find_if(old.begin(), old.end(),
                                 [&](const Chip& c) { return c.widget && c.id == entry.id && c.name == name; });
        // Taking the pointer out of the old entry marks the chip as used: it cannot match a second
        // selection entry, and the loop over the old chips below leaves it alone.
        QWidget* chip = kept != old.end() ? std::exchange(kept->widget, nullptr).data() : nullptr;
        if (!chip) {
            chip = Contacts::CntList::selectedItem(m_ctx, entry, m_model);
            chip->setObjectName("contactChip");
            // The style sheet selects by object name, so its selector has to follow the new name
            // or the chip would lose its look.
            chip->setStyleSheet(chip->styleSheet().replace("#selectedContact", "#contactChip"));
        }
        m_chipWidgets.push_back({entry.id, name, chip});
        placed.push_back(chip);
    }
    for (Chip& c : old) {
        if (!c.widget) continue;
        // A chip that goes may hold the close icon whose tap led here.
        c.widget->hide();
        c.widget->deleteLater();
    }
    m_chips->setChips(placed);
    for (QWidget* chip : placed) chip->show();
    m_field->setHint(m_model->isEmpty() ? kHint : QString(), QColor::fromRgba(KitColors::grey));
    update();
}

// Three cases open the list or keep it open: a focused field with rows or text, text with rows
// even without focus, and an open list with the pointer over the box. So a text without matches
// shows its empty result while the field has focus, but does not open the list after focus has
// left. Text here means the filter's, not the field's.
bool CompactContactPicker::suggestionsWanted() const
{
    if (!m_filter) return false;
    const bool text = !m_filter->text().isEmpty();
    const bool rows = m_filter->size() > 0;
    return (m_field->hasFocus() && (rows || text)) || (text && rows) || (m_suggestionsId != 0 && m_overBox);
}

void CompactContactPicker::evaluateSuggestions()
{
    if (!m_options.withDropDown) return;
    if (!suggestionsWanted()) {
        closeSuggestions();
        return;
    }
    openSuggestions();
}

// Starts a fresh content widget, so the records of the former rows, spinner and list are dropped
// first. m_dropList stays null for the empty result, which keeps openSuggestions from updating
// that label as if it were a list. The returned widget has no parent; the caller must place it.
QWidget* CompactContactPicker::buildSuggestions(FilterRows& shown, bool loading)
{
    m_dropRows.forget();
    m_dropProgress = nullptr;
    m_dropList = nullptr;
    if (m_filter->size() == 0 && !loading) return nothingFound();
    auto* list = new QWidget;
    list->setObjectName("suggestionsRows");
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(4, 0, 4, 0);
    column->setSpacing(0);
    fillSuggestions(*column, shown, loading);
    m_dropList = list;
    return list;
}

// Serves both a new list and an open one. The spinner row is made once when loading starts, stays
// through later refreshes and goes when loading ends.
void CompactContactPicker::fillSuggestions(QVBoxLayout& column, FilterRows& shown, bool loading)
{
    const uint32_t n = m_filter->size();
    addContactItems(m_ctx, m_model, m_filter, n, column, shown, m_dropRows);
    if (loading && !m_dropProgress) {
        // Index n equals the filter's size, the position for which buildContactItem gives the
        // spinner.
        m_dropProgress = buildContactItem(m_ctx, n, m_model, m_filter);
        column.addWidget(m_dropProgress);
    } else if (!loading && m_dropProgress) {
        column.removeWidget(m_dropProgress);
        m_dropProgress->hide();
        m_dropProgress->deleteLater();
        m_dropProgress = nullptr;
    }
}

// Needs a filter, which suggestionsWanted has checked. An open row list is refreshed in place, an
// open empty result is left as it is, a change between the two swaps the content inside the
// existing box, and a closed drop-down gets a new box and overlay item.
void CompactContactPicker::openSuggestions()
{
    const bool loading = !m_filter->isSuggestionsReady();
    const bool rows = m_filter->size() != 0 || loading; // the rows, not "Nothing found"
    // Null when the drop-down is closed or shows the empty result, since only the row list sits in
    // a FitScrollArea. The tests on area below rely on this.
    auto* area = m_suggestionsId != 0 ? dynamic_cast<FitScrollArea*>(m_dropDown.data()) : nullptr;
    if (rows && area && m_dropList && area->widget() == m_dropList) {
        // Every event of the filter or the model brings the open drop-down up to date in place: it
        // keeps its box, its hover, its scroll offset and every row that shows the same; only the
        // rows whose contact or look changed are made anew.
        FilterRows shown;
        fillSuggestions(*static_cast<QVBoxLayout*>(m_dropList->layout()), shown, loading);
        m_dropList->adjustSize();
        OverlayLayer::onItemChanged(m_ctx, m_suggestionsId);
        return;
    }
    // "Nothing found" stays as it is.
    if (!rows && m_suggestionsId != 0 && m_dropDown && !area) return;
    FilterRows shown;
    QWidget* built = buildSuggestions(shown, loading);
    if (m_suggestionsId != 0 && m_dropDown) {
        if (rows && area) {
            QScrollBar* bar = area->verticalScrollBar();
            const int offset = bar->value();
            // setWidget would delete the former widget at once. Taking it out first allows
            // deleteLater, so a row whose event led here survives until that event is over.
            QWidget* old = area->takeWidget();
            area->setWidget(built);
            built->setAutoFillBackground(false);
            if (old) {
                old->setParent(this);
                old->hide();
                old->deleteLater();
            }
            bar->setValue(offset);
        } else {
            QWidget* content = rows ? new FitScrollArea(built) : built;
            content->setObjectName("suggestions");
            content->installEventFilter(this);
            QWidget* old = m_dropDown;
            // The old content lives on until the event loop deletes it. Without its name a lookup
            // of "suggestions" finds only the new content, and without the event filter a late
            // Leave from it cannot reset m_overDropDown.
            old->setObjectName(QString());
            old->removeEventFilter(this);
            if (QLayout* box = old->parentWidget() ? old->parentWidget()->layout() : nullptr) {
                // replaceWidget hands back the layout item of the old widget, which the caller
                // must delete; the widget itself is not deleted by it.
                delete box->replaceWidget(old, content);
            }
            old->hide();
            old->deleteLater();
            m_dropDown = content;
        }
        OverlayLayer::onItemChanged(m_ctx, m_suggestionsId);
        return;
    }
    QWidget* content = rows ? new FitScrollArea(built) : built;
    content->setObjectName("suggestions");
    content->installEventFilter(this); // the pointer over the drop-down
    QWidget* box = OverlayLayer::defaultBox(content);
    box->setFixedWidth(width());
    m_dropBox = box;
    m_dropDown = content;
    m_suggestionsId = OverlayLayer::nextId(m_ctx);
    QPointer<CompactContactPicker> self(this);
    OverlayLayer::pushItem(m_ctx, std::make_unique<SuggestionsItem>(
                                      m_suggestionsId,
                                      [self, id = m_suggestionsId] {
                                          // The id test makes the callback act only for the item
                                          // it was made for. If that item has been closed or
                                          // followed by a newer one, the state stays untouched;
                                          // the QPointer covers a picker that is already gone.
                                          if (self && self->m_suggestionsId == id) {
                                              self->m_suggestionsId = 0;
                                              self->m_overDropDown = false;
                                              self->m_dropDown = nullptr;
                                          }
                                      },
                                      OverlayAnchor(this), box));
}

// May be called when nothing is open; it then only resets the records.
void CompactContactPicker::closeSuggestions()
{
    m_dropRows.forget();
    m_dropProgress = nullptr;
    m_dropList = nullptr;
    m_overDropDown = false;
    m_dropDown = nullptr;
    m_dropBox = nullptr;
    if (m_suggestionsId == 0) return;
    const int64_t id = m_suggestionsId;
    // Cleared before removeItem, so the item's callback finds another id and does nothing, and
    // events during the removal see the list as closed.
    m_suggestionsId = 0;
    OverlayLayer::removeItem(m_ctx, id);
}

// The order matters: clearFocus sends a FocusOut, and onFocusChanged would take the focus back if
// the list were still open with the pointer over the box. With the filter's text emptied first,
// the evaluation that follows does not open the list again.
void CompactContactPicker::closeList()
{
    m_field->clear();
    if (m_filter) {
        m_settingText = true;
        m_filter->setFilter(m_filter->mode(), QString());
        m_settingText = false;
    }
    closeSuggestions();
    m_field->clearFocus();
    updateClearIcon();
}

// Follows the filter's text rather than the field's, so input that cleans down to nothing shows no
// icon, and without a filter it stays hidden.
void CompactContactPicker::updateClearIcon()
{
    m_clear->setVisible(m_filter && !m_filter->text().isEmpty());
}

void CompactContactPicker::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_overBox = true;
}

void CompactContactPicker::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_overBox = false;
    // The pointer over the box can be the last reason for an open list, so the flag is cleared
    // first and the question asked again.
    evaluateSuggestions();
}

// Watches the field and the drop-down's content. Anything other than the field counts as the
// drop-down, so installing this filter on a further widget would upset m_overDropDown.
bool CompactContactPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) break;
            // The list closes on release only, while the press and the shortcut override are
            // swallowed too; otherwise a parent could act on the same key stroke.
            if (event->type() == QEvent::KeyRelease) closeList();
            event->accept();
            return true; // every Escape stays here
        case QEvent::FocusIn: onFocusChanged(true); break;
        case QEvent::FocusOut: onFocusChanged(false); break;
        default: break;
        }
    } else if (event->type() == QEvent::Enter) {
        m_overDropDown = true;
    } else if (event->type() == QEvent::Leave) {
        m_overDropDown = false;
    }
    return QWidget::eventFilter(watched, event);
}

void CompactContactPicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The open drop-down stays as wide as the box.
    if (m_suggestionsId == 0 || !m_dropBox || m_dropBox->width() == width()) return;
    m_dropBox->setFixedWidth(width());
    OverlayLayer::onItemChanged(m_ctx, m_suggestionsId);
}

void CompactContactPicker::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show takes the focus; hiding and showing the picker again leaves the focus
    // where it is.
    if (m_options.autoFocus && !m_focusedOnce) {
        m_focusedOnce = true;
        m_field->setFocus(Qt::OtherFocusReason);
    }
}

void CompactContactPicker::paintEvent(QPaintEvent*)
{
    if (!m_options.withBorder) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(KitColors::lineGrey), 1));
    p.setBrush(Qt::white);
    // Half a pixel inwards puts the one pixel pen on whole pixels: in a box 100 wide the outline
    // runs from 0.5 to 99.5 and covers the first and last columns without being cut.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace Tallik::Chat
