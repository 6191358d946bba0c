// The consent overlay shown until the privacy policy has been accepted once: the accept button records
// the acceptance, the link buttons open the policy pages (behind the parental gate). The back key
// cannot dismiss it.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/routine/Routine.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/IScreen.h"

namespace game {

class PrivacyPolicyScreen : public IScreen {
  DD_TYPE(PrivacyPolicyScreen)
 public:
  static inline const std::string ADDRESS = "PrivacyPolicyScreen";
  // Preferences key of the acceptance record; its presence alone counts as accepted.
  static inline const std::string POLICY_STATUS = "POLICY_STATUS";

  // Shows the screen unless acceptance is recorded; ends once it has entered (or at once). Start it on
  // a long-lived component (the root object).
  static engine::Routine CheckStatus();
  // Forgets the sound keys (tests start several runs in one process).
  static void ResetForNewRun();

  // The accept button.
  void Play();
  // A link button: opens url outside the app once a grown-up has passed the parental gate.
  void OpenURL(std::string url);
  // The link buttons that carry no address of their own open these settings.
  void OpenPrivacyPolicy();
  void OpenTermsOfService();

  engine::Routine OnEnter(engine::Ref<IScreen> prev, engine::Ref<engine::Canvas> canvas) override;
  engine::Routine OnExit(engine::Ref<IScreen> next) override;
  bool OnBack() override { return true; }
  void OnWake() override;

  // Page addresses; the designer sets them in the template.
  std::string privacyPolicyURL;
  std::string termsOfServiceURL;
  std::string onStartSFX;
  std::string onEndSFX;

 private:
  static engine::Routine OpenThroughGate(std::string url);

  engine::Ref<engine::Animator> _animator;
  static inline std::string _onStartSFX;
  static inline std::string _onEndSFX;
};

}  // namespace game
