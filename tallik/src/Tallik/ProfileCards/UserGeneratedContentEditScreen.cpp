/*
 * Gives card editors their shared behaviour: a frame around the subclass's body, the save, delete
 * and back actions, and updates in place. Subclasses supply buildBody() and buildItems(), and
 * report edits through changed(), itemsChanged() or switched(), each of which ends in a refresh of
 * the frame so that Save follows the condition. The page ends through closeWith() or remove(). The
 * frame's callbacks hold the page weakly, so a late tap on a page that is gone does nothing.
 */
#include "Tallik/ProfileCards/UserGeneratedContentEditScreen.h"

#include <QEvent>

#include "Tallik/ProfileCards/UserGeneratedContentCommonWidgets.h"
#include "Tallik/ProfileCards/UserGeneratedContentEditFrame.h"
#include "Tallik/Widgets/Controls/TallikSwitch.h"
#include "Tallik/Widgets/Layout/FocusOnShow.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Tallik::ProfileCards {

UserGeneratedContentEditScreen::UserGeneratedContentEditScreen(TKD::UiContext& ctx, UserGeneratedContent::Ptr content,
                                                               bool isNew, std::function<void(Outcome)> onDone)
    : UserGeneratedContentScreen(ctx, std::move(onDone)), m_content(std::move(content)), m_isNewContent(isNew)
{}

UserGeneratedContentAlignment UserGeneratedContentEditScreen::alignment() const
{
    return m_content ? m_content->alignment() : UserGeneratedContentAlignment::fullWidth;
}

std::function<void()> UserGeneratedContentEditScreen::saveAction()
{
    // An empty action makes the frame show Save disabled. The lambda tests m_busy again, because a
    // button built earlier can still be tapped once a save has started.
    if (m_busy) return {};
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    // A save that runs already closes the page when it ends.
    return [weak] {
        auto p = std::static_pointer_cast<UserGeneratedContentEditScreen>(weak.lock());
        if (p && !p->m_busy) p->_onSaveAction();
    };
}

std::function<bool()> UserGeneratedContentEditScreen::saveConditionAction()
{
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    return [weak] {
        auto p = std::static_pointer_cast<UserGeneratedContentEditScreen>(weak.lock());
        return p && p->saveCondition();
    };
}

QWidget* UserGeneratedContentEditScreen::buildScreen(QWidget*)
{
    // Left empty for a new card, and the frame then has no Delete button.
    std::function<void()> del;
    if (!m_isNewContent) {
        std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
        del = [weak] {
            if (auto p = std::static_pointer_cast<UserGeneratedContentEditScreen>(weak.lock())) p->remove();
        };
    }
    m_frame = UserGeneratedContentCommonWidgets::buildEditScreenScaffold(*this, buildBody(nullptr), std::move(del),
                                                                         saveAction(), saveConditionAction(), title());
    return m_frame;
}

void UserGeneratedContentEditScreen::changed()
{
    // Edits may be reported before buildScreen() has made the frame.
    if (m_frame) m_frame->refresh();
}

QWidget* UserGeneratedContentEditScreen::itemsPart()
{
    m_itemsPart = buildItems();
    return m_itemsPart;
}

// Replaces only the items, so the caption field beside them keeps its text, cursor and focus.
// Without a built part inside a layout there is nothing to swap, and the whole page is updated.
void UserGeneratedContentEditScreen::itemsChanged()
{
    QWidget* old = m_itemsPart;
    QLayout* holder = old && old->parentWidget() ? old->parentWidget()->layout() : nullptr;
    if (!holder) return update();
    QWidget* fresh = buildItems();
    // Only the old layout item is freed here; the old part is still a widget and is removed below.
    delete holder->replaceWidget(old, fresh);
    // The delete button that was tapped belongs to the old part: it goes afterwards.
    old->hide();
    old->deleteLater();
    m_itemsPart = fresh;
    if (fresh->parentWidget() && fresh->parentWidget()->isVisible()) fresh->show();
    // The save condition may depend on the items, so Save is checked after the swap.
    changed();
}

// Remembers the switch found inside the row, so that switched() can set it without building the
// page again.
QWidget* UserGeneratedContentEditScreen::keepSwitch(QWidget* row)
{
    m_switch = Widgets::childOf<Widgets::TallikSwitch>(row);
    return row;
}

void UserGeneratedContentEditScreen::switched(bool value)
{
    if (!m_switch) return update();
    m_switch->setValue(value);
    changed();
}

void UserGeneratedContentEditScreen::setBusy(bool busy)
{
    // Must be set before saveAction() is called, which reads it: busy gives an empty action and a
    // disabled Save, idle gives a working one again.
    m_busy = busy;
    if (m_frame) m_frame->setSaveAction(saveAction());
}

void UserGeneratedContentEditScreen::closeWith(UserGeneratedContent::Ptr card)
{
    // Without a type argument, std::optional around an optional copies it and does not nest, so
    // this passes one optional that holds the card.
    close(std::optional(std::optional(std::move(card))));
}

void UserGeneratedContentEditScreen::remove()
{
    if (m_isNewContent) return;
    // The empty optional is what tells a deletion from a save, where it holds the card.
    close(std::optional<UserGeneratedContent::Ptr>());
}

void UserGeneratedContentEditScreen::onBack()
{
    UserGeneratedContentCommonWidgets::back(*this, saveAction(), saveConditionAction());
}

// Lays out the caption above the items and returns the column, so that a subclass can add more
// below. The items sit directly in this column, which is the layout itemsChanged() looks up
// through their parent.
QVBoxLayout* UserGeneratedContentEditScreen::itemsBody(QWidget* body, const QString& caption,
                                                     std::function<void(const QString&)> onCaption,
                                                     const QString& itemsLabel)
{
    using Common = UserGeneratedContentCommonWidgets;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(Common::buildLabel("Caption"));
    QLineEdit* field = Common::buildCaption(m_ctx, caption, std::move(onCaption));
    if (captionTakesFocus(field)) Widgets::FocusOnShow::take(field);
    column->addWidget(field);
    column->addWidget(Common::buildLabel(itemsLabel));
    column->addWidget(itemsPart());
    return column;
}

// Tells whether a newly built caption field should take the focus, and watches the field to answer
// the next build. The first build says yes only for a new card; later ones repeat the last known
// state. If the user of a new card has clicked elsewhere, a rebuild therefore does not pull the
// focus back.
bool UserGeneratedContentEditScreen::captionTakesFocus(QLineEdit* caption)
{
    // The caption's focus as the user left it: a field hidden by a rebuild loses the focus on its
    // way out, which is not the user's doing.
    class Watch : public QObject {
    public:
        // The watcher is a child of the field and goes with it, while the shared flag carries the
        // state on to the next field.
        Watch(QLineEdit* field, std::shared_ptr<bool> focused) : QObject(field), m_focused(std::move(focused)) {}
        bool eventFilter(QObject* watched, QEvent* e) override
        {
            auto* field = static_cast<QWidget*>(watched);
            if (e->type() == QEvent::FocusIn) *m_focused = true;
            if (e->type() == QEvent::FocusOut && field->isVisible()) *m_focused = false;
            return false;
        }

    private:
        std::shared_ptr<bool> m_focused;
    };
    const bool focus = m_captionWatched ? *m_captionFocused : isNewContent();
    m_captionWatched = true;
    *m_captionFocused = focus;
    if (caption) caption->installEventFilter(new Watch(caption, m_captionFocused));
    return focus;
}

} // namespace Tallik::ProfileCards
