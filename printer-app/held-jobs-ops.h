// The vendor IPP operations behind the "release" and "policy" sub-commands, answered only on the
// server's local socket, where the kernel tells who the caller is (its peer credentials):
//   - list the caller's jobs that wait for a PIN;
//   - give a waiting job its PIN (job-password in the operation group), by its owner or an
//     administrator;
//   - show a printer's secure-print policy, or set it (the server's own user or root).
#pragma once

#include <pappl/pappl.h>

namespace vqapp {

inline constexpr ipp_op_t kOpListWaitingJobs = static_cast<ipp_op_t>(0x4F41);
inline constexpr ipp_op_t kOpGiveJobPin = static_cast<ipp_op_t>(0x4F42);
inline constexpr ipp_op_t kOpSecurePrintPolicy = static_cast<ipp_op_t>(0x4F43);

// PAPPL's callback for the operations it does not know; context is the AppContext.
bool HandleHeldJobOperation(pappl_client_t* client, void* context);

}  // namespace vqapp
