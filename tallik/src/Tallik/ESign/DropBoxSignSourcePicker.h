#pragma once
// Tallik::ESign::DropBoxSignSourcePicker: the dialog "Choose file to sign": the document of a new
// signature request comes from Files or Dropbox, and with the user's own account also from its
// Templates. Thread: UI thread.
#include "TKL/DropboxSign/DropBoxSignPayment.h"

#include <QWidget>

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::ESign {

enum class DBSSource { files, dropbox, template_ };

class DropBoxSignSourcePicker : public QWidget {
public:
    using Callback = std::function<void(DBSSource)>;

    // Does nothing while one is shown.
    static void select(TKD::UiContext& ctx, Callback callback, TKL::DropboxSign::DropBoxSignPayment payment);
    static DropBoxSignSourcePicker* current(TKD::UiContext& ctx);
    static void close(TKD::UiContext& ctx);

    DropBoxSignSourcePicker(TKD::UiContext& ctx, Callback callback, TKL::DropboxSign::DropBoxSignPayment payment);
    void returnSelected(DBSSource source);
    void stop() {}

private:
    TKD::UiContext& m_ctx;
    Callback m_callback;
};

} // namespace Tallik::ESign
