/*
 * Maps the platform's yes-or-no answer to NetworkReachability, and reports NotReachable while no
 * runtime exists to ask.
 */
#include "engine/net/Network.h"

#include "engine/core/Runtime.h"

namespace engine {

NetworkReachability Network::Reachability() {
  if (!Runtime::Exists()) return NetworkReachability::NotReachable;
  return Runtime::Get().GetPlatform().NetworkReachable() ? NetworkReachability::Reachable
                                                         : NetworkReachability::NotReachable;
}

}  // namespace engine
