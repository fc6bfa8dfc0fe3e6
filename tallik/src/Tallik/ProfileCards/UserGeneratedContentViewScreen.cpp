/*
 * Chooses a page class by the card's kind and builds its body from the card. The static push goes
 * through create and then shows the page by the inherited push; buildScreen later lays out the
 * column and leaves its content to the subclass's addEntries. The card is shared, not copied, and
 * must not be null, since caption and addEntries read it unchecked.
 */
#include "Tallik/ProfileCards/UserGeneratedContentViewScreen.h"

#include "Tallik/ProfileCards/UGCPageViewContext.h"
#include "Tallik/ProfileCards/UserGeneratedContentCommonWidgets.h"
#include "Tallik/ProfileCards/UserGeneratedContentItems.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Text/LinesLabel.h"

#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::ProfileCards {

using Kind = UserGeneratedContent::Kind;

UserGeneratedContentViewScreen::UserGeneratedContentViewScreen(TKD::UiContext& ctx, UserGeneratedContent::Ptr card)
    : UserGeneratedContentScreen(ctx, nullptr), m_card(std::move(card))
{}

std::shared_ptr<UserGeneratedContentViewScreen> UserGeneratedContentViewScreen::create(TKD::UiContext& ctx,
                                                                                       UserGeneratedContent::Ptr card)
{
    // The constructors do not test the card, so a null one has to stop here.
    if (!card) return nullptr;
    switch (card->kind()) {
    case Kind::documents: return std::make_shared<UserGeneratedContentDocumentsViewScreen>(ctx, std::move(card));
    case Kind::links: return std::make_shared<UserGeneratedContentLinksViewScreen>(ctx, std::move(card));
    case Kind::memo: return std::make_shared<UserGeneratedContentMemoViewScreen>(ctx, std::move(card));
    default: return nullptr;
    }
}

bool UserGeneratedContentViewScreen::push(const std::shared_ptr<UGCPageViewContext>& context,
                                          const UserGeneratedContent::Ptr& card)
{
    // Tested before create, which needs the context's uiContext(). A card widget that is not
    // interactive has a null context and so opens nothing.
    if (!context) return false;
    auto screen = create(context->uiContext(), card);
    if (!screen) return false;
    screen->push(context);
    return true;
}

QString UserGeneratedContentViewScreen::caption() const
{
    switch (m_card->kind()) {
    case Kind::documents: return m_card->documentsValue().caption;
    case Kind::links: return m_card->linksValue().caption;
    case Kind::memo: return m_card->memoValue().caption;
    // Not reached for a screen made by create, which gives none for the other kinds.
    default: return {};
    }
}

QString UserGeneratedContentViewScreen::title() const
{
    return UserGeneratedContentCommonWidgets::titleOf(caption());
}

QWidget* UserGeneratedContentViewScreen::buildScreen(QWidget*)
{
    auto* body = new QWidget;
    body->setObjectName("ugcViewScreen");
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 18, 0, 0);
    column->setSpacing(16);
    // A virtual call, so it belongs here and not in the base constructor, where the subclass's
    // override would not be in effect yet.
    addEntries(column);
    // Takes the spare height, so that a short list stays at the top with its 16 pixel gaps.
    column->addStretch(1);
    return UserGeneratedContentCommonWidgets::buildViewScreenScaffold(*this, body, caption());
}

void UserGeneratedContentDocumentsViewScreen::addEntries(QVBoxLayout* column)
{
    for (int i = 0; i < static_cast<int>(m_card->documentsValue().documentFiles.size()); ++i)
        column->addWidget(UserGeneratedContentItems::documentItem(m_ctx, *m_card, i, true, true));
}

void UserGeneratedContentLinksViewScreen::addEntries(QVBoxLayout* column)
{
    for (int i = 0; i < static_cast<int>(m_card->linksValue().links.size()); ++i)
        column->addWidget(UserGeneratedContentItems::linkItem(m_ctx, *m_card, i, true, true));
}

void UserGeneratedContentMemoViewScreen::addEntries(QVBoxLayout* column)
{
    // At most 200 lines as laid out at the page's width, the last one cut with an ellipsis.
    const QFont font = Widgets::KitFont::regular(16);
    // The lines are broken here for this font and width, so the label has to use the same font. A
    // memo of 250 laid-out lines yields 200, one of 3 lines yields 3.
    const QString text =
        Widgets::LinesLabel::elidedLines(m_card->memoValue().memo, font, Utils::ViewPage::kContentWidth, kMemoLines)
            .join('\n');
    auto* memo = Widgets::KitLabel::make(text, font, QColor::fromRgba(Widgets::KitColors::grey));
    memo->setObjectName("ugcViewMemo");
    memo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(memo);
}

} // namespace Tallik::ProfileCards
