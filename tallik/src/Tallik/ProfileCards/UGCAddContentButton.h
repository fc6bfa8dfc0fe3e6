#pragma once
// Tallik::ProfileCards::UGCAddContentButton: "Add Panel" under a read-write card layout: the
// kind chooser, then the new card's screen; a saved card is added full width. Hidden once the
// controller holds the most cards. Also the chooser and the edit of a card that the layout uses.
#include "Tallik/ProfileCards/UserGeneratedContent.h"

#include <QRect>
#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>

namespace Tallik::Widgets {
class OverlayAnchor;
}
namespace TKD::Zaz {
class ZazContact;
}

namespace Tallik::ProfileCards {

class UGCPageViewContext;
class UserGeneratedContentController;

class UGCAddContentButton : public QWidget {
public:
    UGCAddContentButton(std::shared_ptr<UserGeneratedContentController> controller,
                        std::shared_ptr<UGCPageViewContext> context, QWidget* parent = nullptr);
    ~UGCAddContentButton() override;

    // The kinds a new card may be (those with a screen); "Numbers" when the owner has a number.
    static std::vector<QString> kinds(const std::shared_ptr<TKD::Zaz::ZazContact>& owner);
    // The chooser's icon of a kind.
    static QString iconOf(const QString& kind);
    static QString label() { return QStringLiteral("Add Panel"); }
    // Where the chooser opens for an element (window coordinates) on a screen: at most 250 wide,
    // centred on the element, above it when its centre is below the screen's middle.
    static QRect menuRect(const QRect& anchor, const QSize& screen, int menuHeight);
    // Opens the chooser at anchor; a created card of that width goes to onCreated.
    static void choose(const std::shared_ptr<UGCPageViewContext>& context, QWidget* anchor,
                       UserGeneratedContentAlignment alignment,
                       std::function<void(UserGeneratedContent::Ptr)> onCreated,
                       const std::shared_ptr<TKD::Zaz::ZazContact>& owner = nullptr);
    // Opens the screen of a new card of the kind ("Pay me" only for an account that takes charges).
    static void create(const std::shared_ptr<UGCPageViewContext>& context, const QString& kind,
                       UserGeneratedContentAlignment alignment,
                       std::function<void(UserGeneratedContent::Ptr)> onCreated,
                       const std::shared_ptr<TKD::Zaz::ZazContact>& owner = nullptr);
    // What a new card of its kind asks first (a single number is taken at once, "Pay me" needs an
    // account that takes charges), then its screen.
    static void openNew(const std::shared_ptr<UGCPageViewContext>& context, const UserGeneratedContent::Ptr& card,
                        std::function<void(UserGeneratedContent::Ptr)> onCreated);
    // Opens the screen of the new card.
    static void open(const std::shared_ptr<UGCPageViewContext>& context, const UserGeneratedContent::Ptr& card,
                     std::function<void(UserGeneratedContent::Ptr)> onCreated);
    // Opens the card's screen; a decision (deleted: none, saved: the card) goes to onDecided.
    static bool edit(const std::shared_ptr<UGCPageViewContext>& context, const UserGeneratedContent::Ptr& card,
                     std::function<void(std::optional<UserGeneratedContent::Ptr>)> onDecided);

private:
    std::shared_ptr<UserGeneratedContentController> m_controller;
    std::shared_ptr<UGCPageViewContext> m_context;
    uint64_t m_listener = 0;
};

} // namespace Tallik::ProfileCards
