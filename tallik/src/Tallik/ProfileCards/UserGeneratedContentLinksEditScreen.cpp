/*
 * Edits a caption, a list of link texts and a preview switch, and closes with a new links content
 * on save. Typed text goes into m_links, while marks, fields and messages are tied to the links by
 * index, so a removal has to shift them together. Marks change in place, whereas adding or
 * removing a link goes through itemsChanged(), with buildItems() laying out the rows. A save
 * checks every link, gathers previews that may arrive later, and reaches finishSave() once the
 * last lookup has ended. Callbacks hold the screen weakly, so a pending one does not keep it
 * alive.
 */
#include "Tallik/ProfileCards/UserGeneratedContentLinksEditScreen.h"

#include "TKD/Scheduler.h"
#include "TKD/UiContext.h"
#include "Tallik/ProfileCards/UserGeneratedContentCommonWidgets.h"
#include "Tallik/Widgets/Layout/FocusOnShow.h"
#include "Tallik/Widgets/Text/CharacterLimit.h"
#include "Tallik/Widgets/Text/FieldFilter.h"
#include "Tallik/Utils/LinkFaviconLoader.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>

#include <map>

namespace Tallik::ProfileCards {

using namespace Widgets;
using Common = UserGeneratedContentCommonWidgets;

namespace {

const QRegularExpression& schemePattern()
{
    static const QRegularExpression re("^https?:\\/\\/", QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& urlPattern()
{
    static const QRegularExpression re(
        "^https?:\\/\\/(?:www\\.)?[-a-zA-Z0-9@:%._\\+~#=]{1,256}\\.[a-zA-Z0-9()]{1,6}\\b(?:[-a-zA-Z0-9()@:%_\\+.~#?&\\/=]*)$",
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// A link field that tells when it gains and loses the focus.
class LinkField : public QLineEdit {
public:
    std::function<void()> onFocusIn, onFocusOut;

protected:
    void focusInEvent(QFocusEvent* e) override
    {
        QLineEdit::focusInEvent(e);
        if (onFocusIn) onFocusIn();
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QLineEdit::focusOutEvent(e);
        if (onFocusOut) onFocusOut();
    }
};

// The save's progress dialog: the timer that shows it, and whether it shows.
struct Progress {
    // 0 while no timer waits; the timer's own callback puts it back to 0, so a fired timer is not
    // cancelled later.
    uint64_t timer = 0;
    bool shown = false;
};

// Waits for every link's preview, then hands the list of them over.
struct Previews {
    std::vector<QString> found;
    // Lookups still to end, plus one that the starting loop holds for itself.
    int running = 0;
    std::function<void(std::map<int, QString>)> done;

    // Call it exactly once per counted item. Three links start at 4: if two end within the loop
    // and one is still loading, the loop's closing call leaves 1, and the late load brings it to 0
    // and hands the list over.
    void ended()
    {
        if (--running > 0) return;
        std::map<int, QString> out;
        // Links without a preview are left out instead of stored empty: {"", "x"} becomes {1:
        // "x"}.
        for (size_t i = 0; i < found.size(); ++i)
            if (!found[i].isEmpty()) out[static_cast<int>(i)] = found[i];
        if (done) done(std::move(out));
        // Dropping the function releases what it captured and rules out a second hand-over.
        done = nullptr;
    }
};

} // namespace

UserGeneratedContentLinksEditScreen::UserGeneratedContentLinksEditScreen(TKD::UiContext& ctx,
                                                                         UserGeneratedContent::Ptr links, bool isNew,
                                                                         std::function<void(Outcome)> onDone)
    : UserGeneratedContentEditScreen(ctx, std::move(links), isNew, std::move(onDone))
{
    // Null content, or content of another kind, leaves the defaults: no caption, no links, preview
    // off.
    if (content() && content()->kind() == UserGeneratedContent::Kind::links) {
        m_caption = content()->linksValue().caption;
        m_links = content()->linksValue().links;
        m_displayPreview = content()->linksValue().displayPreview;
    }
    // Keeps at least one row to type in; if it stays empty, filledLinks() skips it on save.
    if (m_links.empty()) m_links.emplace_back();
}

QString UserGeneratedContentLinksEditScreen::withScheme(const QString& text)
{
    return schemePattern().match(text).hasMatch() ? text : "http://" + text;
}

bool UserGeneratedContentLinksEditScreen::isValidLink(const QString& text)
{
    return urlPattern().match(withScheme(text)).hasMatch();
}

std::vector<QString> UserGeneratedContentLinksEditScreen::filledLinks() const
{
    // Order and duplicates are kept, but positions close up: {"a.b", "", "c.d"} gives {"a.b",
    // "c.d"}, so an index into the result is not a field index.
    std::vector<QString> out;
    for (const QString& l : m_links)
        if (!l.isEmpty()) out.push_back(l);
    return out;
}

bool UserGeneratedContentLinksEditScreen::saveCondition() const
{
    // Knows only the marks set so far; a field still being edited carries none, which is why
    // _onSaveAction() checks all the texts itself before asking here.
    if (!m_invalid.empty()) return false;
    const auto filled = filledLinks();
    if (filled.empty()) return false;
    // With no links card to compare against, one filled link is enough.
    if (isNewContent() || !content() || content()->kind() != UserGeneratedContent::Kind::links) return true;
    return _hasContentChanged();
}

bool UserGeneratedContentLinksEditScreen::_hasContentChanged() const
{
    // Needs content of the links kind, which saveCondition() makes sure of before calling. A row
    // added but left empty is no change, since empty texts are dropped before the comparison.
    const auto& v = content()->linksValue();
    return m_caption != v.caption || m_displayPreview != v.displayPreview || filledLinks() != v.links;
}

void UserGeneratedContentLinksEditScreen::setCaption(const QString& caption)
{
    m_caption = CharacterLimit::limit(caption, Common::kCaptionLength);
    changed();
}

void UserGeneratedContentLinksEditScreen::setLink(int index, const QString& text)
{
    if (index < 0 || index >= static_cast<int>(m_links.size())) return;
    // The cut text is stored first and the field is then compared with it. Setting the same text
    // again would move the cursor to the end and clear the undo history, so a field that already
    // agrees is left alone.
    const QString& link = m_links[static_cast<size_t>(index)] = CharacterLimit::limit(text, kLinkLength);
    // A text set from outside the field shows in it (a typed one is there already).
    if (QLineEdit* field = static_cast<size_t>(index) < m_fields.size() ? m_fields[static_cast<size_t>(index)].data()
                                                                         : nullptr;
        field && field->text() != link)
        field->setText(link);
    changed();
}

void UserGeneratedContentLinksEditScreen::_validateLink(int index)
{
    // The check runs a turn after the focus loss, when the link may already have been removed.
    if (index < 0 || index >= static_cast<int>(m_links.size())) return;
    const QString& text = m_links[static_cast<size_t>(index)];
    // An empty field is not an error; it simply does not take part in the save.
    const bool invalid = !text.isEmpty() && !isValidLink(text);
    const bool was = m_invalid.count(index) > 0;
    if (invalid)
        m_invalid.insert(index);
    else
        m_invalid.erase(index);
    if (invalid != was) showMark(index);
}

void UserGeneratedContentLinksEditScreen::focusGained(int index)
{
    m_focusLink = index;
    // The mark goes while the user edits the field.
    if (m_invalid.erase(index)) showMark(index);
}

void UserGeneratedContentLinksEditScreen::showMark(int index)
{
    showMarks({index});
}

void UserGeneratedContentLinksEditScreen::showMarks(const std::vector<int>& indexes)
{
    // The first pass only looks: if one field or message is gone or hidden, the whole call falls
    // back to update() before any widget has been touched. A negative index becomes a huge size_t
    // and ends up there too.
    for (int i : indexes) {
        const auto at = static_cast<size_t>(i);
        if (at >= m_fields.size() || at >= m_messages.size() || !m_fields[at] || !m_messages[at] ||
            !m_fields[at]->isVisible())
            return update();
    }
    for (int i : indexes) {
        const bool invalid = isInvalid(i);
        m_fields[static_cast<size_t>(i)]->setStyleSheet(Common::textFieldSheet(invalid, kLinkPadding));
        m_messages[static_cast<size_t>(i)]->setVisible(invalid);
    }
    // saveCondition() depends on the marks, so a change of marks is reported like a change of
    // text.
    changed();
}

void UserGeneratedContentLinksEditScreen::_addLink()
{
    // The button is not built at the limit; this holds for any other caller.
    if (static_cast<int>(m_links.size()) >= kMaxLinks) return;
    m_links.emplace_back();
    // The new slot is a null pointer, which tells buildItems() to make a field for it.
    m_fields.resize(m_links.size());
    m_focusLink = static_cast<int>(m_links.size()) - 1;
    itemsChanged();
}

void UserGeneratedContentLinksEditScreen::_removeLink(int index)
{
    if (index < 0 || index >= static_cast<int>(m_links.size())) return;
    m_links.erase(m_links.begin() + index);
    // Marks after the removed link move down by one: with {1, 3} marked, removing link 1 leaves
    // {2}.
    std::set<int> marks;
    for (int i : m_invalid)
        if (i != index) marks.insert(i > index ? i - 1 : i);
    m_invalid = std::move(marks);
    // A field after the removed one keeps the keys, with its cursor and selection; the removed one
    // takes them along.
    const Caret caret = caretOf(m_focusLink);
    // The removed field goes with its row; the others stay as they are, with their undo history.
    if (static_cast<size_t>(index) < m_fields.size()) m_fields.erase(m_fields.begin() + index);
    // With the focus on 3, removing 1 gives 2, removing 3 gives -1, and removing 4 leaves 3. The
    // caret had to be read before this, while the old index still matched m_fields.
    m_focusLink = m_focusLink == index ? -1 : m_focusLink > index ? m_focusLink - 1 : m_focusLink;
    itemsChanged();
    // If the focused link itself was removed, the index is -1 and nothing is restored.
    restoreCaret(m_focusLink, caret);
}

UserGeneratedContentLinksEditScreen::Caret UserGeneratedContentLinksEditScreen::caretOf(int index) const
{
    const auto at = static_cast<size_t>(index);
    QLineEdit* field = index >= 0 && at < m_fields.size() ? m_fields[at].data() : nullptr;
    // The default caret has cursor -1, which restoreCaret() takes as nothing to restore.
    if (!field || !field->hasFocus()) return {};
    return {field->cursorPosition(), field->selectionStart(), field->selectionLength()};
}

void UserGeneratedContentLinksEditScreen::restoreCaret(int index, const Caret& caret)
{
    const auto at = static_cast<size_t>(index);
    QLineEdit* field = index >= 0 && at < m_fields.size() ? m_fields[at].data() : nullptr;
    if (!field || caret.cursor < 0) return;
    if (caret.selectionStart >= 0 && caret.selectionLength > 0) {
        // The cursor ends where it stood, at either end of the selection.
        const bool atStart = caret.cursor == caret.selectionStart;
        // setSelection() leaves the cursor at start plus length, and a negative length selects
        // backwards. For characters 2 to 5 with the cursor at 2 this calls setSelection(5, -3);
        // with the cursor at 5, setSelection(2, 3).
        field->setSelection(atStart ? caret.selectionStart + caret.selectionLength : caret.selectionStart,
                            atStart ? -caret.selectionLength : caret.selectionLength);
    } else {
        field->setCursorPosition(caret.cursor);
    }
}

void UserGeneratedContentLinksEditScreen::setDisplayPreview(bool on)
{
    m_displayPreview = on;
    switched(on);
}

void UserGeneratedContentLinksEditScreen::_onSaveAction()
{
    // A second press while lookups are running must not start another save.
    if (busy()) return;
    setBusy(true);
    // Every field gives up the focus and is checked: the marks stay through the rebuild.
    m_focusLink = -1;
    // Losing the focus only schedules a check for a later turn, so the loop below checks at once
    // and the save does not wait for it.
    if (QWidget* focused = QApplication::focusWidget(); focused && focused->objectName() == "ugcLinkField")
        focused->clearFocus();
    for (int i = 0; i < static_cast<int>(m_links.size()); ++i) {
        const QString& text = m_links[static_cast<size_t>(i)];
        if (!text.isEmpty() && !isValidLink(text)) m_invalid.insert(i);
    }
    // saveCondition() also refuses when no link is filled or the card is unchanged. Busy has to be
    // taken back on this way out, or the guard at the top would block the next save.
    if (!m_invalid.empty() || !saveCondition()) {
        setBusy(false);
        std::vector<int> all(m_links.size());
        for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
        showMarks(all);
        return;
    }
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<UserGeneratedContentLinksEditScreen>(weak.lock()); };
    // The progress dialog belongs to the save, not to the screen: it goes when the lookups end,
    // also when the screen has been closed meanwhile.
    auto progress = std::make_shared<Progress>();
    TKD::UiContext* ctx = &m_ctx;
    // Lookups that end within the delay show no dialog at all. The context is captured by pointer
    // and must outlive the timer and the lookups.
    progress->timer = m_ctx.scheduler().after(kProgressDelayMs, [progress, ctx] {
        progress->timer = 0;
        progress->shown = true;
        TallikProgressDialog::show(*ctx);
    });
    // Taken once, so the preview indexes gathered below keep matching this list until
    // finishSave().
    const std::vector<QString> links = filledLinks();
    // Keyed by link text because positions may have changed: with card links {"a.b", "c.d"} and
    // preview 1, removing "a.b" moves "c.d" to 0, yet it still finds its preview. Preview indexes
    // outside the card's links are skipped.
    std::map<QString, QString> known;
    if (content() && content()->kind() == UserGeneratedContent::Kind::links) {
        const auto& v = content()->linksValue();
        for (const auto& [index, preview] : v.previews)
            if (!preview.isEmpty() && index >= 0 && index < static_cast<int>(v.links.size()))
                known[v.links[static_cast<size_t>(index)]] = preview;
    }
    auto previews = std::make_shared<Previews>();
    previews->found.resize(links.size());
    // The extra one keeps the count above zero until every lookup has been started. Without it, a
    // first link with a known preview would finish the save before the second was looked at.
    previews->running = static_cast<int>(links.size()) + 1;
    previews->done = [self, links, progress, ctx](std::map<int, QString> found) {
        if (progress->shown)
            TallikProgressDialog::hide(*ctx);
        else if (progress->timer)
            ctx->scheduler().cancel(progress->timer);
        progress->timer = 0;
        progress->shown = false;
        if (auto p = self(); p && !p->isDisposed()) p->finishSave(links, found);
    };
    for (size_t i = 0; i < links.size(); ++i) {
        auto it = known.find(links[i]);
        if (it != known.end()) {
            previews->found[i] = it->second;
            previews->ended();
            continue;
        }
        // QUrl may still refuse what the pattern let through; such a link is saved without a
        // preview.
        const QUrl address(withScheme(links[i]));
        auto load = address.isValid() ? Utils::LinkFaviconLoader::load(m_ctx, address.toString()) : nullptr;
        if (!load) {
            previews->ended();
            continue;
        }
        // Each result goes into its own slot, so the order of arrival does not matter. A failed
        // load or an empty favicon list still counts as ended, and the link is saved without a
        // preview.
        load->then([previews, i](const std::optional<Utils::LinkFaviconLoader>* loader, std::exception_ptr) {
            if (loader && *loader && !(*loader)->favicons.empty()) previews->found[i] = (*loader)->favicons.front().url;
            previews->ended();
        });
    }
    // Gives back the extra one; when nothing is left loading, the save finishes right here.
    previews->ended();
}

void UserGeneratedContentLinksEditScreen::finishSave(const std::vector<QString>& links,
                                                     const std::map<int, QString>& previews)
{
    setBusy(false);
    UserGeneratedContentLinksValue v;
    v.caption = m_caption;
    v.links = links;
    // Keys are positions in the filled links, as in v.links, not positions of fields.
    v.previews = previews;
    v.displayPreview = m_displayPreview;
    closeWith(UserGeneratedContent::links(alignment(), std::move(v)));
}

void UserGeneratedContentLinksEditScreen::_createFocusNode(QLineEdit* linkField, int i)
{
    auto* field = static_cast<LinkField*>(linkField);
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<UserGeneratedContentLinksEditScreen>(weak.lock()); };
    // Assigning replaces the callbacks of the previous drawing, so a kept field that moved reports
    // its new index.
    field->onFocusIn = [self, i] {
        if (auto p = self(); p && !p->m_redrawing) p->focusGained(i);
    };
    field->onFocusOut = [self, i, field] {
        // A field that goes with a redraw keeps its place as the focused one and is not checked;
        // the check runs on the next turn, after the focus has settled.
        auto p = self();
        if (!p || p->m_redrawing || !field->isVisible()) return;
        if (p->m_focusLink == i) p->m_focusLink = -1;
        p->m_ctx.scheduler().after(0, [self, i] {
            if (auto q = self(); q && !q->isDisposed()) q->_validateLink(i);
        });
    };
}

QWidget* UserGeneratedContentLinksEditScreen::buildItems()
{
    auto* part = new QWidget;
    part->setObjectName("ugcLinkFields");
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<UserGeneratedContentLinksEditScreen>(weak.lock()); };
    // A link keeps its field across redraws of the links (its text, cursor and undo history); only
    // an added link gets a new one.
    m_fields.resize(m_links.size());
    // Unlike the fields, the messages are made anew for each drawing.
    m_messages.clear();
    // The fields move into the new rows: the one that holds the keys gives them up first (it takes
    // them back once shown), so that the keys do not wander through the others on the way.
    m_redrawing = true;
    // m_redrawing is already set, so this focus loss neither resets m_focusLink nor starts a
    // check.
    for (const auto& kept : m_fields)
        if (kept && kept->hasFocus()) kept->clearFocus();
    // Enter in every field but the last moves to the next one.
    QLineEdit* previous = nullptr;
    for (int i = 0; i < static_cast<int>(m_links.size()); ++i) {
        QPointer<QLineEdit>& kept = m_fields[static_cast<size_t>(i)];
        if (!kept) {
            auto* made = new LinkField;
            made->setObjectName("ugcLinkField");
            made->setPlaceholderText("enter URL");
            // Owned by the field, so the filter lasts as long as a kept field does.
            made->setValidator(new FieldFilter(kLinkLength, false, made));
            made->setText(m_links[static_cast<size_t>(i)]);
            made->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoPredictiveText);
            made->setFont(KitFont::regular(16));
            kept = made;
        }
        QLineEdit* field = kept;
        // What ties the field to its place goes with this drawing: the next drawing ties it anew.
        delete field->findChild<QObject*>("ugcLinkWiring", Qt::FindDirectChildrenOnly);
        // Serves as the context of the field's connections, so deleting it cuts them all.
        // Otherwise a field moved from 3 to 2 would go on reporting its text as link 3 as well.
        auto* wiring = new QObject(field);
        wiring->setObjectName("ugcLinkWiring");
        // Tied to the previous field's own wiring, made one round earlier, so this link between
        // two rows is also renewed at the next drawing.
        if (previous) {
            QPointer<QLineEdit> next(field);
            QObject::connect(previous, &QLineEdit::returnPressed,
                             previous->findChild<QObject*>("ugcLinkWiring", Qt::FindDirectChildrenOnly), [next] {
                                 if (next) next->setFocus();
                             });
        }
        previous = field;
        const bool invalid = isInvalid(i);
        field->setStyleSheet(Common::textFieldSheet(invalid, kLinkPadding));
        // textEdited comes only from the user's typing, so the setText() in setLink() does not
        // loop back here.
        QObject::connect(field, &QLineEdit::textEdited, wiring, [self, i](const QString& t) {
            if (auto p = self()) p->setLink(i, t);
        });
        _createFocusNode(field, i);
        column->addWidget(Common::buildExpandedChildWithDeleteButton(m_ctx, field, [self, i] {
            if (auto p = self()) p->_removeLink(i);
        }));
        auto* message = KitLabel::make("Invalid URL", KitFont::regular(13), QColor::fromRgba(KitColors::red));
        message->setObjectName("ugcInvalidUrl");
        message->setContentsMargins(16, 0, 0, 0);
        message->setVisible(invalid);
        column->addWidget(message);
        // One message per field in the same order; showMarks() relies on both lists sharing the
        // link's index.
        m_messages.emplace_back(message);
        if (i == m_focusLink) FocusOnShow::take(field);
    }
    m_redrawing = false;
    if (static_cast<int>(m_links.size()) < kMaxLinks) {
        QWidget* add = Common::buildLeadingAddButton(
            [self] {
                if (auto p = self()) p->_addLink();
            },
            "+ Add link");
        add->setObjectName("ugcAddLink");
        column->addWidget(add, 0, Qt::AlignLeft);
    }
    return part;
}

QWidget* UserGeneratedContentLinksEditScreen::buildBody(QWidget* parent)
{
    auto* body = new QWidget;
    body->setObjectName("ugcLinksEdit");
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<UserGeneratedContentLinksEditScreen>(weak.lock()); };
    // A link field given the keys takes them after the caption.
    QVBoxLayout* column = itemsBody(body, m_caption, [self](const QString& t) {
        if (auto p = self()) p->setCaption(t);
    }, "Link(s)");
    // Enter in the caption moves to the first link field while there is one.
    if (auto* caption = body->findChild<QLineEdit*>("ugcCaptionField"))
        QObject::connect(caption, &QLineEdit::returnPressed, caption, [self] {
            // The first field is looked up when Enter is pressed, as the first link may have been
            // removed since the body was built.
            auto p = self();
            if (p && !p->m_fields.empty() && p->m_fields.front()) p->m_fields.front()->setFocus();
        });
    // Starts from the edited value, not the card's, so a rebuilt page keeps the user's choice.
    column->addWidget(keepSwitch(Common::buildSwitch(
        "Display link preview",
        [self](bool on) {
            if (auto p = self()) p->setDisplayPreview(on);
        },
        m_displayPreview)));
    column->addStretch(1);
    return scrollContent(body, parent);
}

} // namespace Tallik::ProfileCards
