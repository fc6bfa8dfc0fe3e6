#pragma once
// Tallik::Login::WelcomePage: one page of the welcome carousel: its picture (the first page's
// fills the width and reaches above the page, the others stand square in the middle) and, at
// the bottom, a 350 px column of the title (36 bold, shrunk to one line) and the text (16
// semibold grey).
#include <QString>
#include <QWidget>

class QLabel;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {
class RunsText;
}

namespace Tallik::Login {

class WelcomePage : public QWidget {
public:
    static constexpr int kColumnWidth = 350;

    WelcomePage(TKD::UiContext& ctx, int index, const QString& title, const QString& text, const QString& picture,
                QWidget* parent = nullptr);

    // Where the picture is drawn, for a page of this size.
    QRectF pictureRect() const;
    Widgets::RunsText* title() const { return m_title; }
    QLabel* text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    TKD::UiContext& m_ctx;
    int m_index;
    QString m_picture;
    QWidget* m_words;
    Widgets::RunsText* m_title;
    QLabel* m_text;
};

} // namespace Tallik::Login
