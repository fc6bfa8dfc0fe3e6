#pragma once
// Tallik::ProfileCards::UserGeneratedContentMemoEditScreen: the "Memo" screen: a caption and the
// memo text in the edit frame; Save once the memo is not empty (and, for a card that exists,
// differs from it).
#include "Tallik/ProfileCards/UserGeneratedContentEditScreen.h"

namespace Tallik::ProfileCards {

class UserGeneratedContentMemoEditScreen : public UserGeneratedContentEditScreen {
public:
    static constexpr int kCaptionLength = 128;
    static constexpr int kMemoLength = 3000;
    // The memo field shows this many lines at least and at most.
    static constexpr int kMinMemoLines = 3, kMaxMemoLines = 5;

    UserGeneratedContentMemoEditScreen(TKD::UiContext& ctx, UserGeneratedContent::Ptr memo, bool isNew,
                                       std::function<void(Outcome)> onDone);

    QString title() const override { return QStringLiteral("Memo"); }
    bool saveCondition() const override;
    void _onSaveAction() override;

    void setTexts(const QString& caption, const QString& memo);
    bool canSave() const { return saveCondition(); }

protected:
    QWidget* buildBody(QWidget* parent) override;

private:
    QString m_caption;
    QString m_memo;
};

} // namespace Tallik::ProfileCards
