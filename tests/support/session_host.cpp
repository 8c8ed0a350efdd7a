#include "support/session_host.h"

namespace qd::test {

void SessionHost::SetFault(Device device, int error, long fail_from) {
  FaultOf(device) = {error, fail_from - 1};
}

int SessionHost::InjectedFault(Device device) {
  // Both switches hear of every operation, so that each counts its own K from when it was set.
  const int scripted = host_.InjectedFault(device);
  const int switched = Switched(FaultOf(device));
  return scripted != 0 ? scripted : switched;
}

int SessionHost::Switched(Fault& fault) {
  if (fault.error == 0) return 0;
  if (fault.pass_before_failing > 0) {
    --fault.pass_before_failing;
    return 0;
  }
  return fault.error;
}

}  // namespace qd::test
