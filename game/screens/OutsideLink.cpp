/*
 * Puts a parental gate in front of an outside address and passes it to the platform only after a
 * solved sum. The shared _busy flag lets one link wait at a time.
 */
#include "game/screens/OutsideLink.h"

#include "engine/core/Log.h"
#include "engine/net/UrlOpener.h"
#include "game/core/GameManager.h"
#include "game/screens/ParentalGateScreen.h"

namespace game {

void OutsideLink::Open(const std::string& url) {
  if (GameManager* gm = GameManager::Instance()) gm->StartRoutine(OpenAsync(url));
}

// Takes url by value, because the routine still needs it after the gate, when the caller's string
// may be gone.
engine::Routine OutsideLink::OpenAsync(std::string url, std::function<void(bool opened)> done) {
  if (_busy || url.empty()) {
    if (url.empty()) engine::Log::Line("OutsideLink: no address to open");
    if (done) done(false);
    co_return;
  }
  _busy = true;
  // Released however this routine ends, also when its host goes away.
  struct Release {
    ~Release() { _busy = false; }
  } release;
  bool solved = false;
  std::function<void(bool)> report = [&solved](bool success) { solved = success; };
  co_await ParentalGateScreen::ShowScreen(std::move(report), GATE_CALLER);
  bool opened = solved && engine::UrlOpener::Open(url);
  if (!solved) engine::Log::Write("OutsideLink: ", engine::Log::Outside(url), " stays closed, the gate was not solved");
  if (done) done(opened);
}

}  // namespace game
