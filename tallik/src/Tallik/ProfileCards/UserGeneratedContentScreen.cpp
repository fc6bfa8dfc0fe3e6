#include "Tallik/ProfileCards/UserGeneratedContentScreen.h"

#include "Tallik/ProfileCards/UGCPageViewContext.h"
#include "Tallik/Utils/Escapable.h"
#include "Tallik/Utils/ViewController.h"

namespace Tallik::ProfileCards {

UserGeneratedContentScreen::UserGeneratedContentScreen(TKD::UiContext& ctx, std::function<void(Outcome)> onDone)
    : m_ctx(ctx), m_onDone(std::move(onDone))
{}

void UserGeneratedContentScreen::push(const std::shared_ptr<UGCPageViewContext>& context)
{
    if (!context) {
        finish(std::nullopt);
        return;
    }
    auto self = std::static_pointer_cast<UserGeneratedContentScreen>(shared_from_this());
    // The page stack has no transitions: the page shows at once and goes at once. A stack that
    // shows a screen of the same kind on top already keeps it and drops this one.
    context->getNavigator([self](Utils::ViewController* stack) {
        if (stack) stack->pushPage(self);
        if (!stack || stack->currentPage() != self) self->finish(std::nullopt);
    });
}

QWidget* UserGeneratedContentScreen::createWidget(Utils::ViewController&, QWidget* parent)
{
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    return new Utils::Escapable(
        buildScreen(nullptr),
        [weak](QWidget*) {
            if (auto p = std::static_pointer_cast<UserGeneratedContentScreen>(weak.lock())) p->escape();
        },
        parent);
}

void UserGeneratedContentScreen::finish(Outcome outcome)
{
    auto done = std::move(m_onDone);
    m_onDone = nullptr;
    if (done) done(std::move(outcome));
}

void UserGeneratedContentScreen::close(Outcome outcome)
{
    finish(std::move(outcome));
    popPage();
}

void UserGeneratedContentScreen::onPageRemoved()
{
    finish(std::nullopt);
    ViewPage::onPageRemoved();
}

} // namespace Tallik::ProfileCards
