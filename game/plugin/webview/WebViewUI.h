// The in-game web panel: a full-screen "WebPanel" with a black "ButtonStrip" across its top and a
// "CloseButton" in the strip's corner. On the desktop it is where the web view plugin shows the page
// it loaded: the page's title, its picture, and each of its links as a big button that the plugin is
// told about (and asks the game about) like any other address.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"

namespace game::VorliPlugin {

class WebViewUI : public engine::Behaviour {
  DD_TYPE(WebViewUI)
 public:
  static inline const std::string CANVAS_NAME = "Canvas";
  static inline const std::string HOST_INTERFACE = "com.vorli.quazel.WebViewHost";
  static constexpr float STRIP_HEIGHT = 50;

  void OnWake() override;
  void OnFrame() override;
  void CreateButtonStrip();
  void CreateCloseButton();
  void OpenWebView();
  void CloseWebView();

  struct Link {
    std::string text;
    std::string url;
  };
  // The links of a page as the plugin hands them over: "text TAB address" lines.
  static std::vector<Link> ReadLinks(const std::string& lines);
  // Shows a page in the panel and opens it; links come as "text TAB address" lines.
  void ShowPage(const std::string& url, const std::string& title, const std::string& picture, const std::string& links);
  // Closes the panel without raising webViewClosed: the plugin closed it itself.
  void HidePage();
  // The plugin could not load a page: logged with its cause, and the thumbnail told.
  void PageFailed(const std::string& url, const std::string& cause);
  const std::string& ShownUrl() const { return _shownUrl; }
  const std::vector<Link>& ShownLinks() const { return _links; }

  int stripHeight = 0;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::SceneObject> webPanel;
  engine::Ref<engine::SceneObject> buttonStrip;
  engine::Ref<engine::SceneObject> closeButton;
  engine::Ref<engine::SceneObject> closeButtonText;
  bool webViewClose = false;
  engine::Event<bool> webViewClosed;

 private:
  engine::Routine LoadPicture(std::string url);
  void BuildPage();
  engine::Ref<engine::SceneObject> _page;
  std::string _shownUrl;
  std::vector<Link> _links;
};

}  // namespace game::VorliPlugin
