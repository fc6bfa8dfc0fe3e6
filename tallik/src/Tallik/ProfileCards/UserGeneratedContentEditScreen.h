#pragma once
// Tallik::ProfileCards::UserGeneratedContentEditScreen: the base of the full-page card editors:
// the card under edit and whether it is new, the outcome told once when the page closes (none:
// closed without a decision; a holder without a card: delete; else the saved card, which keeps the
// width of the card edited), the back question while there are changes that could be saved, and
// Escape, which always closes without a decision. A screen supplies its body, its save condition
// and its save; while busy (a save waiting for the network) Save is disabled.
#include "Tallik/ProfileCards/UserGeneratedContent.h"
#include "Tallik/ProfileCards/UserGeneratedContentEditFrame.h"
#include "Tallik/Utils/ViewPage.h"

#include <QPointer>

#include <functional>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::ProfileCards {

class UserGeneratedContentEditScreen : public Utils::ViewPage {
public:
    using Outcome = std::optional<std::optional<UserGeneratedContent::Ptr>>;

    UserGeneratedContentEditScreen(TKD::UiContext& ctx, UserGeneratedContent::Ptr content, bool isNew,
                                   std::function<void(Outcome)> onDone);

    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) final;
    void onBack() override;
    void onPageRemoved() override;

    // False while the working copy is not valid for the kind; else true for a new card, and for an
    // existing one when the working copy differs from the card as opened.
    virtual bool saveCondition() const = 0;
    // Closes with the new card, now or once its uploads end.
    virtual void save() = 0;
    // Closes with the empty holder (existing cards only).
    void remove();
    // Escape: closes without a decision.
    void escape();
    bool isNewContent() const { return m_isNew; }
    bool busy() const { return m_busy; }
    const UserGeneratedContent::Ptr& content() const { return m_content; }
    // The frame's button row as it stands (tests).
    UserGeneratedContentEditFrame* frame() const { return m_frame; }

protected:
    virtual QWidget* buildBody(QWidget* parent) = 0;
    // Closes the page with outcome (once).
    void finish(Outcome outcome);
    void closeWith(UserGeneratedContent::Ptr card);
    void setBusy(bool busy);
    // Re-evaluates Save and Delete after a change that keeps the body as it is.
    void changed();
    UserGeneratedContentAlignment alignment() const;

    TKD::UiContext& m_ctx;

private:
    UserGeneratedContent::Ptr m_content;
    bool m_isNew;
    bool m_busy = false;
    std::function<void(Outcome)> m_onDone;
    QPointer<UserGeneratedContentEditFrame> m_frame;
};

} // namespace Tallik::ProfileCards
