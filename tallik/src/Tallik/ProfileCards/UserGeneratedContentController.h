#pragma once
// Tallik::ProfileCards::UserGeneratedContentController: the cards of one owner for one screen in
// one access mode: the real cards, the list the layout shows (the real cards with a filler in each
// free right half of a row), the changing operations of the read-write mode, and pull and push
// through the store. A pull that failed leaves the controller unable to push until a pull
// succeeds, so that a list that was never read cannot overwrite the stored one. Indexes are
// positions in the shown list.
#include "TallikRest/Completion.h"
#include "Tallik/ProfileCards/UserGeneratedContent.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::ProfileCards {

class UGCPageViewContext;

class UserGeneratedContentController {
public:
    using Cards = TallikRest::Completion<UgcList>;
    using Pushed = TallikRest::Completion<bool>;
    static inline const char* const kNotAllowed = "Method is allowed only for readWrite accessMode.";

    // pageViewContext: where a new card's screens open (also settable once the host's page exists).
    UserGeneratedContentController(TKD::UiContext& ctx, UserGeneratedContentAccessMode mode,
                                   std::shared_ptr<TKD::Zaz::ZazContact> owner,
                                   std::shared_ptr<UGCPageViewContext> pageViewContext = nullptr);

    // The shown list of cards with fillers: a new-card placeholder in the read-write mode below
    // the most cards, else an empty placeholder.
    static UgcList fillEmptySpots(const UgcList& cards, UserGeneratedContentAccessMode mode,
                                  const std::shared_ptr<TKD::Zaz::ZazContact>& owner);

    const UgcList& contents() const { return m_public; }
    const UgcList& internalContents() const { return m_internal; }
    bool updated() const { return m_updated; }
    bool pullFailed() const { return m_pullFailed; }
    bool disposed() const { return m_disposed; }
    bool addingContentsAllowed() const { return m_internal.size() < UserGeneratedContent::kMaxCards; }
    UserGeneratedContentAccessMode accessMode() const { return m_mode; }
    const std::shared_ptr<TKD::Zaz::ZazContact>& contact() const { return m_owner; }
    const std::shared_ptr<UGCPageViewContext>& pageViewContext() const { return m_pageViewContext; }
    void setPageViewContext(std::shared_ptr<UGCPageViewContext> context) { m_pageViewContext = std::move(context); }

    // Told on every new shown list and on every change of updated().
    uint64_t addListener(std::function<void()> fn);
    void removeListener(uint64_t key);

    // personaId: none, the selected persona's user id.
    Cards::Ptr pullContents(std::optional<int64_t> personaId = std::nullopt);
    // True when the service stored the list; false when nothing was sent or the save failed.
    Pushed::Ptr pushContents(std::optional<int64_t> personaId = std::nullopt);

    // Each throws std::logic_error (kNotAllowed) outside the read-write mode.
    void addUserGeneratedContent(UserGeneratedContent::Ptr card);
    bool deleteUserGeneratedContent(int index);
    int updateUserGeneratedContent(UserGeneratedContent::Ptr card, int index);
    int moveUserGeneratedContent(int from, int to);

    // The kind chooser at the asking element for a new full-width card of the owner; a card made
    // there goes to onCreated (nothing when the chooser is dismissed). Changes nothing itself.
    void createUserGeneratedContent(QWidget* asking, std::function<void(UserGeneratedContent::Ptr)> onCreated) const;

    void dispose();

private:
    int64_t personaOr(std::optional<int64_t> personaId) const;
    void checkModificationAllowed() const;
    void markChanged();
    // A changing step: refused outside the read-write mode; it gets the mark-changed action and
    // calls it just before it changes the cards, never when it changes nothing.
    template <class Step>
    auto performModification(Step step)
    {
        checkModificationAllowed();
        return step([this] { markChanged(); });
    }
    void refresh();
    void tell();
    bool validIndex(int index) const { return index >= 0 && index < static_cast<int>(m_public.size()); }
    int findInternalIndex(int publicIndex) const;
    int internalOf(const UserGeneratedContent::Ptr& card) const;
    int publicOf(const UserGeneratedContent::Ptr& card) const;

    TKD::UiContext& m_ctx;
    UserGeneratedContentAccessMode m_mode;
    std::shared_ptr<TKD::Zaz::ZazContact> m_owner;
    std::shared_ptr<UGCPageViewContext> m_pageViewContext;
    UgcList m_internal;
    UgcList m_public;
    bool m_updated = false;
    bool m_disposed = false;
    bool m_pullFailed = false;
    bool m_pulled = false;
    std::optional<int64_t> m_pullPersona; // the persona of the last pull, whose fetch dispose stops
    std::map<uint64_t, std::function<void()>> m_listeners;
    uint64_t m_nextKey = 1;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Tallik::ProfileCards
