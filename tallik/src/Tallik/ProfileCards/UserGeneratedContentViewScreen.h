#pragma once
// Tallik::ProfileCards::UserGeneratedContentViewScreen: the full list of a documents or links card
// (every entry in the large form) or the whole memo, titled by the card's caption; opened when a
// card's half-width form cannot show all, in the view frame. Escape and back close it with no
// value. Each kind has its screen (documents, links, memo); push opens the one of the card's kind.
#include "Tallik/ProfileCards/UserGeneratedContentScreen.h"

#include <memory>

class QVBoxLayout;

namespace TKD {
class UiContext;
}

namespace Tallik::ProfileCards {

class UserGeneratedContentViewScreen : public UserGeneratedContentScreen {
public:
    static constexpr int kMemoLines = 200;

    // The screen of card's kind; none for a kind without one.
    static std::shared_ptr<UserGeneratedContentViewScreen> create(TKD::UiContext& ctx, UserGeneratedContent::Ptr card);
    // Pushes the screen of card on the context's navigator; false without a context or a screen.
    static bool push(const std::shared_ptr<UGCPageViewContext>& context, const UserGeneratedContent::Ptr& card);
    using UserGeneratedContentScreen::push;

    QString title() const override;
    const UserGeneratedContent::Ptr& content() const { return m_card; }

protected:
    UserGeneratedContentViewScreen(TKD::UiContext& ctx, UserGeneratedContent::Ptr card);
    QWidget* buildScreen(QWidget* parent) final;
    // The entries of the card, one under the other.
    virtual void addEntries(QVBoxLayout* column) = 0;

    UserGeneratedContent::Ptr m_card;

private:
    // The card's caption as stored; the scaffold cuts it for the title row.
    QString caption() const;
};

// Every document in the large form.
class UserGeneratedContentDocumentsViewScreen final : public UserGeneratedContentViewScreen {
public:
    UserGeneratedContentDocumentsViewScreen(TKD::UiContext& ctx, UserGeneratedContent::Ptr card)
        : UserGeneratedContentViewScreen(ctx, std::move(card))
    {}

private:
    void addEntries(QVBoxLayout* column) override;
};

// Every link in the large form.
class UserGeneratedContentLinksViewScreen final : public UserGeneratedContentViewScreen {
public:
    UserGeneratedContentLinksViewScreen(TKD::UiContext& ctx, UserGeneratedContent::Ptr card)
        : UserGeneratedContentViewScreen(ctx, std::move(card))
    {}

private:
    void addEntries(QVBoxLayout* column) override;
};

// The whole memo, at most kMemoLines lines.
class UserGeneratedContentMemoViewScreen final : public UserGeneratedContentViewScreen {
public:
    UserGeneratedContentMemoViewScreen(TKD::UiContext& ctx, UserGeneratedContent::Ptr card)
        : UserGeneratedContentViewScreen(ctx, std::move(card))
    {}

private:
    void addEntries(QVBoxLayout* column) override;
};

} // namespace Tallik::ProfileCards
