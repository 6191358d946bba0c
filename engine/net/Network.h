// Whether the device can reach the network, from the operating system's view of its connections.
// The `--offline` switch forces "not reachable" through Platform::SetOffline.
#pragma once

namespace engine {

enum class NetworkReachability { NotReachable, Reachable };

class Network {
 public:
  static NetworkReachability Reachability();
  static bool IsReachable() { return Reachability() == NetworkReachability::Reachable; }
};

}  // namespace engine
