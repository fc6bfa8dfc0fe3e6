/*
 * Frames an editor's body with a title above and a button row below. Every change goes through
 * rebuildButtons(), which asks the save condition, shows or hides the row and replaces Save only
 * when needed. Delete is created on the first pass and then left alone.
 */
#include "Tallik/ProfileCards/UserGeneratedContentEditFrame.h"

#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Controls/Button.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Tallik::ProfileCards {

using namespace Widgets;

UserGeneratedContentEditFrame::UserGeneratedContentEditFrame(QWidget* title, QWidget* body,
                                                             Utils::ViewPageTitleType titleType,
                                                             std::function<void()> deleteAction,
                                                             std::function<void()> saveAction,
                                                             std::function<bool()> saveCondition, QWidget* parent)
    : QWidget(parent),
      m_deleteAction(std::move(deleteAction)),
      m_saveAction(std::move(saveAction)),
      m_saveCondition(std::move(saveCondition)),
      m_title(title)
{
    setObjectName("ugcEditFrame");
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    // The title may be null; the body then starts at the top of the frame.
    if (title) frame->addWidget(title);
    auto* content = new QWidget;
    frame->addWidget(Utils::ViewController::padded(content, titleType), 1);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(16);
    column->addWidget(body, 1);
    m_row = new QWidget;
    m_row->setObjectName("ugcEditButtons");
    m_buttons = new QHBoxLayout(m_row);
    m_buttons->setContentsMargins(16, 0, 16, 0);
    column->addWidget(m_row);
    rebuildButtons();
}

void UserGeneratedContentEditFrame::setSaveAction(std::function<void()> saveAction)
{
    m_saveAction = std::move(saveAction);
    // The existing button still holds the action it was built with, so an enabled Save must be
    // replaced even though its state does not change.
    m_saveStale = true; // Save runs the new action from now on
    rebuildButtons();
}

void UserGeneratedContentEditFrame::refresh()
{
    rebuildButtons();
}

bool UserGeneratedContentEditFrame::buttonRowShown() const
{
    // Asks for the row's own flag, because isVisible() would be false whenever the frame itself is
    // not on screen.
    return !m_row->isHidden();
}

void UserGeneratedContentEditFrame::rebuildButtons()
{
    // A missing condition counts as not met, so Save stays disabled.
    const bool canSave = m_saveCondition && m_saveCondition();
    m_row->setVisible(m_deleteAction || canSave);
    // A button without an action is the kit's faded, disabled one.
    const bool enabled = canSave && static_cast<bool>(m_saveAction);
    if (m_save) {
        // If Save was enabled and still is, it is kept unless its action is stale. A disabled Save
        // is kept even with a stale action, since it gets the current one when it turns enabled.
        if (enabled != m_saveEnabled || (enabled && m_saveStale)) placeSave(enabled);
        return;
    }
    ButtonTextOptions look;
    look.width = 160;
    m_buttons->addStretch(1);
    if (m_deleteAction) {
        look.style = 3;
        m_delete = Button::withText(m_deleteAction, "Delete", look);
        m_delete->setObjectName("ugcDelete");
        m_buttons->addWidget(m_delete);
        m_buttons->addStretch(1);
    }
    placeSave(enabled);
    m_buttons->addStretch(1);
}

void UserGeneratedContentEditFrame::placeSave(bool enabled)
{
    ButtonTextOptions look;
    look.width = 160;
    look.style = 2;
    QWidget* save = Button::withText(enabled ? m_saveAction : std::function<void()>(), "Save", look);
    save->setObjectName("ugcSave");
    save->setEnabled(enabled);
    m_saveEnabled = enabled;
    m_saveStale = false;
    if (!m_save) {
        m_buttons->addWidget(save);
    } else {
        // replaceWidget() returns the layout item of the old button, which the caller must delete;
        // the button itself lives on until deleteLater().
        delete m_buttons->replaceWidget(m_save, save);
        // The tap that led here may be Save's own: the old one goes afterwards.
        m_save->hide();
        m_save->deleteLater();
        // A widget that joins an already visible parent is not visible at once; with the row
        // hidden, Save appears together with it.
        if (m_row->isVisible()) save->show();
    }
    m_save = save;
}

} // namespace Tallik::ProfileCards
