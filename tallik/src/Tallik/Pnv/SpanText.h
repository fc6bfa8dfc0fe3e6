#pragma once
// Tallik::Pnv::SpanText: one paragraph of plain-text runs, each in its own look, wrapped to the
// width and aligned as asked; a run with a tap is a link (click cursor over it, tap on release).
#include "Tallik/Widgets/Text/TextLook.h"

#include <QString>
#include <QTextLayout>
#include <QWidget>

#include <functional>
#include <vector>

namespace Tallik::Pnv {

class SpanText : public QWidget {
public:
    struct Run {
        QString text;
        Widgets::TextLook look;
        std::function<void()> onTap;
    };

    explicit SpanText(std::vector<Run> runs, Qt::Alignment align = Qt::AlignHCenter, QWidget* parent = nullptr);

    const std::vector<Run>& runs() const { return m_runs; }
    // The runs' texts joined.
    QString text() const;
    // The centre of run i in widget coordinates, for tests and probes.
    QPoint runCenter(size_t i) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    // Lays the text out in width; returns the height.
    qreal layout(QTextLayout& layout, qreal width) const;
    void relayout();
    // The run under a point, or -1.
    int runAt(QPointF p) const;

    std::vector<Run> m_runs;
    Qt::Alignment m_align;
    QTextLayout m_layout;
    int m_pressed = -1;
};

} // namespace Tallik::Pnv
