#pragma once
// Tallik::ProfileCards::UserGeneratedContentEditFrame: the edit frame of the card editors: the
// title row, the body with the page padding of the area's kind of title bar, then a row of "Delete" (present only with a delete action) and "Save" (the filled button,
// enabled only while the save condition holds, faded otherwise), spread evenly; the row shows only
// when Delete is present or the save condition holds. refresh() re-evaluates the condition in
// place: Delete stays, Save is built again only when it turns enabled or disabled, so a press or
// the pointer over a button outlives the changes that leave it as it is.
#include "Tallik/Utils/ViewPageTypes.h"

#include <QWidget>

#include <functional>

class QHBoxLayout;

namespace Tallik::ProfileCards {

class UserGeneratedContentEditFrame : public QWidget {
public:
    UserGeneratedContentEditFrame(QWidget* title, QWidget* body, Utils::ViewPageTitleType titleType,
                                  std::function<void()> deleteAction, std::function<void()> saveAction,
                                  std::function<bool()> saveCondition, QWidget* parent = nullptr);

    void setSaveAction(std::function<void()> saveAction);
    void refresh();

    QWidget* title() const { return m_title; }
    QWidget* deleteButton() const { return m_delete; }
    QWidget* saveButton() const { return m_save; }
    bool buttonRowShown() const;

private:
    void rebuildButtons();
    // The Save button for enabled, in Save's place.
    void placeSave(bool enabled);

    std::function<void()> m_deleteAction;
    std::function<void()> m_saveAction;
    std::function<bool()> m_saveCondition;
    QWidget* m_title = nullptr;
    QWidget* m_row = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    QWidget* m_delete = nullptr;
    QWidget* m_save = nullptr;
    bool m_saveEnabled = false;
    bool m_saveStale = false;
};

} // namespace Tallik::ProfileCards
