// A sum of two small numbers that a grown-up must solve before the caller goes on: digit keys type
// the answer, a wrong one flashes red, shakes and brings a new sum, the third wrong one closes the gate,
// and the close button gives up. A caller whose gate was failed gets a waiting clock instead of a sum
// for a while. A pass is reported once, at the verdict, to the one caller that asked for it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/IScreen.h"
#include "game/screens/ParentalGateRules.h"

namespace game {

class ParentalGateScreen : public IScreen {
  DD_TYPE(ParentalGateScreen)
 public:
  static inline const std::string ADDRESS = "ParentalGateScreen";
  // Each number of the sum is drawn from 0 to this, both included (see ParentalGateRules).
  static constexpr int MAX_TERM = ParentalGateRules::MAX_TERM;
  static constexpr float CHECK_DELAY = 0.5f;
  static constexpr float DESTROY_DELAY = 0.5f;
  static constexpr float SHAKE_DISTANCE = 10.0f;
  static constexpr float SHAKE_STEP = 0.5f;
  static constexpr float SHAKE_END = 12.566371f;  // two full swings
  // How long the waiting clock stays up before the gate closes by itself.
  static constexpr float CLOCK_SECONDS = 3.0f;
  // The clock's hand turns this many degrees a second.
  static constexpr float CLOCK_HAND_SPEED = 240.0f;

  // Shows a new gate and ends once it is finished; callback (may be empty) is told true when the
  // sum was solved, false when the gate was closed, failed, sent away, replaced or could not be shown,
  // and when caller must still wait after a failed gate. Start it on a component that outlives the
  // gate. The pass is good for the one action the caller takes in the callback: nothing of it is kept.
  static engine::Routine ShowScreen(std::function<void(bool)> callback, std::string caller = {});
  static ParentalGateScreen* Current() { return _instance.Get(); }
  static void ResetForNewRun();

  // A digit key; num is the key's text.
  void ButtonPressed(std::string num);
  // The close button.
  void OnClose();

  engine::Routine OnEnter(engine::Ref<IScreen> prev, engine::Ref<engine::Canvas> canvas) override;
  engine::Routine OnExit(engine::Ref<IScreen> next) override;
  bool OnBack() override;
  void OnWake() override;

  const std::string& Answer() const { return _rules.Answer(); }
  const std::string& Typed() const { return _rules.Typed(); }
  int WrongAnswers() const { return _rules.WrongAnswers(); }
  // Showing the waiting clock instead of a sum.
  bool IsWaiting() const { return _waiting; }
  bool IsChecking() const { return _checkCoroutine.IsRunning(); }
  bool Answered() const { return _answered; }
  bool Succeeded() const { return _success; }

  engine::Ref<engine::Text> questionText;
  engine::Ref<engine::Text> answerText;
  engine::Ref<engine::Text> titleText;
  // The question, the answer box and the keys: hidden while the clock shows.
  std::vector<engine::Ref<engine::SceneObject>> questionParts;
  engine::Ref<engine::SceneObject> waitingClock;
  engine::Ref<engine::RectTransform> clockHand;
  std::string waitingTitle = "Please wait a little";
  std::string onStartSFX;
  std::string onEndSFX;
  std::string onKeySFX;
  std::string onRightSFX;
  std::string onWrongSFX;

 private:
  void AskQuestion();
  void ShowQuestion();
  void ShowTyped();
  engine::Routine Wait();
  // Closes the gate unsolved through the screen manager, so that it exits.
  void CloseUnsolved();
  engine::Routine CheckAnswer();
  engine::Routine Shake();
  void DestroyInstanceLater();

  ParentalGateRules _rules;
  std::string _caller;
  bool _waiting = false;
  engine::RoutineHandle _checkCoroutine;
  engine::Ref<engine::RectTransform> _answerRectTransform;
  engine::Ref<engine::Animator> _animator;
  bool _answered = false;
  bool _success = false;

  static inline std::string _onStartSFX;
  static inline std::string _onEndSFX;
  static inline std::string _onKeySFX;
  static inline std::string _onRightSFX;
  static inline std::string _onWrongSFX;
  static inline engine::Ref<ParentalGateScreen> _instance;
  // The asset store keeps the loaded template for the run; a class-wide owner would outlive the engine.
  static inline std::weak_ptr<engine::ObjectTemplate> _screenPrefab;
};

}  // namespace game
