#pragma once
// Tallik::Contacts::ContactsLayoutDelegate: the flow of a compact picker's box: the chips of the
// chosen contacts in rows 4 px apart, then the text input with the rest of the last row; the input
// takes a row of its own once the chips fill more than half a row and its text would not fit
// beside them. The box's height follows in the next pass (relayout is asked for through the
// notifier on the window's scheduler).
#include <QPoint>
#include <QSize>

#include <functional>
#include <vector>

namespace Tallik::Contacts {

class ContactsLayoutDelegate {
public:
    static constexpr int kGap = 4;

    struct Placed {
        std::vector<QPoint> chips;
        QPoint input;
        int inputWidth = 0;
        int freeWidth = 0; // left on the last row of chips
        int height = 0;    // down to the input's bottom
    };

    // Where chips of these sizes and an input of that height go in a box of that width, with the
    // input's text textWidth wide. A chip wider than the box still starts the first row.
    static Placed place(int boxWidth, const std::vector<QSize>& chips, int inputHeight, int textWidth);
    // Lays out chips of these sizes and an input of that height in a box of that width.
    Placed layout(int boxWidth, const std::vector<QSize>& chips, int inputHeight);
    // Records the input text's width; true when that changed whether it fits the free width.
    bool setTextWidth(int width);

    int contentHeight() const { return m_contentHeight; }
    int freeWidth() const { return m_freeWidth; }
    int textWidth() const { return m_textWidth; }
    std::function<void()> relayout;      // fired when the content height or the fit changed
    std::function<void()> heightChanged; // the height last reported changed

private:
    int m_contentHeight = 30;
    int m_reported = 30;
    int m_textWidth = 40;
    int m_freeWidth = 450;
};

} // namespace Tallik::Contacts
