#include "Tallik/ProfileCards/UserGeneratedContentViewScreen.h"

#include "Tallik/ProfileCards/UGCPageViewContext.h"
#include "Tallik/ProfileCards/UserGeneratedContentItems.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Text/LinesLabel.h"

#include <QFont>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>

namespace Tallik::ProfileCards {

using Kind = UserGeneratedContent::Kind;

UserGeneratedContentViewScreen::UserGeneratedContentViewScreen(TKD::UiContext& ctx, UserGeneratedContent::Ptr card)
    : ViewPage(true), m_ctx(ctx), m_card(std::move(card))
{}

bool UserGeneratedContentViewScreen::push(const std::shared_ptr<UGCPageViewContext>& context,
                                          const UserGeneratedContent::Ptr& card)
{
    if (!context || !card) return false;
    context->getNavigator([context, card](Utils::ViewController* stack) {
        if (stack) stack->pushPage(std::make_shared<UserGeneratedContentViewScreen>(context->uiContext(), card), true);
    });
    return true;
}

QString UserGeneratedContentViewScreen::titleOf(const QString& caption)
{
    if (caption.isEmpty()) return caption;
    return Widgets::LinesLabel::elidedLines(caption, Widgets::KitFont::bold(20), kTitleWidth, kTitleLines).join('\n');
}

QString UserGeneratedContentViewScreen::title() const
{
    switch (m_card->kind()) {
    case Kind::documents: return titleOf(m_card->documentsValue().caption);
    case Kind::links: return titleOf(m_card->linksValue().caption);
    case Kind::memo: return titleOf(m_card->memoValue().caption);
    default: return {};
    }
}

QWidget* UserGeneratedContentViewScreen::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto* body = new QWidget;
    body->setObjectName("ugcViewScreen");
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 18, 0, 0);
    column->setSpacing(16);
    const UserGeneratedContent& card = *m_card;
    if (card.kind() == Kind::documents)
        for (int i = 0; i < static_cast<int>(card.documentsValue().documentFiles.size()); ++i)
            column->addWidget(UserGeneratedContentItems::documentItem(m_ctx, card, i, true, true));
    if (card.kind() == Kind::links)
        for (int i = 0; i < static_cast<int>(card.linksValue().links.size()); ++i)
            column->addWidget(UserGeneratedContentItems::linkItem(m_ctx, card, i, true, true));
    if (card.kind() == Kind::memo) {
        // At most 200 lines as laid out at the page's width, the last one cut with an ellipsis.
        const QFont font = Widgets::KitFont::regular(16);
        const QString text =
            Widgets::LinesLabel::elidedLines(card.memoValue().memo, font, Utils::ViewPage::kContentWidth, kMemoLines)
                .join('\n');
        auto* memo = Widgets::KitLabel::make(text, font, QColor::fromRgba(Widgets::KitColors::grey));
        memo->setObjectName("ugcViewMemo");
        memo->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(memo);
    }
    column->addStretch(1);
    QWidget* page = scrollContent(body, parent);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), page);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    QObject::connect(esc, &QShortcut::activated, page, [weak] {
        if (auto p = weak.lock()) p->popPage();
    });
    return page;
}

} // namespace Tallik::ProfileCards
