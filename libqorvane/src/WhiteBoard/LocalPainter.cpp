/*
 * Applies the local user's actions and other users' records to per-user histories, and keeps the
 * picture in step with them. m_global holds the drawn items of all users in drawing order, while
 * arrows float above them in m_arrows, oldest first. Whatever changes the picture beneath the
 * arrows first takes them off, and drawArrows puts them back at the end. Methods that draw take
 * the picture's lock once at the entry point; the private helpers rely on it being held, since a
 * std::mutex cannot be locked twice by one thread.
 */
#include "WhiteBoard/LocalPainter.h"

#include "Exception.h"
#include "Log/Log.h"
#include "Utils/Format.h"
#include "WhiteBoard/Path.h"

#include <algorithm>
#include <cstring>

namespace WhiteBoard {

namespace {

// Releases the picture's lock also when a malformed record throws.
using Lock = std::lock_guard<std::mutex>;

[[noreturn]] void refuse(const char* format, uint32_t value)
{
    throw Exception(Utils::format(format, value));
}

} // namespace

LocalPainter::LocalPainter(uint32_t painterId, uint32_t userId, int32_t width, int32_t height, uint32_t background)
    : Painter(painterId, userId, width, height, background, true)
{
    m_own.userId = userId;
}

LocalPainter::~LocalPainter() = default;

bool LocalPainter::writeNextItem(ItemWriter&)
{
    return false;
}

void LocalPainter::queueCurrentItem()
{
    if (m_current) m_own.items.push_back(m_current);
}

LocalPainter::UserHistory& LocalPainter::history(uint32_t userId)
{
    auto it = m_users.find(userId);
    if (it != m_users.end()) return it->second;
    LOG_DBG("Create new WB history for user %u", userId);
    UserHistory& h = m_users[userId];
    h.userId = userId;
    return h;
}

void LocalPainter::onRemoteData(uint32_t userId, const uint8_t* data, size_t size)
{
    Lock lock(m_picture.lock);
    UserHistory& user = history(userId);
    RecordHeader h;
    if (!h.read(data, size)) refuse("Too small data for WB Item %u", static_cast<uint32_t>(size));
    // The state moves on only after apply returns, so a record that throws does not count as
    // received, while one that is merely logged and ignored does.
    apply(user, h, data, size);
    changed(user, h);
    drawArrows();
    ++*m_changeCount;
}

void LocalPainter::changed(UserHistory& user, const RecordHeader& h)
{
    // The flag keeps a user in m_changed at most once, however many records arrive before
    // takeChangedUser; the state below is still renewed each time, so the taker sees the latest.
    if (!user.changed) {
        user.changed = true;
        m_changed.push_back(user.userId);
    }
    user.state = {h.id, h.version};
}

void LocalPainter::apply(UserHistory& user, const RecordHeader& h, const uint8_t* data, size_t size)
{
    Item* last = user.items.empty() ? nullptr : user.items.back().get();
    // A record with the id of the user's last item continues that item. Only paths grow this way;
    // for other types a repeat changes nothing.
    if (last && last->id == h.id) {
        if (last->type != h.type) {
            LOG_PNC("WB::LocalPainter::onRemoteData - receive data for item type %u, expected %u", h.type, last->type);
            return;
        }
        if (h.type == Item::PathType) {
            auto* path = static_cast<Path*>(last);
            const uint32_t before = path->version;
            // The first test guards the unsigned subtraction. A path at version 10 with a record
            // of version 14 adds 4 points to the user's total.
            if (h.version > before && user.points + (h.version - before) > kMaxPointsPerUser) {
                refuse("WB: user %u keeps too many stroke points", user.userId);
            }
            if (size > RecordHeader::kSize) path->readPayload(data, size);
            user.points += path->version - before;
            // Drawing from the earlier version adds just the new segments to what is already in
            // the picture.
            path->draw(*this, {path->id, before});
        }
        return;
    }
    // An undo is exempt because it is never stored; it can only shorten the list, and a user at
    // the limit must still be able to send one.
    if (h.type != Item::Undo && user.items.size() >= kMaxItemsPerUser) {
        refuse("WB: user %u keeps too many items", user.userId);
    }
    switch (h.type) {
    case Item::Undo: undo(user, data, size); break;
    case Item::PathType: {
        // Written as a subtraction so that the sum cannot overflow. With the user already at the
        // limit the right side is 0, and a path of any nonzero version is refused.
        if (h.version > kMaxPointsPerUser - std::min(kMaxPointsPerUser, user.points)) {
            refuse("WB: user %u keeps too many stroke points", user.userId);
        }
        auto path = RefObj::Ptr<Path>::adopt(new Path(h.id, user.userId, 0, 0, 0, 0));
        path->readPayload(data, size);
        user.points += path->version;
        user.items.push_back(path);
        m_global.append(path);
        path->draw(*this, {0, 0});
        break;
    }
    case Item::ClearType: {
        auto clear = RefObj::Ptr<Clear>::adopt(new Clear(h.id, user.userId));
        clear->version = h.version;
        if (user.arrow) {
            // The arrow is taken off the picture and out of m_arrows before the clear becomes its
            // owner, which keeps it for a later undo.
            eraseArrows();
            m_arrows.remove(user.arrow.get());
            clear->arrows.push_back(std::move(user.arrow));
        }
        // This clear stays out of m_global: it works through the visible flags of one user's
        // items. It must be the last in the list before hideEarlier runs.
        user.items.push_back(clear);
        hideEarlier(user);
        fullRedraw();
        break;
    }
    case Item::Arrow: arrow(user, h, data, size); break;
    default: LOG_PNC("WB::LocalPainter::onRemoteData - unsupported item type %u", h.type); break;
    }
}

void LocalPainter::undo(UserHistory& user, const uint8_t* data, size_t size)
{
    // NOTE: the undone id and version follow the header; a record without them is refused.
    if (size < RecordHeader::kSize + 8) refuse("Too small data for WB Undo %u", static_cast<uint32_t>(size));
    uint32_t undoneId, undoneVersion;
    std::memcpy(&undoneId, data + 12, 4);
    std::memcpy(&undoneVersion, data + 16, 4);
    uint32_t undoId;
    std::memcpy(&undoId, data + 4, 4);
    LOG_DBG("WB: Receive undo request #%u for item %u.%u", undoId, undoneId, undoneVersion);
    if (user.items.empty()) {
        LOG_PNC("WB::LocalPainter::onRemoteData - receive undo for empty history");
        return;
    }
    RefObj::Ptr<Item> last = user.items.back();
    // Only the exact last state can be undone: a request for 7.5 is dropped when the last item
    // stands at 7.6.
    if (last->id != undoneId || last->version != undoneVersion) {
        LOG_PNC("WB: try undo item %u.%u but last item is %u.%u", undoneId, undoneVersion, last->id, last->version);
        return;
    }
    user.items.pop_back();
    if (last->type == Item::ClearType) {
        showEarlier(user);
        giveArrowsBack(static_cast<Clear&>(*last));
    } else if (last->type == Item::Arrow) {
        // Colour 0 marks a removal. A placement received from a user cannot have it, as arrow()
        // forces the alpha bits on.
        if (static_cast<const ArrowItem&>(*last).colour != 0) {
            LOG_DBG("WB: remove user arrow by UNDO request ...");
            if (!user.arrow) LOG_DBG("WB: UNDO arrow item, user arrow not found (possible removed by host)");
            removeArrow(user);
            // renewArrowItem keeps a single placement per user, so there is no earlier position to
            // fall back to and the arrow simply goes.
            user.arrowItem = nullptr;
        } else {
            // Undoing a removal puts back the arrow of the user's last placement.
            LOG_DBG("WB: restore user arrow by UNDO request ...");
            restoreArrowFromHistory(user);
        }
    } else {
        // The path's points are given back to the user's allowance; min keeps the unsigned total
        // from wrapping below zero.
        if (last->type == Item::PathType) user.points -= std::min(user.points, static_cast<size_t>(last->version));
        m_global.remove(last.get());
    }
    fullRedraw();
}

void LocalPainter::restoreArrowFromHistory(UserHistory& user)
{
    if (user.arrow) {
        LOG_PNC("WB: UserHistory restoreArrowFromHistory - arrow already exists");
        return;
    }
    if (!user.arrowItem) {
        LOG_PNC("WB: UserHistory restoreArrowFromHistory - arrow item not found");
        return;
    }
    user.arrow = std::make_unique<Arrow>(user.userId);
    user.arrow->itemId = user.arrowItem->id;
    drawOnTop(*user.arrow, user.arrowItem->x, user.arrowItem->y, user.arrowItem->colour);
}

void LocalPainter::drawOnTop(Arrow& arrow, int32_t x, int32_t y, uint32_t colour)
{
    // The others come back first, oldest first; the newest end is drawn last, on top.
    eraseArrows();
    // Taken out before drawArrows, which would otherwise put it back at its old place.
    m_arrows.remove(&arrow);
    drawArrows();
    m_arrows.push_back(&arrow);
    arrow.draw(m_picture, x, y, colour);
}

void LocalPainter::arrow(UserHistory& user, const RecordHeader& h, const uint8_t* data, size_t size)
{
    if (size < RecordHeader::kSize + 12) refuse("Too small data for WB Arrow %u", static_cast<uint32_t>(size));
    int32_t x, y;
    uint32_t colour;
    std::memcpy(&x, data + 12, 4);
    std::memcpy(&y, data + 16, 4);
    std::memcpy(&colour, data + 20, 4);
    auto item = RefObj::Ptr<ArrowItem>::adopt(new ArrowItem(h.id, user.userId));
    item->version = h.version;
    if (colour != 0) {
        // Far-off points are held at the picture's edge.
        item->x = std::clamp(x, -Arrow::kWidth, m_picture.width() + Arrow::kWidth);
        item->y = std::clamp(y, -Arrow::kHeight, m_picture.height() + Arrow::kHeight);
        item->colour = colour | 0xFF000000u;
        placeArrow(user, item);
    } else {
        removeArrow(user);
        user.items.push_back(std::move(item));
    }
}

void LocalPainter::placeArrow(UserHistory& user, RefObj::Ptr<ArrowItem> item)
{
    if (!user.arrow) user.arrow = std::make_unique<Arrow>(user.userId);
    user.arrow->itemId = item->id;
    drawOnTop(*user.arrow, item->x, item->y, item->colour);
    renewArrowItem(user, std::move(item));
}

// Replaces the user's placement in the history instead of adding another, so a series of moves is
// undone in one step. The earlier one is searched for by pointer, as other items may have followed
// it.
void LocalPainter::renewArrowItem(UserHistory& user, RefObj::Ptr<ArrowItem> item)
{
    if (user.arrowItem) {
        const Item* earlier = user.arrowItem.get();
        auto it = std::find_if(user.items.begin(), user.items.end(),
                               [earlier](const RefObj::Ptr<Item>& i) { return i.get() == earlier; });
        if (it != user.items.end()) user.items.erase(it);
    }
    user.arrowItem = item;
    user.items.push_back(item);
}

// Leaves user.arrowItem alone, since undoing the removal rebuilds the arrow from it. m_arrows
// holds plain pointers, so the entry must go before the arrow is destroyed.
void LocalPainter::removeArrow(UserHistory& user)
{
    if (!user.arrow) return;
    eraseArrows();
    m_arrows.remove(user.arrow.get());
    user.arrow.reset();
}

// Returns the arrows a clear had taken to their owners and to m_arrows, in the order they were
// stored. They are not drawn here; the caller's drawArrows does that. Arrows that find no owner,
// or whose owner has a newer one, are destroyed with the final clear().
void LocalPainter::giveArrowsBack(Clear& clear)
{
    for (auto& a : clear.arrows) {
        UserHistory* owner = a->userId == m_userId ? &m_own : nullptr;
        if (!owner) {
            auto it = m_users.find(a->userId);
            if (it != m_users.end()) owner = &it->second;
        }
        if (!owner || owner->arrow) continue; // a newer arrow of that user stays
        eraseArrows();
        owner->arrow = std::move(a);
        m_arrows.push_back(owner->arrow.get());
    }
    clear.arrows.clear();
}

void LocalPainter::completeNewItem()
{
    if (m_pendingRequest != NewItem) return;
    m_pendingRequest = NoRequest;
    if (m_current) LOG_DBG("New item %u:%u completed", m_current->id, m_current->version);
    m_current = nullptr;
}

bool LocalPainter::undo()
{
    Lock lock(m_picture.lock);
    if (m_pendingRequest != NoRequest) {
        LOG_FLT("WB: LocalPainter undo with pending item %u", m_current ? m_current->id : 0);
        return false;
    }
    if (m_own.items.empty()) {
        LOG_DBG("WB: LocalPainter undo with empty history");
        return false;
    }
    RefObj::Ptr<Item> last = m_own.items.back();
    m_own.items.pop_back();
    LOG_DBG("WB: undo item %u.%u", last->id, last->version);
    if (last->type == Item::ClearType) {
        auto& clear = static_cast<Clear&>(*last);
        // A global clear sits in m_global and left the visible flags untouched, so removing it
        // there is enough; a clear of one's own items is reversed through the flags.
        if (clear.isGlobal) {
            m_global.remove(&clear);
        } else {
            showEarlier(m_own);
        }
        eraseArrows();
        giveArrowsBack(clear);
    } else if (last->type == Item::Arrow) {
        if (static_cast<const ArrowItem&>(*last).colour != 0) {
            removeArrow(m_own);
            m_own.arrowItem = nullptr;
        } else {
            restoreArrowFromHistory(m_own);
        }
    } else {
        m_global.remove(last.get());
    }
    fullRedraw();
    drawArrows();
    ++*m_changeCount;
    return true;
}

bool LocalPainter::clearMy()
{
    Lock lock(m_picture.lock);
    completeNewItem();
    // A clear at the end of the list means nothing was added since, so without an arrow a second
    // clear would only be an empty undo step.
    const bool items = !m_own.items.empty() && m_own.items.back()->type != Item::ClearType;
    if (!items && !m_own.arrow) {
        LOG_DBG("WhiteBoard::LocalPainter::clearMy() - nothing to clear");
        return false;
    }
    auto clear = RefObj::Ptr<Clear>::adopt(new Clear(++m_itemCounter, m_userId));
    if (m_own.arrow) {
        eraseArrows();
        m_arrows.remove(m_own.arrow.get());
        clear->arrows.push_back(std::move(m_own.arrow));
    }
    m_own.items.push_back(clear);
    hideEarlier(m_own);
    fullRedraw();
    drawArrows();
    ++*m_changeCount;
    return true;
}

void LocalPainter::moveMyArrow(int32_t x, int32_t y)
{
    Lock lock(m_picture.lock);
    if (!m_own.arrow) m_own.arrow = std::make_unique<Arrow>(m_userId);
    m_own.arrow->itemId = ++m_itemCounter;
    // Drawing comes before myArrowMoved, which reads the position back from the arrow and not from
    // x and y.
    drawOnTop(*m_own.arrow, x, y, m_arrowColour);
    myArrowMoved();
    drawArrows();
    ++*m_changeCount;
}

void LocalPainter::myArrowMoved()
{
    auto item = RefObj::Ptr<ArrowItem>::adopt(new ArrowItem(m_own.arrow->itemId, m_userId));
    item->x = m_own.arrow->centreX();
    item->y = m_own.arrow->centreY();
    item->colour = m_arrowColour;
    renewArrowItem(m_own, std::move(item));
}

bool LocalPainter::dellMyArrow()
{
    Lock lock(m_picture.lock);
    if (!m_own.arrow) return false;
    // The removal goes into the history as an item of its own, so that undo can bring the arrow
    // back.
    m_own.items.push_back(RefObj::Ptr<ArrowItem>::adopt(new ArrowItem(++m_itemCounter, m_userId)));
    removeArrow(m_own);
    drawArrows();
    ++*m_changeCount;
    return true;
}

bool LocalPainter::dellAllArrows()
{
    Lock lock(m_picture.lock);
    if (m_arrows.empty()) return false;
    eraseArrows();
    // The plain pointers are dropped before the arrows they point to. No history item is added, so
    // this call gives undo nothing to reverse.
    m_arrows.clear();
    for (auto& [id, user] : m_users) user.arrow.reset();
    m_own.arrow.reset();
    ++*m_changeCount;
    return true;
}

bool LocalPainter::hasMyArrow()
{
    Lock lock(m_picture.lock);
    return m_own.arrow != nullptr;
}

// Expects the new clear as the last item and skips it; an empty list would wrap size() - 1. It
// stops at the first hidden item, as all before that were hidden by an earlier clear. With A
// (hidden), C1, B, C2 it hides B and C1, then stops at A.
void LocalPainter::hideEarlier(UserHistory& user)
{
    for (size_t i = user.items.size() - 1; i-- > 0;) {
        if (!user.items[i]->visible) break;
        user.items[i]->visible = false;
    }
}

// Expects the undone clear to be popped already. With A, C1, B left it shows B and stops at C1, so
// A stays hidden under the earlier clear.
void LocalPainter::showEarlier(UserHistory& user)
{
    for (size_t i = user.items.size(); i-- > 0;) {
        if (user.items[i]->type == Item::ClearType) break;
        user.items[i]->visible = true;
    }
}

// Goes against the drawing order, so that where arrows overlap the top one comes off first.
// Callers may run it twice in a row, so Arrow::erase has to accept an arrow that is not drawn.
void LocalPainter::eraseArrows()
{
    for (auto it = m_arrows.rbegin(); it != m_arrows.rend(); ++it) (*it)->erase(m_picture);
}

void LocalPainter::liftArrows(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    // Arrows above the oldest one touched must come off too, as they may overlap it. With A, B, C,
    // D stacked and B touched, D, C and B are erased and A stays; drawArrows later restores B, C,
    // D in that order.
    const auto oldest = std::find_if(m_arrows.begin(), m_arrows.end(),
                                     [&](const Arrow* a) { return a->drawn() && a->overlaps(x0, y0, x1, y1); });
    if (oldest == m_arrows.end()) return;
    for (auto it = m_arrows.end(); it != oldest;) (*--it)->erase(m_picture);
}

void LocalPainter::drawArrows()
{
    for (Arrow* a : m_arrows) {
        if (!a->drawn()) a->redraw(m_picture);
    }
}

void LocalPainter::fullRedraw()
{
    // The arrows must be erased before the clear, or they would still count as drawn and
    // drawArrows would skip them. They stay off until the caller runs drawArrows.
    eraseArrows();
    m_picture.clear();
    for (const auto& item : m_global.visible())
        if (item->visible) item->draw(*this, {0, 0});
}

bool LocalPainter::clearAll()
{
    Lock lock(m_picture.lock);
    completeNewItem();
    // With nothing visible and no arrows, no clear is recorded, so undo gains no empty step; the
    // picture is still wiped below.
    if (m_global.hasVisible() || !m_arrows.empty()) {
        auto clear = RefObj::Ptr<Clear>::adopt(new Clear(++m_itemCounter, m_userId));
        clear->isGlobal = true;
        eraseArrows();
        // The arrows go into the clear oldest first, so an undo stacks them as they were.
        for (Arrow* a : m_arrows) {
            UserHistory* owner = a->userId == m_userId ? &m_own : nullptr;
            if (!owner) {
                auto it = m_users.find(a->userId);
                if (it != m_users.end()) owner = &it->second;
            }
            if (owner && owner->arrow.get() == a) clear->arrows.push_back(std::move(owner->arrow));
        }
        m_arrows.clear();
        // Picks up arrows that a user still owns but that were not listed in m_arrows.
        for (auto& [id, user] : m_users)
            if (user.arrow) clear->arrows.push_back(std::move(user.arrow));
        if (m_own.arrow) clear->arrows.push_back(std::move(m_own.arrow));
        m_own.items.push_back(clear);
        m_global.append(clear);
    }
    m_picture.clear();
    ++*m_changeCount;
    return true;
}

void LocalPainter::resize(int32_t width, int32_t height)
{
    Lock lock(m_picture.lock);
    if (width == m_picture.width() && height == m_picture.height()) {
        LOG_EVT("WhiteBoard::Painter[%p]::resize(%i, %i) image size unchanged", static_cast<void*>(this), width,
                height);
        return;
    }
    // Erased while the picture still has its old size. The order does not matter here, as resize
    // discards these pixels and fullRedraw rebuilds them from the items.
    for (Arrow* a : m_arrows) a->erase(m_picture);
    m_picture.resize(width, height, m_picture.background());
    fullRedraw();
    drawArrows();
    ++*m_changeCount;
}

void LocalPainter::findNearest(Nearest& record)
{
    Lock lock(m_picture.lock);
    for (const auto& visible : m_global.visible()) {
        const Item& item = *visible;
        if (!item.visible) continue;
        const uint32_t d = item.distance(record.x, record.y);
        // The caller's starting distance is the search limit. On a tie the earlier find stays, so
        // an arrow must be strictly nearer than an item to win.
        if (d < record.distance) {
            record.distance = d;
            record.owner = item.userId;
        }
    }
    for (const Arrow* a : m_arrows) {
        const uint32_t d = a->distance(record.x, record.y);
        if (d < record.distance) {
            record.distance = d;
            record.owner = a->userId;
        }
    }
}

uint32_t LocalPainter::takeChangedUser(State& state)
{
    // 0 tells the caller that no user is waiting. Otherwise users come out in the order they first
    // changed, and the cleared flag lets the next record queue them again.
    if (m_changed.empty()) return 0;
    const uint32_t id = m_changed.front();
    m_changed.pop_front();
    UserHistory& user = m_users[id];
    user.changed = false;
    state = user.state;
    return id;
}

void LocalPainter::markAllUsersChanged()
{
    for (auto& [id, user] : m_users) {
        // Users already queued are skipped, so that no id stands in m_changed twice.
        if (user.changed) continue;
        user.changed = true;
        m_changed.push_back(id);
    }
}

} // namespace WhiteBoard
