#pragma once
// Tallik::ProfileCards::UserGeneratedContentEditScreen: the base of the full-page card editors:
// the card under edit and whether it is new, drawn in the edit frame (the saved card keeps the
// width of the card edited), the back question while there are changes that could be saved. A
// screen supplies its body, its save condition and its save; while busy (a save waiting for the
// network) Save is disabled.
#include "Tallik/ProfileCards/UserGeneratedContentEditFrame.h"
#include "Tallik/ProfileCards/UserGeneratedContentScreen.h"

#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <memory>

namespace Tallik::Widgets {
class TallikSwitch;
}

class QVBoxLayout;

namespace Tallik::ProfileCards {

class UserGeneratedContentEditScreen : public UserGeneratedContentScreen {
public:
    UserGeneratedContentEditScreen(TKD::UiContext& ctx, UserGeneratedContent::Ptr content, bool isNew,
                                   std::function<void(Outcome)> onDone);

    void onBack() override;

    // False while the working copy is not valid for the kind; else true for a new card, and for an
    // existing one when the working copy differs from the card as opened.
    virtual bool saveCondition() const = 0;
    // Closes with the new card, now or once its uploads end.
    virtual void _onSaveAction() = 0;
    // Closes with the empty holder (existing cards only).
    void remove();
    bool isNewContent() const { return m_isNewContent; }
    bool busy() const { return m_busy; }
    const UserGeneratedContent::Ptr& content() const { return m_content; }
    // The frame's button row as it stands (tests).
    UserGeneratedContentEditFrame* frame() const { return m_frame; }

protected:
    virtual QWidget* buildBody(QWidget* parent) = 0;
    QWidget* buildScreen(QWidget* parent) final;
    void closeWith(UserGeneratedContent::Ptr card);
    void setBusy(bool busy);
    // Re-evaluates Save and Delete after a change that keeps the body as it is.
    void changed();
    // The body's items (files, contacts) with their add link, as the kind draws them.
    virtual QWidget* buildItems() { return nullptr; }
    // The items part for the body, drawn anew in place when the items change.
    QWidget* itemsPart();
    // The body of a card of items, a column (rows 10 apart) in body: the caption's label and field
    // (its edits to onCaption; the keys as captionTakesFocus says), then the items' label and the
    // items part. The rows after them are the kind's.
    QVBoxLayout* itemsBody(QWidget* body, const QString& caption, std::function<void(const QString&)> onCaption,
                           const QString& itemsLabel);
    // The items changed: their part is drawn anew in place, so the caption keeps the keys and the
    // cursor, and Save follows; the page is drawn anew when the part is not on screen.
    void itemsChanged();
    // The body's switch row (buildSwitch), kept so that a flip slides the switch in place.
    QWidget* keepSwitch(QWidget* row);
    // The switch's flag took value: the switch slides to it and Save follows; the page is drawn
    // anew when the switch is not on screen.
    void switched(bool value);
    UserGeneratedContentAlignment alignment() const;
    // Whether a body's new caption field takes the focus: at the first build on a new card, and at
    // a rebuild while the caption field it replaces held it. Watches caption from then on.
    bool captionTakesFocus(QLineEdit* caption);

private:
    // The save of the frame and the back question: none while busy.
    std::function<void()> saveAction();
    std::function<bool()> saveConditionAction();

    UserGeneratedContent::Ptr m_content;
    bool m_isNewContent;
    bool m_busy = false;
    QPointer<UserGeneratedContentEditFrame> m_frame;
    // Whether the caption field holds the focus (or was given it and has not been shown since).
    std::shared_ptr<bool> m_captionFocused = std::make_shared<bool>(false);
    bool m_captionWatched = false;
    QPointer<Widgets::TallikSwitch> m_switch;
    QPointer<QWidget> m_itemsPart;
};

} // namespace Tallik::ProfileCards
