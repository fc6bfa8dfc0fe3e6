#pragma once
// Tallik::ProfileCards::UserGeneratedContentScreen: the base of the full-page card screens. push
// opens the screen on the hosting page's navigator, without animation, wrapped so that Escape closes
// it with no value; the outcome is told once, when the page closes: none (closed without a
// decision, or no navigator to open on), a holder without a card (delete) or the saved card. The
// screen draws its own title row in its scaffold (UserGeneratedContentCommonWidgets).
#include "Tallik/ProfileCards/UserGeneratedContent.h"
#include "Tallik/Utils/ViewPage.h"

#include <functional>
#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::ProfileCards {

class UGCPageViewContext;

class UserGeneratedContentScreen : public Utils::ViewPage {
public:
    using Outcome = std::optional<std::optional<UserGeneratedContent::Ptr>>;

    // Opens the screen on context's navigator; without one the outcome is none at once.
    void push(const std::shared_ptr<UGCPageViewContext>& context);

    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) final;
    bool hideTitleBar() const final { return true; }
    void onPageRemoved() override;

    // Closes the page with outcome (told once).
    void close(Outcome outcome);
    // Escape: closes with no value.
    void escape() { close(std::nullopt); }
    TKD::UiContext& uiContext() const { return m_ctx; }

protected:
    UserGeneratedContentScreen(TKD::UiContext& ctx, std::function<void(Outcome)> onDone);
    // The screen's scaffold.
    virtual QWidget* buildScreen(QWidget* parent) = 0;
    // Tells outcome unless told already; the page stays.
    void finish(Outcome outcome);

    TKD::UiContext& m_ctx;

private:
    std::function<void(Outcome)> m_onDone;
};

} // namespace Tallik::ProfileCards
