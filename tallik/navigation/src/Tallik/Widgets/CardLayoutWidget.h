#pragma once
// Tallik::Widgets::CardLayoutWidget: the layout of profile pages: a centred column 450 wide with
// the avatar (200 x 200), a 30-pixel gap, an optional header and the page's info, scrolling
// together. It holds a use of its page while it lives and reports every new scroll offset. With a
// minimum content height the info box fills the free height of a column at least that tall. The
// static builders make the cards' titles, bio texts and avatars with a "Change photo" button;
// avatarWithSelector picks one image file behind the progress dialog.
// Placement at every resize of a card W x H: left (W - 450) / 2 (halves towards minus infinity),
// right padding 20 (W - 450, at least 0, below 470), kBottomGap (10) above the bottom; with a
// minimum content height m the column is max(H - 10, m + 200) tall.
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Utils {
class ViewPage;
class PageHold;
}

class QScrollArea;
class QVBoxLayout;

namespace Tallik::Widgets {

class CardLayoutWidget : public QWidget {
public:
    static constexpr int kColumnWidth = 450;
    static constexpr int kAvatarSize = 200;
    static constexpr int kAvatarGap = 30;
    static constexpr int kBottomGap = 10;
    static constexpr int kBioLines = 20;
    static constexpr double kTitleLineHeight = 1.6;
    static constexpr double kBioLineHeight = 1.256875;

    struct Config {
        // Content painted beyond its parent still takes the pointer: the column grows to hold it.
        bool deferPointer = false;
        std::function<QWidget*(double width, double height)> avatarBuilder;
        std::function<QWidget*(double animation)> infoBuilder; // the content; given position 1
        std::shared_ptr<Utils::ViewPage> page;
        double initialScrollOffset = 0;
        std::function<void(double offset)> onScroll;
        std::function<QWidget*(double position)> headerBuilder; // optional; given position 1
        double minContentHeight = 0;                            // 0: none
    };

    CardLayoutWidget(Config config, QWidget* parent = nullptr);
    ~CardLayoutWidget() override;

    static QWidget* avatarWithSelector(TKD::UiContext& ctx, QWidget* avatar,
                                       std::function<void(const QString& file)> onPicked);
    // avatar with the kit's photo-selector button 16 px inside its left, right and bottom edges.
    static QWidget* avatarWithChangeButton(TKD::UiContext& ctx, QWidget* avatar, std::function<void()> action);

    // Layout of a card of that size: the right padding, the scroll view's rectangle and, with a
    // minimum content height, the column's height.
    static int rightPadding(int width);
    static QRect scrollRect(QSize card);
    static std::optional<int> columnHeight(int cardHeight, double minContentHeight);

    // Titles and bio texts of the cards.
    static QWidget* titleText(const QString& text, double reservedWidth);
    static QWidget* buildTextTitle(TKD::UiContext& ctx, const QString& text, bool verified, double position,
                                   double reservedWidth = 50);
    static QWidget* buildTitle(QWidget* control, double position);
    // The flexible weights before and after the control (the first 0 when left out).
    static std::pair<int, int> titleWeights(double position);
    static QWidget* buildBIO(const QString& text, bool startAligned);
    static QWidget* buildContactHeader2(QWidget* title, const QString& bio, double position);
    static QWidget* buildContactHeader3(TKD::UiContext& ctx, const QString& title, const QString& bio, double position);
    // text cut to at most maxLines lines at width in font, the last one ending in an ellipsis.
    static QString elideLines(const QString& text, const QFont& font, int width, int maxLines);

    QScrollArea* scrollArea() const { return m_scroll; }
    QWidget* column() const { return m_column; }
    // The avatar, resp. the header, made anew from its builder in its place; the rest of the card
    // (the info, the scroll offset) stays as it is.
    void rebuildAvatar();
    void rebuildHeader();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    void fitOverhang();

    Config m_config;
    std::unique_ptr<Utils::PageHold> m_hold;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_column = nullptr;
    QVBoxLayout* m_columnLayout = nullptr;
    QWidget* m_avatar = nullptr;
    QWidget* m_header = nullptr;
    // The initial offset still to reach (0: none; negative while the card itself sets it).
    int m_pendingOffset = 0;
};

} // namespace Tallik::Widgets
