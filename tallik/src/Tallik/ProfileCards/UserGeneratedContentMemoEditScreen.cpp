/*
 * Edits a caption and a memo of several lines, and closes with a new memo content on save. Both
 * fields report through setTexts(), which cuts the texts to their limits and stores them; saving
 * and its condition read only those stored texts, not the widgets. The content passed in fills the
 * fields at the start and later serves as the measure of change.
 */
#include "Tallik/ProfileCards/UserGeneratedContentMemoEditScreen.h"

#include "Tallik/ProfileCards/UserGeneratedContentCommonWidgets.h"
#include "Tallik/Widgets/Layout/FocusOnShow.h"
#include "Tallik/Widgets/Text/CharacterLimit.h"
#include "Tallik/Widgets/Text/FieldFilter.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFieldSheet.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include <QAbstractTextDocumentLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Tallik::ProfileCards {

using namespace Widgets;
using Common = UserGeneratedContentCommonWidgets;

UserGeneratedContentMemoEditScreen::UserGeneratedContentMemoEditScreen(TKD::UiContext& ctx,
                                                                       UserGeneratedContent::Ptr memo, bool isNew,
                                                                       std::function<void(Outcome)> onDone)
    : UserGeneratedContentEditScreen(ctx, std::move(memo), isNew, std::move(onDone))
{
    // Null content, or content of another kind, leaves both texts empty.
    if (content() && content()->kind() == UserGeneratedContent::Kind::memo) {
        m_caption = content()->memoValue().caption;
        m_memo = content()->memoValue().memo;
    }
}

bool UserGeneratedContentMemoEditScreen::saveCondition() const
{
    // The memo is required and the caption is not; a memo of spaces alone counts as text.
    if (m_memo.isEmpty()) return false;
    // Without a memo card to compare against, any memo text can be saved.
    if (isNewContent() || !content() || content()->kind() != UserGeneratedContent::Kind::memo) return true;
    return m_caption != content()->memoValue().caption || m_memo != content()->memoValue().memo;
}

void UserGeneratedContentMemoEditScreen::setTexts(const QString& caption, const QString& memo)
{
    // Both texts are set in one call, so each field passes the other's stored text along
    // unchanged.
    m_caption = Widgets::CharacterLimit::limit(caption, kCaptionLength);
    m_memo = Widgets::CharacterLimit::limit(memo, kMemoLength);
    changed();
}

void UserGeneratedContentMemoEditScreen::_onSaveAction()
{
    // Holds the condition for callers that did not ask first.
    if (!saveCondition()) return;
    closeWith(UserGeneratedContent::memo(alignment(), {m_caption, m_memo}));
}

QWidget* UserGeneratedContentMemoEditScreen::buildBody(QWidget*)
{
    auto* body = new QWidget;
    body->setObjectName("ugcMemoEdit");
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 0, 16, 0);
    column->setSpacing(10);
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<UserGeneratedContentMemoEditScreen>(weak.lock()); };
    column->addWidget(Common::buildLabel("Caption"));
    QLineEdit* caption = Common::buildCaption(m_ctx, m_caption, [self](const QString& t) {
        if (auto p = self()) p->setTexts(t, p->m_memo);
    });
    column->addWidget(caption);
    column->addWidget(Common::buildLabel("Memo"));
    auto* memo = new QPlainTextEdit;
    memo->setObjectName("ugcMemoField");
    // Filled before textChanged is connected, so the initial text does not count as an edit.
    memo->setPlainText(m_memo);
    memo->setPlaceholderText("Enter something");
    memo->setFont(KitFont::regular(KitFieldSheet::kBodyPx));
    // White, a light grey outline that turns dark while focused.
    memo->setStyleSheet(KitFieldSheet::of("QPlainTextEdit", {.padding = "8px", .bodySize = true,
                                                             .focused = KitColors::darkText}));
    // 3 lines, growing with the text to 5; a longer text scrolls inside.
    memo->ensurePolished(); // the sheet's font size
    // The layout of a QPlainTextEdit gives its height in lines, wrapped ones included, not in
    // pixels. One line is shown as 3 and seven as 5; with a line spacing of 20 and a margin of 4,
    // five lines give 100 + 8 + 16 + 2 = 126 pixels.
    auto fit = [memo](const QSizeF& lines) {
        const int shown = std::clamp(static_cast<int>(std::ceil(lines.height())), kMinMemoLines, kMaxMemoLines);
        // The lines, the document's margins, the sheet's padding of 8 and its 1 px outline.
        memo->setFixedHeight(shown * memo->fontMetrics().lineSpacing() +
                             static_cast<int>(std::ceil(2 * memo->document()->documentMargin())) + 2 * 8 + 2);
    };
    // The text was set before the signal was connected, so the first height is set by hand.
    fit(memo->document()->documentLayout()->documentSize());
    QObject::connect(memo->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, memo,
                     fit);
    column->addWidget(memo);
    column->addStretch(1);
    // A new card starts in the caption, an existing one in the memo.
    Widgets::FocusOnShow::take(isNewContent() ? static_cast<QWidget*>(caption) : memo);
    QObject::connect(caption, &QLineEdit::returnPressed, memo, [memo] { memo->setFocus(); });
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [self, memo] {
        auto p = self();
        // When the filter returns true, this pass stores nothing and m_memo keeps its former text.
        if (!p) return;
        // The field refuses text past the limit (characters as a reader counts them).
        if (Widgets::FieldFilter::apply(*memo, kMemoLength, false)) return;
        p->setTexts(p->m_caption, memo->toPlainText());
    });
    return body;
}

} // namespace Tallik::ProfileCards
