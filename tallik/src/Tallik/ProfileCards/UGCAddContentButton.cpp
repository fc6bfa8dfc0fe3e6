#include "Tallik/ProfileCards/UGCAddContentButton.h"

#include "Tallik/ProfileCards/UGCPageViewContext.h"
#include "Tallik/ProfileCards/UserGeneratedContentController.h"
#include "Tallik/ProfileCards/UserGeneratedContentMemoEditScreen.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/ContextMenu.h"
#include "Tallik/Widgets/KitColors.h"
#include "Tallik/Widgets/KitFont.h"
#include "Tallik/Widgets/Link.h"

#include <QHBoxLayout>
#include <QPointer>

namespace Tallik::ProfileCards {

using namespace Widgets;
using Screen = UserGeneratedContentMemoEditScreen;

std::vector<QString> UGCAddContentButton::kinds()
{
    return {"Memo"};
}

void UGCAddContentButton::create(const std::shared_ptr<UGCPageViewContext>& context, const QString& kind,
                                 UserGeneratedContentAlignment alignment,
                                 std::function<void(UserGeneratedContent::Ptr)> onCreated)
{
    Utils::ViewController* stack = context ? context->getNavigator() : nullptr;
    if (!stack || kind != "Memo") return;
    auto fresh = UserGeneratedContent::memo(alignment, {});
    stack->pushPage(std::make_shared<Screen>(context->uiContext(), fresh, true, [onCreated](Screen::Outcome o) {
        if (o && *o && onCreated) onCreated(**o);
    }));
}

bool UGCAddContentButton::edit(const std::shared_ptr<UGCPageViewContext>& context,
                               const UserGeneratedContent::Ptr& card,
                               std::function<void(std::optional<UserGeneratedContent::Ptr>)> onDecided)
{
    Utils::ViewController* stack = context ? context->getNavigator() : nullptr;
    if (!stack || !card || card->kind() != UserGeneratedContent::Kind::memo) return false;
    stack->pushPage(std::make_shared<Screen>(context->uiContext(), card, false, [onDecided](Screen::Outcome o) {
        if (o && onDecided) onDecided(*o);
    }));
    return true;
}

void UGCAddContentButton::choose(const std::shared_ptr<UGCPageViewContext>& context, QWidget* anchor,
                                 UserGeneratedContentAlignment alignment,
                                 std::function<void(UserGeneratedContent::Ptr)> onCreated)
{
    if (!context || !anchor) return;
    std::vector<CMItem> items;
    for (const QString& kind : kinds())
        items.emplace_back(kind,
                           [context, kind, alignment, onCreated] { create(context, kind, alignment, onCreated); });
    ContextMenu::showUnder(context->uiContext(), std::move(items), OverlayAnchor(anchor));
}

UGCAddContentButton::UGCAddContentButton(std::shared_ptr<UserGeneratedContentController> controller,
                                         std::shared_ptr<UGCPageViewContext> context, QWidget* parent)
    : QWidget(parent), m_controller(std::move(controller)), m_context(std::move(context))
{
    setObjectName("ugcAddContent");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    std::weak_ptr<UserGeneratedContentController> weak = m_controller;
    auto context_ = m_context;
    QPointer<QWidget> self(this);
    QWidget* link = Link::span(
        [weak, context_, self] {
            if (!self) return;
            UGCAddContentButton::choose(context_, self, UserGeneratedContentAlignment::fullWidth,
                                        [weak](UserGeneratedContent::Ptr card) {
                                            if (auto c = weak.lock()) c->addUserGeneratedContent(std::move(card));
                                        });
        },
        KitFont::semibold(15), QColor::fromRgba(KitColors::accent), "+ Add panel");
    link->setObjectName("ugcAddLink");
    row->addWidget(link, 0, Qt::AlignHCenter);
    m_listener = m_controller->addListener([self, weak] {
        if (auto c = weak.lock(); c && self) self->setVisible(c->addingContentsAllowed());
    });
    setVisible(m_controller->addingContentsAllowed());
}

UGCAddContentButton::~UGCAddContentButton()
{
    m_controller->removeListener(m_listener);
}

} // namespace Tallik::ProfileCards
