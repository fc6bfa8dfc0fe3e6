#pragma once
// Tallik::Widgets::CardLayoutWidget: the layout of profile pages: a centred column 450 wide with
// the avatar (200 x 200), a 30-pixel gap and the page's info, scrolling together. It holds a use
// of its page while it lives and reports every new scroll offset. avatarWithSelector adds a
// "Change photo" button that picks one image file behind the progress dialog.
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

namespace Tallik::Widgets {

class CardLayoutWidget : public QWidget {
public:
    static constexpr int kColumnWidth = 450;
    static constexpr int kAvatarSize = 200;
    static constexpr int kAvatarGap = 30;

    struct Config {
        bool deferPointer = false;
        std::function<QWidget*(double width, double height)> avatarBuilder;
        std::function<QWidget*(double animation)> infoBuilder;
        std::shared_ptr<Utils::ViewPage> page;
        double initialScrollOffset = 0;
        std::function<void(double offset)> onScroll;
    };

    CardLayoutWidget(Config config, QWidget* parent = nullptr);
    ~CardLayoutWidget() override;

    static QWidget* avatarWithSelector(TKD::UiContext& ctx, QWidget* avatar,
                                       std::function<void(const QString& file)> onPicked);

    QScrollArea* scrollArea() const { return m_scroll; }

private:
    Config m_config;
    std::unique_ptr<Utils::PageHold> m_hold;
    QScrollArea* m_scroll = nullptr;
};

} // namespace Tallik::Widgets
