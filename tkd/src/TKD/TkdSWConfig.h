#pragma once
// TKD::TkdSWConfig: the program's start-with-the-system setting; applied by the native side at
// once, no handle and no flush. Thread: its UI thread.
namespace TKD {

class UiContext;

class TkdSWConfig {
public:
    explicit TkdSWConfig(UiContext& ctx) : m_ctx(ctx) {}

    bool startupEnabled() const;
    void setStartupEnabled(bool on);

private:
    UiContext& m_ctx;
};

} // namespace TKD
