#pragma once
// Tallik::ProfileCards::UserGeneratedContentViewScreen: the full list of a documents or links card
// (every entry in the large form) or the whole memo, titled by the card's caption; opened when a
// card's half-width form cannot show all. Escape and back close it.
#include "Tallik/ProfileCards/UserGeneratedContent.h"
#include "Tallik/Utils/ViewPage.h"

#include <memory>

namespace TKD {
class UiContext;
}

namespace Tallik::ProfileCards {

class UGCPageViewContext;

class UserGeneratedContentViewScreen : public Utils::ViewPage {
public:
    static constexpr int kMemoLines = 200;
    // The caption as the title: at most three lines of the title row's width between the back
    // button and its balancing space, the last ending in an ellipsis when more follows.
    static constexpr int kTitleLines = 3;
    static constexpr int kTitleWidth = Utils::ViewPage::kContentWidth - 2 * (16 + 36);
    static QString titleOf(const QString& caption);

    UserGeneratedContentViewScreen(TKD::UiContext& ctx, UserGeneratedContent::Ptr card);

    // Pushes the screen of card on the context's page stack; false without one.
    static bool push(const std::shared_ptr<UGCPageViewContext>& context, const UserGeneratedContent::Ptr& card);

    QString title() const override;
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;

private:
    TKD::UiContext& m_ctx;
    UserGeneratedContent::Ptr m_card;
};

} // namespace Tallik::ProfileCards
