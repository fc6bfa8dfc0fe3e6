#pragma once
// Tallik::Widgets::TallikSwitch: the kit's on/off switch (44 x 28; accent track when on, grey
// when off) and its labelled settings row. It keeps no state: a click calls the change callback
// with the opposite of the value it was built with.
#include <QString>
#include <QWidget>

#include <functional>

namespace Tallik::Widgets {

class TallikSwitch : public QWidget {
public:
    static constexpr int kWidth = 44;
    static constexpr int kHeight = 28;

    static TallikSwitch* build(bool value, std::function<void(bool)> onChange, bool enabled = true,
                               QWidget* parent = nullptr);
    // The label and the switch in a row, the grey hint under it when not empty.
    static QWidget* buildWithInfo(const QString& label, std::function<void(bool)> onChange, bool value,
                                  bool enabled = true, const QString& hint = {}, QWidget* parent = nullptr);

    bool value() const { return m_value; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TallikSwitch(bool value, std::function<void(bool)> onChange, bool enabled, QWidget* parent);

    bool m_value;
    bool m_enabled;
    std::function<void(bool)> m_onChange;
};

} // namespace Tallik::Widgets
