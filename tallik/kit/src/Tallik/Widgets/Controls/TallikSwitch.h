#pragma once
// Tallik::Widgets::TallikSwitch: the kit's on/off switch (44 x 28; accent track when on, grey
// when off) and its labelled settings row. It keeps no state: a click calls the change callback
// with the opposite of the value it was built with; setValue() slides the knob to the owner's new
// value, and so does a switch the owner makes anew in the tapped one's place (KnobControl).
// `enabled` changes only the look: an inert switch is one without a callback.
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Controls/KnobControl.h"
#include "Tallik/Widgets/Text/TextLook.h"

#include <QString>

#include <functional>
#include <optional>

namespace Tallik::Widgets {

class TallikSwitch : public KnobControl {
public:
    static constexpr int kWidth = 44;
    static constexpr int kHeight = 28;
    static constexpr int kKnob = 24;
    static constexpr int kKnobMargin = 2;
    static constexpr QRgb kDisabledTrack = KitColors::withAlpha(KitColors::divider, 0x80);

    // The labelled row's options beside the label, the callback and the value.
    struct Info {
        bool enabled = true;
        QString hint;
        bool hintFirst = false;            // the hint above the row, else under it
        std::optional<TextLook> hintStyle; // else 16 px regular grey
    };

    static TallikSwitch* build(bool value, std::function<void(bool)> onChange, bool enabled = true,
                               QWidget* parent = nullptr);
    // The label and the switch in a row, the grey hint under it when not empty.
    static QWidget* buildWithInfo(const QString& label, std::function<void(bool)> onChange, bool value,
                                  bool enabled = true, const QString& hint = {}, QWidget* parent = nullptr);
    static QWidget* buildWithInfo(const QString& label, std::function<void(bool)> onChange, bool value,
                                  const Info& info, QWidget* parent = nullptr);

    bool enabledLook() const { return m_enabled; }
    // The track's colour and the knob's rectangle as painted now.
    QColor trackColor() const;
    QRectF knobRect() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TallikSwitch(bool value, std::function<void(bool)> onChange, bool enabled, QWidget* parent);

    bool m_enabled;
};

} // namespace Tallik::Widgets
