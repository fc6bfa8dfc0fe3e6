#include "ChatPages/ChatPagesFixture.h"
#include "TKD/Zaz/ZazContact.h"
#include "Tallik/ProfileCards/UGCAddContentButton.h"
#include "Tallik/ProfileCards/UGCPageViewContext.h"
#include "Tallik/ProfileCards/UserGeneratedContentController.h"
#include "Tallik/ProfileCards/UserGeneratedContentLayout.h"
#include "Tallik/ProfileCards/UserGeneratedContentMemoEditScreen.h"
#include "Tallik/ProfileCards/UserGeneratedContentStore.h"
#include "Tallik/Widgets/ContextMenu.h"
#include "Tallik/Widgets/OverlayLayer.h"

using namespace Tallik::ProfileCards;
using A = UserGeneratedContentAlignment;

namespace {

class CardEditing : public ChatPages::ChatPagesFixture {
protected:
    void SetUp() override
    {
        ChatPagesFixture::SetUp();
        static const std::string api = "https://api.test/v4/";
        TKD_FAKE_ON(tkd_apiURL, [] { return tkd_EString{api.data(), static_cast<int32_t>(api.size()), 0}; });
        TKD::Zaz::ZazContact::SyntheticFields fields;
        fields.userId = 7;
        owner = TKD::Zaz::ZazContact::synthetic(ctx(), fields);
        controller =
            std::make_shared<UserGeneratedContentController>(ctx(), UserGeneratedContentAccessMode::readWrite, owner);
        context = std::make_shared<UGCPageViewContext>(ctx(), &stack());
    }
    void pull(const std::string& contents)
    {
        controller->pullContents(1);
        http().sent.back()->answer(200,
                                   R"({"external_configuration":{"configuration":{"contents":[)" + contents + "]}}}");
    }
    UserGeneratedContentMemoEditScreen* screen()
    {
        return dynamic_cast<UserGeneratedContentMemoEditScreen*>(stack().currentPage().get());
    }
    std::shared_ptr<TKD::Zaz::ZazContact> owner;
    std::shared_ptr<UserGeneratedContentController> controller;
    std::shared_ptr<UGCPageViewContext> context;
};

} // namespace

TEST_F(CardEditing, ANewMemoIsSavedIntoTheListAndAnEditCanDeleteIt)
{
    pull("");
    UGCAddContentButton add(controller, context);
    EXPECT_EQ(UGCAddContentButton::kinds(owner),
              (std::vector<QString>{"Link", "Contacts", "Memo", "Picture", "Document", "Pay me"}));
    UGCAddContentButton::create(context, "Memo", A::fullWidth,
                                [this](UserGeneratedContent::Ptr c) { controller->addUserGeneratedContent(c); });
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->title(), "Memo");
    EXPECT_FALSE(screen()->canSave());
    grabArea("ugc-memo-edit");
    screen()->setTexts("About", "Plumber in town");
    screen()->save();
    EXPECT_EQ(stack().pages().size(), 1u) << "the screen closes";
    ASSERT_EQ(controller->internalContents().size(), 1u);
    const auto memo = controller->internalContents()[0];
    EXPECT_EQ(memo->memoValue().memo, "Plumber in town");
    EXPECT_EQ(memo->alignment(), A::fullWidth);
    EXPECT_TRUE(controller->updated());

    bool decided = false;
    ASSERT_TRUE(UGCAddContentButton::edit(context, memo, [&](std::optional<UserGeneratedContent::Ptr> d) {
        decided = true;
        EXPECT_FALSE(d) << "deleted";
    }));
    screen()->remove();
    EXPECT_TRUE(decided);

    // Back without a decision reports nothing.
    decided = false;
    UGCAddContentButton::edit(context, memo, [&](auto) { decided = true; });
    stack().popPage();
    EXPECT_FALSE(decided);
}

TEST_F(CardEditing, TappingTheNewCardPlaceholderFillsItsSpot)
{
    pull(R"({"type":"memo","alignment":"half_width","memo":"first"})");
    ASSERT_EQ(controller->contents().size(), 2u);
    auto* layout = new UserGeneratedContentLayout(ctx(), controller, context, root());
    layout->setGeometry(0, 0, 450, 300);
    layout->show();
    layout->tapCard(1);
    ASSERT_FALSE(layer().items().empty());
    auto* menu = dynamic_cast<Tallik::Widgets::ContextMenu*>(layer().items().back()->widget());
    ASSERT_NE(menu, nullptr);
    clickOn(menu->textCell(2)); // Link, Contacts, Memo, ...
    turn();
    ASSERT_NE(screen(), nullptr);
    screen()->setTexts("", "second");
    screen()->save();
    ASSERT_EQ(controller->internalContents().size(), 2u);
    EXPECT_EQ(controller->internalContents()[1]->memoValue().memo, "second");
    EXPECT_EQ(controller->internalContents()[1]->alignment(), A::halfWidth);
    delete layout;
}
