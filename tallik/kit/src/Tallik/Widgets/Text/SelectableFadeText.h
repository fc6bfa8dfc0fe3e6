#pragma once
// Tallik::Widgets::SelectableFadeText: a FadeText whose text the mouse selects (a double click
// selects all), copied with the copy key or through the standard selection menu ("Copy",
// "Select All").
#include "Tallik/Widgets/Text/FadeText.h"

class QMenu;

namespace Tallik::Widgets {

class SelectableFadeText : public FadeText {
public:
    SelectableFadeText(const QString& text, const TextLook& look, QWidget* parent = nullptr);

    QString selectedText() const;
    void selectAll();
    void copy() const;
    // The selection menu the right button opens (the caller owns it).
    QMenu* createSelectionMenu(QWidget* parent);
    // The cursor position (0 .. text length) nearest to x.
    int positionAt(double x) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    double xOf(int position) const;

    int m_anchor = 0;
    int m_cursor = 0;
};

} // namespace Tallik::Widgets
