#pragma once
// Tallik::ProfileCards::UserGeneratedContentMemoEditScreen: the "Memo" screen: a caption and the
// memo text, with Delete (for a card that exists) and Save (once the memo is not empty). It ends
// with its outcome: none (back), an empty holder (delete) or the new card, which keeps the width
// of the card edited.
#include "Tallik/ProfileCards/UserGeneratedContent.h"
#include "Tallik/Utils/ViewPage.h"

#include <functional>
#include <optional>

namespace TKD {
class UiContext;
}
class QLineEdit;
class QPlainTextEdit;

namespace Tallik::ProfileCards {

class UserGeneratedContentMemoEditScreen : public Utils::ViewPage {
public:
    static constexpr int kCaptionLength = 128;
    // none: closed without a decision; a holder without a card: delete; else the saved card.
    using Outcome = std::optional<std::optional<UserGeneratedContent::Ptr>>;

    UserGeneratedContentMemoEditScreen(TKD::UiContext& ctx, UserGeneratedContent::Ptr memo, bool isNew,
                                       std::function<void(Outcome)> onDone);

    QString title() const override { return QStringLiteral("Memo"); }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    void onBack() override;
    void onPageRemoved() override;

    void setTexts(const QString& caption, const QString& memo);
    bool canSave() const { return !m_memo.trimmed().isEmpty(); }
    void save();
    void remove();

private:
    void finish(Outcome outcome);

    TKD::UiContext& m_ctx;
    UserGeneratedContent::Ptr m_content;
    bool m_isNew;
    std::function<void(Outcome)> m_onDone;
    QString m_caption;
    QString m_memo;
};

} // namespace Tallik::ProfileCards
