// Limits and places that every web request is made with. Feeds and pictures come from outside, so
// every transfer is bounded in time and size.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct WebRequestSettings {
  float connectTimeoutSeconds = 10;
  float totalTimeoutSeconds = 30;
  int64_t maxBodyBytes = 8 * 1024 * 1024;
  int maxRedirects = 10;
  // An image request's picture wider or taller than this is refused once decoded (off the main
  // thread), so no texture of it is made on the main thread. 0 leaves only the codec's own limit.
  int maxImageSide = 0;
  // The only folder "file://" addresses may read from (the app's persistent-data folder). Empty
  // means PersistentData::Path().
  std::string dataFolder;
  // While the platform reports no network, requests to other hosts than this machine fail at once
  // instead of waiting for a name look-up or a connect time-out.
  bool failFastWhenUnreachable = true;
  // A PEM file of one more certificate (or authority) that https answers may be signed with, on top
  // of the system's authorities: a feed server of our own with a certificate made for it. Empty
  // trusts the system's authorities only.
  std::string trustedCertificateFile;
};

}  // namespace engine
