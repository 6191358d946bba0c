/*
 * Builds the in-game web panel, hidden, when the component wakes, then gives the web view plugin a
 * host object through which it shows, hides or fails pages. Those calls may come on other threads
 * and are posted to the frame loop, where ShowPage replaces the old page with a new one and a
 * routine fills in the picture later. Taps on links go back to the plugin instead of being opened
 * here. The close button and back key only raise a flag, which OnFrame turns into hiding the panel
 * and telling the listeners.
 */
#include "game/plugin/webview/WebViewUI.h"

#include <algorithm>
#include <sstream>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Runtime.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/plugin/PluginDownload.h"
#include "game/plugin/PluginManager.h"
#include "game/plugin/webview/NativePluginManager.h"

namespace game::VorliPlugin {
namespace {

using engine::RectTransform;
using engine::Vec2;

const engine::Color CYAN{0, 1, 1, 1};
const engine::Color BLACK{0, 0, 0, 1};
const engine::Color LINK_COLOUR{1.0f, 0.55f, 0.2f, 1};
constexpr float LINK_HEIGHT = 90;
constexpr float LINK_WIDTH = 520;
constexpr float PICTURE_SIDE = 200;
constexpr float LINK_GAP = 20;
// 110 down to the picture, 200 of picture and 30 of space put the first link 340 below the page's
// top.
constexpr float LINKS_TOP = 110 + PICTURE_SIDE + 30;  // below the picture
constexpr float PAGE_HEIGHT = 720 - WebViewUI::STRIP_HEIGHT;
// A page of the maker's shows a few; a page with thousands would cost a button each.
constexpr size_t MAX_LINKS = 12;

// Sizes follow the anchors: with anchors from {0, 0} to {1, 1} the size is added to the parent's,
// so {0, 0} fills the parent and a negative height leaves a margin. With both anchors on one point
// it is the plain width and height.
RectTransform& Place(engine::SceneObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position,
                     Vec2 size) {
  RectTransform& rect = RectTransform::Ensure(object);
  rect.SetAnchorMin(anchorMin);
  rect.SetAnchorMax(anchorMax);
  rect.SetPivot(pivot);
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return rect;
}

// Adds a black, centred text that fills its parent and returns it, so a caller can recolour it. It
// takes no raycasts, which leaves taps to the button underneath.
engine::Text& Label(engine::SceneObject& parent, const std::string& name, const std::string& text, int size) {
  engine::SceneObject& object = engine::SceneObject::Create(name, &parent);
  Place(object, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto& label = object.AddComponent<engine::Text>();
  label.text = text;
  label.fontSize = size;
  label.alignment = engine::TextAnchor::MiddleCenter;
  label.color = BLACK;
  label.raycastTarget = false;
  return label;
}

}  // namespace

// Splits each line at its first tab: "Play", a tab and an address give one link with the text
// "Play". Lines without a tab are skipped. A further tab inside the address counts as a control
// character and drops the link, while control characters in the text just become spaces.
std::vector<WebViewUI::Link> WebViewUI::ReadLinks(const std::string& lines) {
  std::vector<Link> links;
  std::istringstream in(lines);
  // The cast matters where char is signed: bytes of UTF-8 letters would be negative there and
  // count as control characters.
  auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; };
  for (std::string line; std::getline(in, line);) {
    size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    Link link{line.substr(0, tab), line.substr(tab + 1)};
    while (!link.url.empty() && control(link.url.back())) link.url.pop_back();  // a "\r\n" line end
    if (std::any_of(link.url.begin(), link.url.end(), control)) continue;       // no address holds one
    std::replace_if(link.text.begin(), link.text.end(), control, ' ');
    links.push_back(std::move(link));
  }
  return links;
}

DD_REGISTER_COMPONENT(WebViewUI)
void WebViewUI::Describe(engine::TypeBuilder<WebViewUI>& t) {
  t.Field("stripHeight", &WebViewUI::stripHeight).Field("closeButtonText", &WebViewUI::closeButtonText);
}

void WebViewUI::OnWake() {
  // On a second copy of the plugin's root, which removes itself, the first root's panel stays.
  if (auto* root = GetComponent<PluginManager>(); root && PluginManager::Instance() != root) return;
  for (engine::Canvas* c : engine::Runtime::FindObjectsOfType<engine::Canvas>(true))
    if (c->Owner().name == CANVAS_NAME) {
      canvas = c;
      break;
    }
  // Without a canvas no panel is built and no host is handed over; the other methods then find
  // webPanel empty and do nothing to it.
  engine::Canvas* target = canvas.Get();
  if (!target) {
    engine::Log::Line("WebViewUI: no object named \"Canvas\" to put the web panel on");
    return;
  }
  engine::SceneObject& panel = engine::SceneObject::Create("WebPanel", &target->Owner());
  panel.AddComponent<engine::UIImage>().color = CYAN;
  RectTransform& rect =
      Place(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, engine::Runtime::Get().GetPlatform().ScreenSize());
  // Zero offsets on stretched anchors replace the screen size given above, so the panel follows
  // the canvas's own size.
  rect.SetOffsetMin({0, 0});
  rect.SetOffsetMax({0, 0});
  webPanel = &panel;
  panel.SetActive(false);
  // The strip has to come first, as the close button is created inside it.
  CreateButtonStrip();
  CreateCloseButton();

  // The plugin shows its pages here. It may call from its own threads: the work goes to the frame loop.
  engine::Ref<WebViewUI> self(this);
  // The handlers capture a Ref, not a bare pointer, and test it on the frame loop, because this
  // component may be gone by the time a posted call runs. The strings are captured by value for
  // the same reason: the call that brought them has ended by then.
  engine::JavaProxy host(HOST_INTERFACE);
  host.On("showPage",
          [self](std::string url, std::string title, std::string picture, std::string links) {
            engine::MainThread::Post([self, url, title, picture, links] {
              if (self) self->ShowPage(url, title, picture, links);
            });
          })
      .On("hidePage",
          [self] {
            engine::MainThread::Post([self] {
              if (self) self->HidePage();
            });
          })
      .On("pageFailed", [self](std::string url, std::string cause) {
        engine::MainThread::Post([self, url, cause] {
          if (self) self->PageFailed(url, cause);
        });
      });
  // Handed over last, when the panel, strip and button are in place for the first page.
  NativePluginManager::SetDesktopHost(host);
}

void WebViewUI::CreateButtonStrip() {
  engine::SceneObject* panel = webPanel.Get();
  if (!panel) return;
  engine::SceneObject& strip = engine::SceneObject::Create("ButtonStrip", panel);
  strip.AddComponent<engine::UIImage>().color = BLACK;
  // Anchored along the panel's top edge at full width; the offsets below then set its height to
  // STRIP_HEIGHT, hanging down from that edge.
  RectTransform& rect = Place(strip, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, STRIP_HEIGHT});
  rect.SetOffsetMin({0, -STRIP_HEIGHT});
  rect.SetOffsetMax({0, 0});
  buttonStrip = &strip;
  panel->SetActive(false);
}

void WebViewUI::CreateCloseButton() {
  engine::SceneObject* strip = buttonStrip.Get();
  if (!strip) return;
  engine::SceneObject& button = engine::SceneObject::Create("CloseButton", strip);
  button.AddComponent<engine::UIImage>().color = engine::Color{1, 0.3f, 0.35f, 1};
  Place(button, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {140, STRIP_HEIGHT});
  button.AddComponent<engine::Button>().onClick.AddListener(this, &WebViewUI::CloseWebView);
  Label(button, "Text", "Close", 30).color = engine::Color::White();
  closeButton = &button;
}

void WebViewUI::OpenWebView() {
  if (engine::SceneObject* panel = webPanel.Get()) panel->SetActive(true);
}

// Only asks for the close; the next OnFrame carries it out, so the button and the back key end in
// the same place.
void WebViewUI::CloseWebView() { webViewClose = true; }

void WebViewUI::OnFrame() {
  // The device's back key leaves the page as the close strip does.
  engine::SceneObject* shown = webPanel.Get();
  if (shown && shown->ActiveSelf() && engine::Input::GetKeyDown(engine::Key::Escape)) CloseWebView();
  if (!webViewClose) return;
  if (engine::SceneObject* panel = webPanel.Get()) panel->SetActive(false);
  // Cleared before the listeners run, so a close requested by one of them is kept for the next
  // frame.
  webViewClose = false;
  if (webViewClosed.HasListeners()) webViewClosed.Invoke(true);
}

// Rebuilds the page from scratch and then opens the panel. When the panel, the plugin manager or
// its thumbnail is absent, or the thumbnail refuses, it returns before touching anything, so the
// earlier page and its links stay as they were.
void WebViewUI::ShowPage(const std::string& url, const std::string& title, const std::string& picture,
                         const std::string& links) {
  engine::SceneObject* panel = webPanel.Get();
  if (!panel) return;
  PluginManager* plugin = PluginManager::Instance();
  if (!plugin || !plugin->MoreAppsThumb || !plugin->MoreAppsThumb->MayShowPage()) return;
  _shownUrl = url;
  _links = ReadLinks(links);
  // Removed at once, so the panel never holds two pages while the new one is being built.
  if (engine::SceneObject* old = _page.Get()) engine::DestroyImmediate(old);
  engine::SceneObject& page = engine::SceneObject::Create("Page", panel);
  // The page is 50 shorter than the panel and its centre sits 25 lower, which leaves exactly the
  // button strip uncovered.
  Place(page, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -STRIP_HEIGHT / 2}, {0, -STRIP_HEIGHT});
  _page = &page;

  // The page is laid out for a panel PAGE_HEIGHT high; a shorter one shrinks it all alike.
  engine::Rect panelRect = RectTransform::Of(&panel->GetTransform())->rect();
  // A panel 720 high gives 670 / 670 = 1, one 385 high gives 335 / 670 = 0.5. Taller panels are
  // not enlarged, and the lower limit keeps every size above zero.
  float k = std::clamp((panelRect.height - STRIP_HEIGHT) / PAGE_HEIGHT, 0.1f, 1.0f);
  auto font = [k](int size) { return std::max(8, static_cast<int>(static_cast<float>(size) * k)); };

  engine::SceneObject& heading = engine::SceneObject::Create("PageTitle", &page);
  Place(heading, {0, 1}, {1, 1}, {0.5f, 1}, {0, -20 * k}, {0, 80 * k});
  Label(heading, "Text", title, font(56));

  engine::SceneObject& pictureObject = engine::SceneObject::Create("PagePicture", &page);
  Place(pictureObject, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -110 * k}, {PICTURE_SIDE * k, PICTURE_SIDE * k});
  // Fully transparent until LoadPicture has a texture, so no blank square shows while it loads or
  // if it fails.
  pictureObject.AddComponent<engine::RawImage>().color = engine::Color{1, 1, 1, 0};
  if (!picture.empty()) StartRoutine(LoadPicture(picture));

  if (_links.size() > MAX_LINKS) {
    engine::Log::Write("WebViewUI: the page has ", _links.size(), " links, the first ", MAX_LINKS, " are shown");
    _links.resize(MAX_LINKS);
  }
  // The links fill columns below the picture, as many as the panel's height holds, side by side.
  float top = LINKS_TOP * k, height = LINK_HEIGHT * k, gap = LINK_GAP * k;
  float below = panelRect.height - STRIP_HEIGHT - top - gap;
  // On a panel 720 high, below is 720 - 50 - 340 - 20 = 310, and (310 + 20) / (90 + 20) gives 3
  // links per column. The gap is added because the last link needs none after it. At least one row
  // is kept, however low the panel.
  int perColumn = std::max(1, static_cast<int>((below + gap) / (height + gap)));
  // Rounds up: 12 links at 3 per column make 4 columns, and 10 links make 4 as well.
  int columns = (static_cast<int>(_links.size()) + perColumn - 1) / perColumn;
  // With 4 columns on a panel 1280 wide, each gets (1280 - 20 * 5) / 4 = 295 instead of the full
  // 520. No links means no columns, and the test avoids dividing by zero.
  float width = columns > 0 ? std::min(LINK_WIDTH * k, (panelRect.width - gap * (columns + 1)) / columns) : 0;
  for (size_t i = 0; i < _links.size(); ++i) {
    engine::SceneObject& button = engine::SceneObject::Create("Link_" + std::to_string(i), &page);
    int column = static_cast<int>(i) / perColumn;
    int row = static_cast<int>(i) % perColumn;
    // Centres the columns about the middle: with 4 of them, column 0 lies 1.5 steps to the left
    // and column 3 lies 1.5 to the right.
    float x = (static_cast<float>(column) - static_cast<float>(columns - 1) / 2) * (width + gap);
    float y = -top - static_cast<float>(row) * (height + gap);
    Place(button, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {x, y}, {width, height});
    button.AddComponent<engine::UIImage>().color = LINK_COLOUR;
    // The listener needs its own copy, because _links is replaced when the next page is shown.
    std::string address = _links[i].url;
    button.AddComponent<engine::Button>().onClick.AddListener(
        [address] { NativePluginManager::PluginInstance().Call("followLink", address); });
    Label(button, "Text", _links[i].text, font(40)).color = engine::Color::White();
  }
  OpenWebView();
}

// Takes the address by value, since the routine goes on after ShowPage and its arguments are gone.
// The picture object is looked up only after the download, and without one the result is dropped.
engine::Routine WebViewUI::LoadPicture(std::string url) {
  auto request = PluginDownload::Get(url, engine::WebRequest::Kind::Image, PluginDownload::MAX_PICTURE_BYTES);
  co_await request;
  engine::SceneObject* page = _page.Get();
  engine::SceneObject* object = page ? page->Find("PagePicture") : nullptr;
  auto* image = object ? object->GetComponent<engine::RawImage>() : nullptr;
  if (!image) co_return;
  if (!request->Succeeded()) {
    engine::Log::Write("WebViewUI: the page's picture did not load: ", engine::Log::Outside(request->Error()));
    co_return;
  }
  image->texture = request->Texture();
  image->color = engine::Color::White();
}

// The thumbnail, when there is one, gets the failure and its cause; otherwise it is only logged
// here, with both strings passed through Log::Outside because they come from the plugin.
void WebViewUI::PageFailed(const std::string& url, const std::string& cause) {
  if (PluginManager* plugin = PluginManager::Instance(); plugin && plugin->MoreAppsThumb) {
    plugin->MoreAppsThumb->PageFailed(url, cause);
  } else {
    engine::Log::Write("WebViewUI: the page ", engine::Log::Outside(url),
                       " did not load: ", engine::Log::Outside(cause));
  }
}

// Leaves the page object, its address and its links in place until the next ShowPage replaces
// them.
void WebViewUI::HidePage() {
  if (engine::SceneObject* panel = webPanel.Get()) panel->SetActive(false);
}

}  // namespace game::VorliPlugin
