#pragma once
// WhiteBoard::LocalPainter: the presenter's whiteboard: the authority over the picture and its
// items. It applies the item records participants send (outside input, checked and capped), keeps
// a history per user, and reports each user's progress as a draw state. Owned by the presenter's
// stream; every operation takes the picture's lock.
#include "WhiteBoard/Arrow.h"
#include "WhiteBoard/GlobalHistory.h"
#include "WhiteBoard/Item.h"
#include "WhiteBoard/Painter.h"
#include "WhiteBoard/SimpleItems.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

namespace WhiteBoard {

class LocalPainter : public Painter {
public:
    // Items and stroke points one remote user may keep; records beyond are refused.
    static constexpr size_t kMaxItemsPerUser = 10000;
    static constexpr size_t kMaxPointsPerUser = 1000000;

    // The nearest item to a point and its author (draw-info).
    struct Nearest {
        int32_t x = 0, y = 0;
        uint32_t owner = 0;
        uint32_t distance = 1000000;
    };

    LocalPainter(uint32_t painterId, uint32_t userId, int32_t width, int32_t height, uint32_t background);
    ~LocalPainter() override;

    // The presenter sends no items: false.
    bool writeNextItem(ItemWriter& writer) override;
    // One participant's item record; throws Exception on a malformed one (the lock is released).
    void onRemoteData(uint32_t userId, const uint8_t* data, size_t size) override;
    // Undoes the presenter's last own item (a clear, an arrow placement or removal); false when
    // there is none.
    bool undo() override;
    // Clears the presenter's own items and arrow; false when there is nothing to clear.
    bool clearMy() override;
    // Clears everything (a global clear); true.
    bool clearAll() override;
    // Removes the own arrow (recorded in the own history); false without one.
    bool dellMyArrow() override;
    // Removes every arrow (no record); false when there is none.
    bool dellAllArrows() override;
    // The presenter's own arrow placed at (x, y) in the arrow colour (each placement a new item).
    void moveMyArrow(int32_t x, int32_t y);
    bool hasMyArrow();
    void resize(int32_t width, int32_t height);
    void findNearest(Nearest& record);
    // A user whose draw state changed (0: none left) and that state.
    uint32_t takeChangedUser(State& state);
    void markAllUsersChanged();

    size_t itemCount() const noexcept { return m_global.size(); }

    void liftArrows(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override;

protected:
    void queueCurrentItem() override;
    void myArrowMoved() override;

private:
    struct UserHistory {
        uint32_t userId = 0;
        std::vector<RefObj::Ptr<Item>> items;
        State state;
        bool changed = false;
        std::unique_ptr<Arrow> arrow;
        RefObj::Ptr<ArrowItem> arrowItem; // the last placement of the arrow
        size_t points = 0;
    };

    UserHistory& history(uint32_t userId);
    void apply(UserHistory& user, const RecordHeader& h, const uint8_t* data, size_t size);
    void undo(UserHistory& user, const uint8_t* data, size_t size);
    void arrow(UserHistory& user, const RecordHeader& h, const uint8_t* data, size_t size);
    // The user's arrow placed by item: it goes on top and its item replaces the earlier placement.
    void placeArrow(UserHistory& user, RefObj::Ptr<ArrowItem> item);
    // The user's arrow item becomes item (the earlier placement leaves the user's items).
    void renewArrowItem(UserHistory& user, RefObj::Ptr<ArrowItem> item);
    void removeArrow(UserHistory& user);
    // Undoing the removal undone: the arrow of the user's last placement comes back (logged when
    // the user still has one or never placed one).
    void restoreArrowFromHistory(UserHistory& user);
    // Draws arrow at (x, y) at the newest end of the list, above every other arrow.
    void drawOnTop(Arrow& arrow, int32_t x, int32_t y, uint32_t colour);
    // An undone clear gives its arrows back to their users whose arrow slot is free.
    void giveArrowsBack(Clear& clear);
    void hideEarlier(UserHistory& user);
    void showEarlier(UserHistory& user);
    void fullRedraw();
    void eraseArrows();
    void drawArrows();
    void changed(UserHistory& user, const RecordHeader& h);
    // A new item being completed is done with: it is no longer the current item.
    void completeNewItem();

    GlobalHistory m_global;
    std::map<uint32_t, UserHistory> m_users;
    UserHistory m_own; // the presenter's own items and arrow
    std::list<Arrow*> m_arrows; // oldest first
    std::list<uint32_t> m_changed;
};

} // namespace WhiteBoard
