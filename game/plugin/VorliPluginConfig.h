// The cross-promotion plugin's fixed settings. The feed server's host is a deployment setting: the
// command line's --feed-server, else the "plugin" entry of the content's project.json; with none set
// the plugin asks nothing of the network.
#pragma once

#include <string>

namespace game::VorliPlugin {

class VorliPluginConfig {
 public:
  static inline const std::string FLURRY_ANDROID = "";
  static inline const std::string FLURRY_IOS = "";
  static inline const std::string SERVER_URL = "";
  static inline const std::string rewardSuffix = "_reward";
  static inline const std::string APP_STORE_URL = "";
  static inline const std::string REFERRER_NAME = "";
  static inline const std::string LOCALIZATION_FILE = "testFile";
  static constexpr bool isEditMode = true;
  // The one scheme the plugin fetches anything with.
  static constexpr const char* SECURE_SCHEME = "https://";

  static inline const std::string XML_PATH = "/xmlForThumbs/NuboCarGames_Android.xml";
  static inline const std::string VERSION_PATH = "/versionInfo/NuboCarGames_Android.txt";
  static inline const std::string VIDEO_XML_PATH = "/VideoMoreapps/xmlForVideos/NuboCarGamesVideo_Android.xml";
  static inline const std::string PRIVACY_POLICY_PATH = "/privacypolicy.php";
  static inline const std::string TERMS_OF_SERVICE_PATH = "/terms_of_service.php";

  // The feeds' addresses on the feed server; empty while no server is set.
  static std::string XML_URL();
  static std::string VERSION_URL();
  static std::string VIDEO_XML_URL();
  static std::string PRIVACY_POLICY_URL();
  static std::string TERMS_OF_SERVICE_URL();
  // Set with the deployment; empty when not.
  static std::string FEEDBACK_URL();
  static std::string FEEDBACK_MAIL();

  // "https://host[:port]" without a trailing "/"; empty when none is set.
  static const std::string& FeedServer();
  // The text RedirectURL removes from store links: the feed host's first label and a dot ("promo.").
  static const std::string& HostPrefix();

  // Sets the server ahead of the project's setting. Only the secure web scheme is taken: anything
  // else is refused with a log line and leaves no server set.
  static void SetFeedServer(const std::string& url);
  static void SetHostPrefix(const std::string& prefix);
  // Forgets what was set and read, so the next read looks at the project's settings again.
  static void ResetForNewRun();

 private:
  static void LoadProjectSettings();
  static std::string OnServer(const std::string& path);
};

}  // namespace game::VorliPlugin
