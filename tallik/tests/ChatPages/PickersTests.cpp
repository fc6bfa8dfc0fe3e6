#include "ChatPagesFixture.h"
#include "Tallik/Chat/ContactsPickerModeSelector.h"
#include "Tallik/Chat/SuggestionsItem.h"

#include <QLabel>

using namespace ChatPages;

namespace {

class Pickers : public ChatPagesFixture {};

// The base placement exposed for the test.
class PlacedItem : public Tallik::Chat::SuggestionsItem {
public:
    using SuggestionsItem::SuggestionsItem;
    void placeAt(QRect anchor) { alignRelated(anchor); }
};

} // namespace

TEST_F(Pickers, ModeLabels)
{
    using Tallik::Chat::ContactsPickerModeSelector;
    const std::pair<uint32_t, const char*> cases[] = {{1, "All "}, {2, "Address book "}, {3, "Tallik users "},
                                                       {4, "Favorites "}, {0, "All "}, {7, "All "}};
    for (const auto& [mode, text] : cases) EXPECT_EQ(ContactsPickerModeSelector::label(mode), text) << mode;
}

TEST_F(Pickers, SuggestionsOpenTenPixelsUnderThePickerAsWideAsIt)
{
    PlacedItem item(1, nullptr, Tallik::Widgets::OverlayAnchor(root()), new QLabel("x"));
    item.windowSize = QSize(900, 700);
    item.placeAt(QRect(30, 100, 400, 40));
    EXPECT_EQ(item.left, 30);
    EXPECT_EQ(item.top, 150);
    EXPECT_EQ(item.width, 400);
    EXPECT_EQ(item.geometry(), QRect(30, 150, 400, 700 - 20 - 150));
}
