#include "Tallik/ProfileCards/UserGeneratedContentEditScreen.h"

#include "Tallik/ProfileCards/UserGeneratedContentEditFrame.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"

#include <QKeySequence>
#include <QShortcut>

namespace Tallik::ProfileCards {

UserGeneratedContentEditScreen::UserGeneratedContentEditScreen(TKD::UiContext& ctx, UserGeneratedContent::Ptr content,
                                                               bool isNew, std::function<void(Outcome)> onDone)
    : ViewPage(true), m_ctx(ctx), m_content(std::move(content)), m_isNew(isNew), m_onDone(std::move(onDone))
{}

UserGeneratedContentAlignment UserGeneratedContentEditScreen::alignment() const
{
    return m_content ? m_content->alignment() : UserGeneratedContentAlignment::fullWidth;
}

QWidget* UserGeneratedContentEditScreen::createWidget(Utils::ViewController&, QWidget* parent)
{
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<UserGeneratedContentEditScreen>(weak.lock()); };
    std::function<void()> del;
    if (!m_isNew)
        del = [self] {
            if (auto p = self()) p->remove();
        };
    std::function<void()> saveAction;
    if (!m_busy)
        saveAction = [self] {
            if (auto p = self()) p->save();
        };
    auto* frame = new UserGeneratedContentEditFrame(
        buildBody(nullptr), std::move(del), std::move(saveAction),
        [self] {
            auto p = self();
            return p && p->saveCondition();
        },
        parent);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), frame);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(esc, &QShortcut::activated, frame, [self] {
        if (auto p = self()) p->escape();
    });
    m_frame = frame;
    return frame;
}

void UserGeneratedContentEditScreen::changed()
{
    if (m_frame) m_frame->refresh();
}

void UserGeneratedContentEditScreen::setBusy(bool busy)
{
    m_busy = busy;
    if (!m_frame) return;
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    m_frame->setSaveAction(busy ? std::function<void()>() : [weak] {
        if (auto p = std::static_pointer_cast<UserGeneratedContentEditScreen>(weak.lock())) p->save();
    });
}

void UserGeneratedContentEditScreen::finish(Outcome outcome)
{
    auto done = std::move(m_onDone);
    m_onDone = nullptr;
    if (done) done(std::move(outcome));
}

void UserGeneratedContentEditScreen::closeWith(UserGeneratedContent::Ptr card)
{
    finish(std::optional(std::optional(std::move(card))));
    popPage();
}

void UserGeneratedContentEditScreen::remove()
{
    if (m_isNew) return;
    finish(std::optional<UserGeneratedContent::Ptr>());
    popPage();
}

void UserGeneratedContentEditScreen::escape()
{
    finish(std::nullopt);
    popPage();
}

void UserGeneratedContentEditScreen::onBack()
{
    if (!saveCondition()) {
        finish(std::nullopt);
        ViewPage::onBack();
        return;
    }
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<UserGeneratedContentEditScreen>(weak.lock()); };
    Widgets::TallikConfirmDialog::Options options;
    options.yesText = "Save";
    options.noText = "No";
    options.decline = [self] {
        if (auto p = self()) p->escape();
    };
    // A save that runs already closes the page when it ends.
    Widgets::TallikConfirmDialog::push(
        m_ctx,
        [self] {
            auto p = self();
            if (p && !p->m_busy) p->save();
        },
        "Do you want to save it?", "You have unsaved changes", std::move(options));
}

void UserGeneratedContentEditScreen::onPageRemoved()
{
    finish(std::nullopt);
    ViewPage::onPageRemoved();
}

} // namespace Tallik::ProfileCards
