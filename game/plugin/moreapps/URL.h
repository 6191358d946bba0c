// One entry of the more-apps video feed (a "LOAD/Link" node).
#pragma once

#include <string>

namespace game::VorliPlugin {

struct URL {
  std::string AppName;
  std::string VideoLink;
  std::string AppLink;  // the store link with the video panel's referral text
};

}  // namespace game::VorliPlugin
