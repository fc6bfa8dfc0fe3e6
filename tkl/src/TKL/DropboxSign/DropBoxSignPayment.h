#pragma once
// TKL::DropboxSign::DropBoxSignPayment: who pays a signature request: the user's own e-signature
// account or the service.
namespace TKL::DropboxSign {

enum class DropBoxSignPayment { none, account, asYouGo };

} // namespace TKL::DropboxSign
