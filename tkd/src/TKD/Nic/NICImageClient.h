#pragma once
// TKD::Nic::NICImageClient: what a shared picture model asks of a view attached to it.
namespace TKD::Nic {

class NICImageClient {
public:
    virtual ~NICImageClient() = default;
    // The shown size in logical pixels.
    virtual double clientWidth() const = 0;
    virtual double clientHeight() const = 0;
    // Redraw while still shown.
    virtual void _update() = 0;
    // The load ended without a picture; a view that has a failure look shows it.
    virtual void _failed() {}
};

} // namespace TKD::Nic
