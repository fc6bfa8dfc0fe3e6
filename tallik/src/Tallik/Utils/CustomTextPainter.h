#pragma once
// Tallik::Utils::CustomTextPainter: paints a text layout that its owner laid out already at the
// width it is shown in, at the painter's origin.
#include <QTextLayout>

#include <memory>

class QPainter;

namespace Tallik::Utils {

class CustomTextPainter {
public:
    explicit CustomTextPainter(std::shared_ptr<const QTextLayout> layout, int maxLines = 0)
        : m_layout(std::move(layout)), m_maxLines(maxLines)
    {}

    void paint(QPainter& painter) const;
    // True when previous is none or its layout differs in text, line limit, direction, laid-out
    // width or height.
    bool shouldRepaint(const CustomTextPainter* previous) const;

    const std::shared_ptr<const QTextLayout>& textPainter() const { return m_layout; }

private:
    std::shared_ptr<const QTextLayout> m_layout;
    int m_maxLines;
};

} // namespace Tallik::Utils
