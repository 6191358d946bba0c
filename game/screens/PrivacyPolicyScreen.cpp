#include "game/screens/PrivacyPolicyScreen.h"

#include "engine/storage/Preferences.h"
#include "engine/ui/MethodRegistry.h"

namespace game {

DD_REGISTER_COMPONENT(PrivacyPolicyScreen)
DD_REGISTER_METHOD(PrivacyPolicyScreen, Play)
DD_REGISTER_METHOD(PrivacyPolicyScreen, OpenURL)
DD_REGISTER_METHOD(PrivacyPolicyScreen, OpenPrivacyPolicy)
DD_REGISTER_METHOD(PrivacyPolicyScreen, OpenTermsOfService)
void PrivacyPolicyScreen::Describe(engine::TypeBuilder<PrivacyPolicyScreen>& t) {
  DescribeScreen(t);
  t.Field("privacyPolicyURL", &PrivacyPolicyScreen::privacyPolicyURL)
      .Field("termsOfServiceURL", &PrivacyPolicyScreen::termsOfServiceURL);
}

engine::Routine PrivacyPolicyScreen::CheckStatus() {
  if (engine::Preferences::HasKey(POLICY_STATUS)) co_return;
}

void PrivacyPolicyScreen::Play() { engine::Preferences::SetInt(POLICY_STATUS, 1); }
void PrivacyPolicyScreen::OpenURL(std::string) {}
void PrivacyPolicyScreen::OpenPrivacyPolicy() { OpenURL(privacyPolicyURL); }
void PrivacyPolicyScreen::OpenTermsOfService() { OpenURL(termsOfServiceURL); }

engine::Routine PrivacyPolicyScreen::OnEnter(engine::Ref<IScreen>, engine::Ref<engine::Canvas>) {
  SetIsActive(true);
  co_return;
}

engine::Routine PrivacyPolicyScreen::OnExit(engine::Ref<IScreen>) {
  SetIsActive(false);
  co_return;
}

}  // namespace game
