#pragma once
// Tallik::Utils::PageTitleLabel: the title of a page's title bar: plain text in the app's bold
// 20 px title style, each line in a box 1.6 times the font's size high, the lines centred.
#include <QLabel>
#include <QStringList>

namespace Tallik::Utils {

class PageTitleLabel : public QLabel {
public:
    static constexpr int kPixelSize = 20;
    static constexpr double kLineHeight = 1.6;

    explicit PageTitleLabel(const QString& text, QWidget* parent = nullptr);

    // The height of one line of the title.
    int lineBox() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QStringList lines() const { return text().split(u'\n'); }
};

} // namespace Tallik::Utils
