/*
 * Resolves the plugin's feed server, host prefix and feedback contacts and keeps them in one
 * shared record. The getters that depend on it first call LoadProjectSettings, which returns at
 * once while the record is marked loaded. The two setters store an override and clear that mark,
 * so the next getter resolves the values again.
 */
#include "game/plugin/VorliPluginConfig.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/scene/ContentRoot.h"

namespace game::VorliPlugin {
namespace {

constexpr const char* PROJECT_FILE = "project.json";
constexpr const char* SECURE_SCHEME = VorliPluginConfig::SECURE_SCHEME;

struct Settings {
  bool loaded = false;
  // Optional, so that an override set to an empty text still counts: it replaces the project's
  // server and leaves none set.
  std::optional<std::string> serverOverride;
  std::optional<std::string> prefixOverride;
  std::string server;
  std::string prefix;
  std::string feedbackUrl;
  std::string feedbackMail;
};

Settings& State() {
  static Settings s;
  return s;
}

// "https://host:port/" → "https://host:port"; none for another scheme or no host.
std::optional<std::string> SecureServer(const std::string& url) {
  if (!url.starts_with(SECURE_SCHEME)) return std::nullopt;
  std::string s = url;
  while (s.ends_with('/')) s.pop_back();
  if (s.size() <= std::string(SECURE_SCHEME).size()) return std::nullopt;
  return s;
}

// A missing key and a value that is not a string both read as empty, the same as not set.
std::string Text(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

void VorliPluginConfig::LoadProjectSettings() {
  Settings& s = State();
  if (s.loaded) return;
  // Marked before reading, so a missing or broken file is not tried again by each getter and a
  // refused server is logged once per load.
  s.loaded = true;
  std::string server;
  if (engine::ContentRoot::Exists(PROJECT_FILE)) {
    std::string text, error;
    if (engine::ContentRoot::ReadText(PROJECT_FILE, text, error)) {
      // Parsing without exceptions and with comments allowed; malformed text gives a discarded
      // value, which is not an object and so sets nothing.
      auto json = nlohmann::json::parse(text, nullptr, false, true);
      if (json.is_object()) {
        if (auto it = json.find("plugin"); it != json.end() && it->is_object()) {
          server = Text(*it, "feedServer");
          s.prefix = Text(*it, "hostPrefix");
          s.feedbackUrl = Text(*it, "feedbackUrl");
          s.feedbackMail = Text(*it, "feedbackMail");
        }
      }
    }
  }
  // Overrides come after the file so that they win, and an overriding server still has to pass the
  // scheme check below.
  if (s.serverOverride) server = *s.serverOverride;
  if (s.prefixOverride) s.prefix = *s.prefixOverride;
  s.server.clear();
  if (!server.empty()) {
    if (auto secure = SecureServer(server)) {
      s.server = *secure;
    } else {
      engine::Log::Write("More apps: the feed server ", engine::Log::Outside(server),
                         " is refused, only https addresses are used");
    }
  }
}

const std::string& VorliPluginConfig::FeedServer() {
  LoadProjectSettings();
  return State().server;
}

const std::string& VorliPluginConfig::HostPrefix() {
  LoadProjectSettings();
  return State().prefix;
}

void VorliPluginConfig::SetFeedServer(const std::string& url) {
  State().serverOverride = url;
  State().loaded = false;
}

void VorliPluginConfig::SetHostPrefix(const std::string& prefix) {
  State().prefixOverride = prefix;
  State().loaded = false;
}

void VorliPluginConfig::ResetForNewRun() { State() = Settings{}; }

std::string VorliPluginConfig::OnServer(const std::string& path) {
  const std::string& server = FeedServer();
  return server.empty() ? std::string() : server + path;
}

std::string VorliPluginConfig::XML_URL() { return OnServer(XML_PATH); }
std::string VorliPluginConfig::VERSION_URL() { return OnServer(VERSION_PATH); }
std::string VorliPluginConfig::VIDEO_XML_URL() { return OnServer(VIDEO_XML_PATH); }
std::string VorliPluginConfig::PRIVACY_POLICY_URL() { return OnServer(PRIVACY_POLICY_PATH); }
std::string VorliPluginConfig::TERMS_OF_SERVICE_URL() { return OnServer(TERMS_OF_SERVICE_PATH); }
std::string VorliPluginConfig::FEEDBACK_URL() {
  LoadProjectSettings();
  return State().feedbackUrl;
}
std::string VorliPluginConfig::FEEDBACK_MAIL() {
  LoadProjectSettings();
  return State().feedbackMail;
}

}  // namespace game::VorliPlugin
