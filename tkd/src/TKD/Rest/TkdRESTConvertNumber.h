#pragma once
// TKD::Rest::TkdRESTConvertNumber: verifies the code of a number that becomes an account number.
#include "TKD/Rest/TkdRESTRequest.h"

namespace TKD::Rest {

class TkdRESTConvertNumber : public TkdRESTRequest {
public:
    static std::shared_ptr<TkdRESTConvertNumber> create(UiContext& ctx) { return make<TkdRESTConvertNumber>(ctx); }

    // sessionId: the call challenge's session, empty for a typed code.
    void start(const QString& code, const QString& phoneNumber, Failed onFailed, Completed onCompleted,
               const QString& sessionId);

    const QString& code() const { return m_code; }

protected:
    void onCompleted() override;

private:
    friend class TkdRESTRequest;
    explicit TkdRESTConvertNumber(UiContext& ctx);

    QString m_code;
};

} // namespace TKD::Rest
