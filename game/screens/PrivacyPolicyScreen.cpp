/*
 * Asks for consent and remembers it as a Preferences key. CheckStatus shows the screen only while
 * the key is missing, and Play writes the key and takes the screen down. A link button hands its
 * address to OpenThroughGate, which runs on GameManager, waits for OutsideLink and then calls
 * CheckStatus again, because the gate has taken this screen's place in the meantime.
 */
#include "game/screens/PrivacyPolicyScreen.h"

#include "engine/core/Log.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/MethodRegistry.h"
#include "game/core/AssetLoader.h"
#include "game/core/GameManager.h"
#include "game/core/ScreenManager.h"
#include "game/screens/OutsideLink.h"
#include "game/screens/ScreenSound.h"

namespace game {

DD_REGISTER_COMPONENT(PrivacyPolicyScreen)
DD_REGISTER_METHOD(PrivacyPolicyScreen, Play)
DD_REGISTER_METHOD(PrivacyPolicyScreen, OpenURL)
DD_REGISTER_METHOD(PrivacyPolicyScreen, OpenPrivacyPolicy)
DD_REGISTER_METHOD(PrivacyPolicyScreen, OpenTermsOfService)
void PrivacyPolicyScreen::Describe(engine::TypeBuilder<PrivacyPolicyScreen>& t) {
  DescribeScreen(t);
  t.Field("privacyPolicyURL", &PrivacyPolicyScreen::privacyPolicyURL)
      .Field("termsOfServiceURL", &PrivacyPolicyScreen::termsOfServiceURL)
      .Field("onStartSFX", &PrivacyPolicyScreen::onStartSFX)
      .Field("onEndSFX", &PrivacyPolicyScreen::onEndSFX);
}

namespace {
const int In = engine::Animator::StringToHash("In");
}  // namespace

void PrivacyPolicyScreen::ResetForNewRun() {
  _onStartSFX.clear();
  _onEndSFX.clear();
}

engine::Routine PrivacyPolicyScreen::CheckStatus() {
  if (engine::Preferences::HasKey(POLICY_STATUS)) co_return;
  auto load = AssetLoader::Load<engine::ObjectTemplate>(ADDRESS);
  co_await load;
  // Accepted meanwhile (a second check that overtook this one): nothing to ask.
  if (!load->Result() || engine::Preferences::HasKey(POLICY_STATUS)) co_return;
  engine::Ref<PrivacyPolicyScreen> screen = ScreenManager::Instantiate<PrivacyPolicyScreen>(*load->Result());
  if (!screen) {
    engine::Log::Write("Template ", ADDRESS, " has no PrivacyPolicyScreen");
    co_return;
  }
  co_await ScreenManager::SetScreenAsync(screen);
}

void PrivacyPolicyScreen::Play() {
  engine::Preferences::SetInt(POLICY_STATUS, 1);
  // Saved at once: the acceptance must outlive a run that is killed rather than quit.
  engine::Preferences::Save();
  ScreenManager::SetScreen(nullptr);
}

void PrivacyPolicyScreen::OpenURL(std::string url) {
  GameManager* gm = GameManager::Instance();
  // Refused here, a second tap starts no routine of its own that would go on to call CheckStatus
  // while the first link still waits.
  if (!gm || OutsideLink::IsBusy()) return;
  // The gate takes this screen's place while it is up; the consent comes back afterwards unless it
  // was given meanwhile.
  gm->StartRoutine(OpenThroughGate(std::move(url)));
}

// Static and with its own copy of the address: the screen that started it may be gone by the time
// the gate ends, so no member may be used here.
engine::Routine PrivacyPolicyScreen::OpenThroughGate(std::string url) {
  co_await OutsideLink::OpenAsync(std::move(url));
  // True, for instance, when OutsideLink refused an empty address and no gate came up. If another
  // screen or none is current, the cast gives null and CheckStatus decides by the key whether to
  // ask again.
  if (dynamic_cast<PrivacyPolicyScreen*>(ScreenManager::current())) co_return;  // never went away
  co_await CheckStatus();
}

void PrivacyPolicyScreen::OpenPrivacyPolicy() { OpenURL(privacyPolicyURL); }
void PrivacyPolicyScreen::OpenTermsOfService() { OpenURL(termsOfServiceURL); }

void PrivacyPolicyScreen::OnWake() {
  _animator = GetComponent<engine::Animator>();
  // The keys passed are class-wide because the callback that fills them may run after this screen
  // is gone.
  ScreenSound::Preload(onStartSFX, &_onStartSFX);
  ScreenSound::Preload(onEndSFX, &_onEndSFX);
}

engine::Routine PrivacyPolicyScreen::OnEnter(engine::Ref<IScreen>, engine::Ref<engine::Canvas>) {
  SetIsActive(true);
  ScreenSound::Play(_onStartSFX);
  if (_animator) _animator->SetTrigger(In);
  co_return;
}

engine::Routine PrivacyPolicyScreen::OnExit(engine::Ref<IScreen>) {
  SetIsActive(false);
  ScreenSound::Play(_onEndSFX);
  co_return;
}

}  // namespace game
