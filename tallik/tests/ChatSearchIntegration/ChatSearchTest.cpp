// The search inside a chat in the real program: B searches a long chat with A for "poll", the
// popup lists the matches once the query went out, the far-up match opens the history around it
// with the found message highlighted in the middle of the view, the previous and next buttons
// step to the next match, and the move-to-found button brings it back after a scroll. Each step grabs both screens (e2e_chat_6x_*).
#include "ChatIntegration/ChatSteps.h"

#include "UCP/PKT/HistoryRequest.h"
#include "UCP/PKT/KVCursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace ChatRun;

// The found-message ground of a search result.
constexpr QRgb kFoundColour = 0xFFEDF9F3;
// The chevrons of the previous and next buttons, enabled and disabled.
constexpr QRgb kNavEnabled = 0xFF172B4D;
constexpr QRgb kNavDisabled = 0xFF8993A4;

class ChatSearchRun : public TwoSides {
protected:
    // The texts of the searches the service was asked for (history requests with a text).
    std::vector<std::string> searches() const
    {
        std::vector<std::string> out;
        for (const DevService::Chat::Received& r : run.chat->received()) {
            if (r.type != UCP::PKT::HistoryRequest::kType) continue;
            auto p = DevService::Chat::Wire::readKV(r.bytes, UCP::PKT::HistoryRequest::kFixedSize);
            for (UCP::PKT::KVCursor cur(*p); cur.hasEntry(); cur.next())
                if (cur.id() == 15) {
                    std::string text;
                    cur.copyString(text);
                    out.push_back(text);
                }
        }
        return out;
    }
    // The found messages the popup shows, top to bottom.
    std::vector<Control> popupRows(const AppSide& side) const
    {
        std::vector<Control> out;
        for (const Control& c : side.controls())
            if (c.name.rfind("searchRow.", 0) == 0) out.push_back(c);
        return out;
    }
    // The shown history row with the found-message flag.
    std::optional<Row> foundRow(const AppSide& side, const std::string& text) const
    {
        std::optional<Row> found;
        side.waitUntil(
            [&] {
                for (const Row& r : ChatRun::historyRows(side))
                    if ((r.flags & 64) && r.text.find(text) != std::string::npos) {
                        found = r;
                        return true;
                    }
                return false;
            },
            kShort);
        return found;
    }
    // The found row placed as the result view places it. Opened while its result still loads, the
    // view shows the found message alone, in its popup form (the popup row without its 16 px below),
    // centred between equal spaces; the history then opens with the found message's bottom where
    // that form's bottom was. Opened on a ready result, its bottom stands (H - 160) / 2 above the
    // view's bottom, H the height of the app's content. Later placements of the message (the
    // move-to-found button) keep the wait view's height: its bottom (H - 160 - that height) / 2
    // above the view's bottom, which laterGap gets (the ready form's when it opened ready).
    void expectPlaced(const AppSide& side, const Row& row, const Control& popupRow, double* laterGap = nullptr) const
    {
        const auto view = side.find("SRHistoryFocusNode");
        const auto window = side.find("appWindow");
        ASSERT_TRUE(view && window) << probeOf(side);
        const int gap = (view->y + view->h) - (row.y + row.h);
        const int waitHeight = popupRow.h - 16;
        const int waitGap = view->h - (std::max(0, (view->h - waitHeight) / 2) + waitHeight);
        const double readyGap = (window->h - 160) / 2.0;
        EXPECT_TRUE(std::abs(gap - waitGap) <= 1 || std::abs(gap - readyGap) <= 1)
            << "the found message's bottom " << gap
            << " px above the view's bottom; where the wait view had it: " << waitGap
            << ", on a ready result: " << readyGap << " (view " << view->y << "+" << view->h << ", row " << row.y << "+"
            << row.h << ", window " << window->h << ")";
        const bool afterWait = std::abs(gap - waitGap) <= 1;
        std::cerr << "found message placed " << gap << " px above the view's bottom ("
                  << (afterWait ? "after the wait view" : "on a ready result") << ")\n";
        if (laterGap) *laterGap = afterWait ? (window->h - 160 - waitHeight) / 2.0 : readyGap;
    }
    // The colour of the chevron in the middle of a navigation button on a grab; 0 when neither.
    static QRgb chevron(const std::string& grabPath, const Control& button)
    {
        Row band;
        band.x = button.x, band.y = button.y, band.w = button.w, band.h = button.h;
        if (colourIn(grabPath, band, kNavEnabled)) return kNavEnabled;
        if (colourIn(grabPath, band, kNavDisabled)) return kNavDisabled;
        return 0;
    }
};

TEST_F(ChatSearchRun, BSearchesPollListsTheMatchesAndOpensTheFarUpOneCentredAndHighlighted)
{
    AppSide& a = run.a;
    AppSide& b = run.b;
    // About 200 messages, three of them holding "poll": one far up, one in the middle, one near the end.
    const auto from = [&](uint64_t sender, const std::string& text) {
        return ChatRun::injection(sender, sender == run.demoUser ? run.bobUser : run.demoUser, text);
    };
    run.chat->control().seed(from(run.bobUser, "First note"), 15);
    run.chat->control().inject(from(run.demoUser, "Is the poll for the offsite open yet?"));
    run.chat->control().seed(from(run.bobUser, "Earlier note"), 90);
    run.chat->control().inject(from(run.bobUser, "The Poll closes on Friday"));
    run.chat->control().seed(from(run.demoUser, "Later note"), 60);
    run.chat->control().inject(from(run.demoUser, "poll results are in"));
    run.chat->control().seed(from(run.bobUser, "Latest note"), 45);

    ASSERT_NO_FATAL_FAILURE(openChatTab(a));
    ASSERT_NO_FATAL_FAILURE(openChatTab(b));
    const auto top = shownWithText(b, "chatsListView.row0", "Demo");
    ASSERT_STEP(top, "B's chats list with the chat of A", b);
    b.click(*top);
    ASSERT_STEP(rowWithText(b, " note "), "B's history of the chat", b);
    settle(b);
    run.grabBoth("60_b_chat_open");

    // The options menu's "Search" puts the search field in the header, with the focus.
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("chatHeader.options"));
    const auto item = shownWithText(b, "menuText", "Search");
    ASSERT_TRUE(item) << probeOf(b);
    b.click(*item);
    ASSERT_STEP(shown(b, "chatSearchInput"), "the search field in the chat header", b);
    ASSERT_TRUE(b.find("chatHeader.closeSearch")) << probeOf(b);
    run.chat->recordPackets(size_t(4) << 20);
    b.type("poll");
    ASSERT_TRUE(b.waitUntil(
        [&] {
            for (const Control& c : b.controls())
                if (c.name == "SearchFocusNode" && c.text == "poll") return true;
            return false;
        },
        kShort))
        << probeOf(b);

    // The query goes out once the typing paused: one search, for the whole text; the popup lists
    // the three matches.
    ASSERT_TRUE(b.waitUntil([&] { return popupRows(b).size() >= 3; }, kShort)) << probeOf(b) << b.log();
    settle(b);
    run.grabBoth("61_b_search_listed");
    EXPECT_EQ(searches(), std::vector<std::string>{"poll"}) << "typed in one go: one query, after the pause";
    const std::vector<Control> rows = popupRows(b);
    ASSERT_EQ(rows.size(), 3u) << probeOf(b);
    std::vector<std::string> texts;
    for (const Control& r : rows) texts.push_back(r.text);
    const auto at = [&](const std::string& text) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].text.find(text) != std::string::npos) return int(i);
        return -1;
    };
    const int farUp = at("offsite"), middle = at("Friday"), nearEnd = at("results");
    ASSERT_TRUE(farUp >= 0 && middle >= 0 && nearEnd >= 0) << ::testing::PrintToString(texts);
    EXPECT_TRUE(b.find("chatSearchRequest")) << probeOf(b);
    const auto popup = b.find("chatSearchRequest");

    // The far-up match opens the history around it: highlighted, placed in the middle.
    b.click(rows[size_t(farUp)]);
    const auto found = foundRow(b, "offsite");
    run.grabBoth("62_b_far_up_result");
    ASSERT_STEP(found, "the result view with the found message", b);
    ASSERT_TRUE(b.find("SRHistoryFocusNode")) << probeOf(b);
    EXPECT_FALSE(b.find("ChatHistoryFocusNode")) << "the result view stands in place of the history";
    settle(b);
    const auto placed = foundRow(b, "offsite");
    ASSERT_TRUE(placed);
    EXPECT_EQ("searchRow." + std::to_string(placed->ts), rows[size_t(farUp)].name) << "the clicked match opened";
    ASSERT_NO_FATAL_FAILURE(expectPlaced(b, *placed, rows[size_t(farUp)]));
    // Only the found message lies on the highlight; the messages around it come as history.
    const std::string grab = b.grab("e2e_chat_63_b_found_highlight");
    EXPECT_TRUE(colourIn(grab, *placed, kFoundColour)) << "the found message's ground";
    const std::vector<Row> around = ChatRun::historyRows(b);
    EXPECT_GT(around.size(), 3u) << probeOf(b);
    for (const Row& r : around)
        if (!(r.flags & 64) && r.y > popup->y + popup->h) {
            EXPECT_FALSE(colourIn(grab, r, kFoundColour)) << "row " << r.text << " highlighted";
        }

    // The popup stays while the field keeps the focus; a click into the result view takes the
    // focus and shows the previous and next buttons instead.
    EXPECT_TRUE(b.find("chatSearchRequest")) << "the field kept the focus";
    const auto view = b.find("SRHistoryFocusNode");
    b.xdotool({"mousemove", std::to_string(view->x + 8), std::to_string(view->y + view->h - 8), "click", "1"});
    ASSERT_TRUE(b.waitGone("chatSearchRequest", 1, kShort)) << probeOf(b);
    const auto previous = shown(b, "searchPrevious");
    const auto next = shown(b, "searchNext");
    ASSERT_TRUE(previous && next) << probeOf(b);
    settle(b);
    const std::string navGrab = b.grab("e2e_chat_64_b_nav_buttons");
    a.grab("e2e_chat_64_b_nav_buttons_a");
    // The buttons step through the list in its order: towards the neighbour of the far-up match.
    const int step = farUp + 1 < int(rows.size()) ? 1 : -1;
    const Control& forward = step > 0 ? *next : *previous;
    const Control& backward = step > 0 ? *previous : *next;
    EXPECT_EQ(chevron(navGrab, forward), kNavEnabled);
    EXPECT_EQ(chevron(navGrab, backward),
              farUp - step >= 0 && farUp - step < int(rows.size()) ? kNavEnabled : kNavDisabled);
    const Control& neighbourRow = rows[size_t(farUp + step)];
    const std::string neighbour = neighbourRow.text;
    b.click(forward);
    const std::string word = neighbour.find("Friday") != std::string::npos ? "Friday" : "results";
    const auto stepped = foundRow(b, word);
    run.grabBoth("65_b_next_result");
    ASSERT_TRUE(stepped) << "the next match " << neighbour << "\n" << probeOf(b);
    settle(b);
    const auto steppedPlaced = foundRow(b, word);
    ASSERT_TRUE(steppedPlaced);
    EXPECT_EQ("searchRow." + std::to_string(steppedPlaced->ts), neighbourRow.name);
    double backGap = 0;
    ASSERT_NO_FATAL_FAILURE(expectPlaced(b, *steppedPlaced, neighbourRow, &backGap));
    EXPECT_TRUE(colourIn(b.grab("e2e_chat_66_b_next_highlight"), *steppedPlaced, kFoundColour));
    EXPECT_EQ(searches(), std::vector<std::string>{"poll"}) << "stepping asks for no new search";

    // Scrolled away from the found message, the view offers the move-to-found button (40 px), which
    // brings the message back, centred by the height it opened with, and goes.
    {
        const auto port = b.find("SRHistoryFocusNode");
        b.xdotool({"mousemove", std::to_string(port->x + port->w / 2), std::to_string(port->y + port->h / 2)});
        for (int i = 0; i < 8; ++i) b.xdotool({"click", "4"});
    }
    ASSERT_TRUE(b.waitUntil(
        [&] {
            const auto button = b.find("moveToFoundButton");
            return button && button->w == 40 && button->h == 40;
        },
        kShort))
        << probeOf(b);
    settle(b);
    run.grabBoth("67_b_moved_away");
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("moveToFoundButton"));
    ASSERT_TRUE(b.waitGone("moveToFoundButton", 1, kShort)) << probeOf(b);
    settle(b);
    const auto back = foundRow(b, word);
    ASSERT_TRUE(back) << probeOf(b);
    {
        const auto port = b.find("SRHistoryFocusNode");
        const auto window = b.find("appWindow");
        ASSERT_TRUE(port && window);
        EXPECT_NEAR((port->y + port->h) - (back->y + back->h), backGap, 1.0)
            << "row " << back->y << "+" << back->h << " in the view " << port->y << "+" << port->h;
    }
    run.grabBoth("68_b_back_to_found");

    // Closing the search brings the chat's history back.
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("chatHeader.closeSearch"));
    ASSERT_TRUE(shown(b, "ChatHistoryFocusNode")) << probeOf(b);
    EXPECT_FALSE(b.find("SRHistoryFocusNode"));
    EXPECT_FALSE(b.find("chatSearchInput"));
    settle(b);
    run.grabBoth("69_b_search_closed");
}

} // namespace
