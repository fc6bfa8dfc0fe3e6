/*
 * Keeps the cards of one profile in two lists: m_internal holds the real cards that are loaded and
 * saved, and m_public is derived from it with fillers beside lone half-width cards. Edits take
 * public indexes, map them to m_internal, change that list and call refresh(), which derives
 * m_public again and tells the listeners. pullContents() loads the cards and pushContents() saves
 * them, with m_updated marking unsaved edits in between. Answers from the store check m_alive
 * before touching the controller.
 */
#include "Tallik/ProfileCards/UserGeneratedContentController.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "TallikRest/Chain.h"
#include "Tallik/ProfileCards/UGCAddContentButton.h"
#include "Tallik/ProfileCards/UserGeneratedContentStore.h"

#include <algorithm>
#include <stdexcept>

namespace Tallik::ProfileCards {

using A = UserGeneratedContentAlignment;
using Mode = UserGeneratedContentAccessMode;

UserGeneratedContentController::UserGeneratedContentController(TKD::UiContext& ctx, Mode mode,
                                                               std::shared_ptr<TKD::Zaz::ZazContact> owner,
                                                               std::shared_ptr<UGCPageViewContext> pageViewContext)
    : m_ctx(ctx), m_mode(mode), m_owner(std::move(owner)), m_pageViewContext(std::move(pageViewContext))
{}

UgcList UserGeneratedContentController::fillEmptySpots(const UgcList& cards, Mode mode,
                                                       const std::shared_ptr<TKD::Zaz::ZazContact>& owner)
{
    // Only the real cards count towards the maximum. Once it is reached, or without write access,
    // a gap gets an empty card instead of one that offers to add.
    const bool canAdd = mode == Mode::readWrite && cards.size() < UserGeneratedContent::kMaxCards;
    auto filler = [&] {
        return canAdd ? UserGeneratedContent::newCard(A::halfWidth, owner) : UserGeneratedContent::empty();
    };
    UgcList out;
    // Counts half widths, two to a row, so an odd count means an open half. Half, full, half
    // becomes half, filler, full, half, filler: the full card finds 1 unit and closes the row
    // first, and the last half leaves 5.
    int units = 0;
    for (const auto& card : cards) {
        if (!card->isHalf() && units % 2 == 1 && !out.empty() && out.back()->isHalf()) {
            out.push_back(filler());
            ++units;
        }
        out.push_back(card);
        units += card->isHalf() ? 1 : 2;
    }
    if (!out.empty() && out.back()->isHalf() && units % 2 == 1) out.push_back(filler());
    return out;
}

uint64_t UserGeneratedContentController::addListener(std::function<void()> fn)
{
    // The key is used here and advanced on return, so the caller gets the key just stored and no
    // later listener shares it.
    m_listeners[m_nextKey] = std::move(fn);
    return m_nextKey++;
}

void UserGeneratedContentController::removeListener(uint64_t key)
{
    m_listeners.erase(key);
}

void UserGeneratedContentController::tell()
{
    // Listeners may add or remove others while they run, so the loop goes over a copy. One removed
    // by an earlier listener is skipped, and one added meanwhile is first called next time.
    auto copy = m_listeners;
    for (auto& [key, fn] : copy)
        if (m_listeners.contains(key) && fn) fn();
}

void UserGeneratedContentController::refresh()
{
    // The public list is ready before anyone is told, so a listener already reads the new cards.
    m_public = fillEmptySpots(m_internal, m_mode, m_owner);
    tell();
}

int64_t UserGeneratedContentController::personaOr(std::optional<int64_t> personaId) const
{
    if (personaId) return *personaId;
    auto persona = TKD::Zaz::ZazState::of(m_ctx).selectedPersona();
    return persona ? static_cast<int64_t>(persona->uid()) : 0;
}

UserGeneratedContentController::Cards::Ptr UserGeneratedContentController::pullContents(
    std::optional<int64_t> personaId)
{
    auto out = Cards::make();
    if (m_disposed || !m_owner) {
        out->complete({});
        return out;
    }
    const int64_t persona = personaOr(personaId);
    // Remembered so that dispose() cancels the fetch under the persona it was started for, even if
    // another one is selected by then.
    m_pullPersona = persona;
    UserGeneratedContentStore& store = UserGeneratedContentStore::of(m_ctx);
    std::weak_ptr<bool> alive = m_alive;
    store.fetch(m_owner, persona)->then([this, alive, persona, out](const UgcList* cards, std::exception_ptr error) {
        // The controller is gone, so no member may be used; the result is still passed on to
        // whoever waits for it.
        if (alive.expired()) return out->complete(cards ? *cards : UgcList{});
        if (cards) {
            m_internal = *cards;
            m_pullFailed = false;
            m_pulled = true;
        } else {
            m_ctx.log.error("Profile cards: pull failed: " + TallikRest::errorText(error));
            // The cached cards are only for show: m_pullFailed makes pushContents() refuse until a
            // pull succeeds.
            m_internal = UserGeneratedContentStore::of(m_ctx).getFromCache(m_owner, persona);
            m_pullFailed = true;
        }
        // The loaded list has just replaced m_internal, edits included, so nothing is left to
        // save.
        m_updated = false;
        refresh();
        out->complete(m_internal);
    });
    return out;
}

UserGeneratedContentController::Pushed::Ptr UserGeneratedContentController::pushContents(
    std::optional<int64_t> personaId)
{
    auto out = Pushed::make();
    // Checked before the access mode, so a call without changes just completes with false, while
    // unsaved edits in a mode without write access throw.
    if (m_disposed || !m_updated) {
        out->complete(false);
        return out;
    }
    checkModificationAllowed();
    if (!m_pulled || m_pullFailed) {
        // The list on show was never read from the service: saving it would replace the stored one.
        m_ctx.log.error("Profile cards: not saved, the stored cards were not read");
        out->complete(false);
        return out;
    }
    // Cleared before the request starts, so an edit made while saving sets it again. The answer
    // below then leaves the newer list alone instead of overwriting it.
    m_updated = false;
    tell();
    std::weak_ptr<bool> alive = m_alive;
    UserGeneratedContentStore::of(m_ctx)
        .update(m_owner, m_internal, personaOr(personaId))
        ->then([this, alive, out](const std::optional<UgcList>* saved, std::exception_ptr error) {
            if (!saved) {
                if (!alive.expired()) m_ctx.log.error("Profile cards: save failed: " + TallikRest::errorText(error));
                return out->complete(false);
            }
            // A null "saved" was a failure, but an empty optional is a success without a list; the
            // cards on show then stay.
            if (!alive.expired() && !m_disposed && !m_updated && *saved) {
                m_internal = **saved;
                refresh();
            }
            out->complete(true);
        });
    return out;
}

void UserGeneratedContentController::checkModificationAllowed() const
{
    if (m_mode != Mode::readWrite) throw std::logic_error(kNotAllowed);
}

void UserGeneratedContentController::markChanged()
{
    // Listeners hear only of the step from unchanged to changed; further edits before a save do
    // not repeat it.
    if (m_updated) return;
    m_updated = true;
    tell();
}

int UserGeneratedContentController::internalOf(const UserGeneratedContent::Ptr& card) const
{
    auto it = std::find(m_internal.begin(), m_internal.end(), card);
    return it == m_internal.end() ? -1 : static_cast<int>(it - m_internal.begin());
}

int UserGeneratedContentController::publicOf(const UserGeneratedContent::Ptr& card) const
{
    auto it = std::find(m_public.begin(), m_public.end(), card);
    return it == m_public.end() ? -1 : static_cast<int>(it - m_public.begin());
}

// Maps a filler to the nearest real card before it. With A (half), filler, B (full) on show, index
// 1 gives 0, the place of A, and index 2 gives 1. The index must be valid, and -1 means no stored
// card was found.
int UserGeneratedContentController::findInternalIndex(int publicIndex) const
{
    const auto& card = m_public[publicIndex];
    if (!card->checkFlag(UserGeneratedContent::placeholder)) return internalOf(card);
    for (int i = publicIndex - 1; i >= 0; --i)
        if (!m_public[i]->checkFlag(UserGeneratedContent::placeholder))
            if (int found = internalOf(m_public[i]); found >= 0) return found;
    return -1;
}

void UserGeneratedContentController::addUserGeneratedContent(UserGeneratedContent::Ptr card)
{
    performModification([&](const auto& changed) {
        if (!card || !addingContentsAllowed()) return;
        changed();
        m_internal.push_back(std::move(card));
        refresh();
    });
}

bool UserGeneratedContentController::deleteUserGeneratedContent(int index)
{
    return performModification([&](const auto& changed) {
        if (!validIndex(index) || !m_public[index]->checkFlag(UserGeneratedContent::deletable)) return false;
        const int at = findInternalIndex(index);
        if (at < 0) return false;
        // Called only after the checks have passed, so a refused request reports no change.
        changed();
        m_internal.erase(m_internal.begin() + at);
        refresh();
        return true;
    });
}

int UserGeneratedContentController::updateUserGeneratedContent(UserGeneratedContent::Ptr card, int index)
{
    return performModification([&](const auto& changed) {
        if (!card || !validIndex(index)) return -1;
        const int at = findInternalIndex(index);
        if (at < 0) return -1;
        changed();
        // A filler has no stored card to replace, so the new one goes right behind the card before
        // it: C put on the filler of A, filler, B gives A, C, B.
        if (m_public[index]->checkFlag(UserGeneratedContent::placeholder))
            m_internal.insert(m_internal.begin() + at + 1, card);
        else
            m_internal[at] = card;
        refresh();
        return publicOf(card);
    });
}

int UserGeneratedContentController::moveUserGeneratedContent(int from, int to)
{
    return performModification([&](const auto& changed) {
        if (!validIndex(from) || !validIndex(to) || from == to) return -1;
        // A copy of the pointer keeps the card at hand after refresh() has replaced m_public.
        const auto card = m_public[from];
        if (!card->checkFlag(UserGeneratedContent::movable)) return -1;
        const int source = findInternalIndex(from);
        const int target = findInternalIndex(to);
        if (source < 0 || target < 0 || source == target) return -1;
        // Moving forward lands behind the target, moving back lands in front of it. A half card
        // dropped on a filler goes behind the card before the gap even when moving back, so it
        // fills that gap.
        const bool after = from < to || (m_public[to]->checkFlag(UserGeneratedContent::placeholder) && card->isHalf());
        const int insertAt = after ? target + 1 : target;
        changed();
        m_internal.insert(m_internal.begin() + insertAt, card);
        // An insertion at or before the source shifts the old entry by one. In A, B, C, moving 2
        // to 0 gives C, A, B, C and index 3 is erased; moving 0 to 2 gives A, B, C, A and index 0
        // is erased.
        m_internal.erase(m_internal.begin() + (insertAt <= source ? source + 1 : source));
        refresh();
        return publicOf(card);
    });
}

// Only opens the choice of a new card. Neither list changes here; the card goes to onCreated, and
// adding it is a separate call.
void UserGeneratedContentController::createUserGeneratedContent(
    QWidget* asking, std::function<void(UserGeneratedContent::Ptr)> onCreated) const
{
    UGCAddContentButton::choose(m_pageViewContext, asking, A::fullWidth, std::move(onCreated), m_owner);
}

void UserGeneratedContentController::dispose()
{
    if (m_disposed) return;
    m_disposed = true;
    // Uses the persona of the last pull, or the selected one if nothing was pulled.
    if (m_owner) UserGeneratedContentStore::of(m_ctx).cancelFetching(m_owner, m_pullPersona.value_or(personaOr({})));
}

} // namespace Tallik::ProfileCards
