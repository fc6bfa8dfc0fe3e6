#pragma once
// BorderOnlyWindow: the green frame around the screen area being shared: a frameless, on-top,
// tool window that takes no input, masked to a 3 px ring so only the frame shows. Thread: the
// GUI thread.
#include <QWidget>

class BorderOnlyWindow : public QWidget {
public:
    static constexpr const char* kTitle = "Screen sharing window";
    static constexpr int kWidth = 3;
    static QColor colour() { return QColor(140, 211, 25); }

    explicit BorderOnlyWindow(const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
