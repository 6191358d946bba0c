// The parents' corner: a screen for grown-ups, reached only through the parental gate. It sets the
// music and effects volumes and one mute, shows the gallery of every picture the child saved (a tap
// shows it large, to delete or to copy into the user's pictures folder), resets the game's progress and
// opens the privacy policy and the terms, each link behind a gate of its own (which takes the corner's
// place). Whatever destroys
// something asks a second time, and its confirmation ignores taps for a moment. The back key closes
// whatever is open on top, then the corner.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/routine/Routine.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/IScreen.h"

namespace game {

class ParentsCornerScreen : public IScreen {
  DD_TYPE(ParentsCornerScreen)
 public:
  static inline const std::string ADDRESS = "ParentsCornerScreen";
  // How the corner introduces itself to the parental gate.
  static inline const std::string GATE_CALLER = "ParentsCorner";
  // The sliders run from 0 to this many steps of the full volume.
  static constexpr int VOLUME_STEPS = 10;
  // A confirmation ignores taps this long after it shows, so a double tap cannot confirm.
  static constexpr float CONFIRM_GUARD_SECONDS = 0.6f;

  // The corner's only door: asks the gate, and shows the corner at once when it was passed. Start it
  // on the root object.
  static engine::Routine OpenThroughGate();
  static ParentsCornerScreen* Current() { return _instance.Get(); }
  // On the way through the gate or shown.
  static bool IsBusy() { return _opening || _instance; }
  static void ResetForNewRun();

  // Buttons of the template.
  void ToggleMute();
  void OpenGallery();
  void CloseGallery();
  void NextPage();
  void PreviousPage();
  void ClosePicture();
  void AskDelete();
  void SaveCopy();
  void AskReset();
  void Confirm();
  void Cancel();
  void OpenPrivacyPolicy();
  void OpenTermsOfService();
  void OnClose();

  engine::Routine OnEnter(engine::Ref<IScreen> prev, engine::Ref<engine::Canvas> canvas) override;
  engine::Routine OnExit(engine::Ref<IScreen> next) override;
  bool OnBack() override;
  void OnWake() override;

  // What the gallery holds and what is shown now, for the look of the screen and for tests.
  const std::vector<std::string>& Pictures() const { return _pictures; }
  int Page() const { return _page; }
  const std::string& ShownPicture() const { return _shown; }
  bool IsConfirming() const { return _pending != Pending::None; }

  engine::Ref<engine::Slider> musicSlider;
  engine::Ref<engine::Slider> effectsSlider;
  engine::Ref<engine::Text> musicValue;
  engine::Ref<engine::Text> effectsValue;
  engine::Ref<engine::SceneObject> soundOnIcon;
  engine::Ref<engine::SceneObject> soundOffIcon;
  engine::Ref<engine::Text> muteLabel;
  engine::Ref<engine::SceneObject> galleryPanel;
  // The thumbnails' buttons, in reading order, each with its picture below it.
  std::vector<engine::Ref<engine::Button>> thumbnails;
  engine::Ref<engine::Text> pageText;
  engine::Ref<engine::Text> emptyText;
  engine::Ref<engine::SceneObject> previousPageButton;
  engine::Ref<engine::SceneObject> nextPageButton;
  engine::Ref<engine::SceneObject> picturePanel;
  engine::Ref<engine::RawImage> largePicture;
  engine::Ref<engine::SceneObject> confirmPanel;
  engine::Ref<engine::Text> confirmText;
  engine::Ref<engine::Text> messageText;
  std::string privacyPolicyURL;
  std::string termsOfServiceURL;
  std::string onStartSFX;
  std::string onEndSFX;
  std::string onClickSFX;

 private:
  enum class Pending { None, DeletePicture, ResetProgress };
  static engine::Routine Show();
  void OpenLink(const std::string& url);
  void ShowLevels();
  void SetVolume(bool music, float steps);
  void FillGallery();
  void ShowPicture(int slot);
  void Ask(Pending what, const std::string& question);
  void Say(const std::string& message);
  void Click();

  engine::Ref<engine::Animator> _animator;
  std::vector<std::string> _pictures;
  int _page = 0;
  std::string _shown;
  Pending _pending = Pending::None;
  float _askedAt = 0;

  static inline engine::Ref<ParentsCornerScreen> _instance;
  static inline bool _opening = false;
  static inline std::string _onStartSFX;
  static inline std::string _onEndSFX;
  static inline std::string _onClickSFX;
};

}  // namespace game
