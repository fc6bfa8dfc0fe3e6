#pragma once
// Tallik::Conf::Sis::SISPanel: one choice of the share selection's first page: a 144 x 81 picture
// and its label in a box at most 131 high, with a 2-unit accent border when selected and a thin
// grey one otherwise (both take the same room). A click runs its action.
#include <QString>
#include <QWidget>

#include <functional>

namespace Tallik::Conf::Sis {

class SISPanel : public QWidget {
public:
    SISPanel(QWidget* picture, const QString& label, bool selected, std::function<void()> onClick,
             QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    // The mark changes in place: a press on the panel goes on.
    void setSelected(bool selected);
    const QString& label() const { return m_label; }
    void click()
    {
        if (m_onClick) m_onClick();
    }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(class QMouseEvent* event) override;

private:
    QString m_label;
    bool m_selected;
    std::function<void()> m_onClick;
};

} // namespace Tallik::Conf::Sis
