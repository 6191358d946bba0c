// A sum of two small numbers that a grown-up must solve before the caller goes on: digit keys type
// the answer, a wrong one flashes red and shakes, the close button gives up.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/IScreen.h"

namespace game {

class ParentalGateScreen : public IScreen {
  DD_TYPE(ParentalGateScreen)
 public:
  static inline const std::string ADDRESS = "ParentalGateScreen";
  // Each number of the sum is drawn from 0 to this, both included.
  static constexpr int MAX_TERM = 11;
  static constexpr float CHECK_DELAY = 0.5f;
  static constexpr float DESTROY_DELAY = 0.5f;
  static constexpr float SHAKE_DISTANCE = 10.0f;
  static constexpr float SHAKE_STEP = 0.5f;
  static constexpr float SHAKE_END = 12.566371f;  // two full swings

  // Shows a new gate and ends once it is finished; callback (may be empty) is told true when the
  // sum was solved, false when the gate was closed, sent away or could not be shown. Start it on a
  // component that outlives the gate.
  static engine::Routine ShowScreen(std::function<void(bool)> callback);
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

  const std::string& Answer() const { return _answer; }
  const std::string& Typed() const { return _typed; }
  bool IsChecking() const { return _checkCoroutine.IsRunning(); }
  bool Answered() const { return _answered; }
  bool Succeeded() const { return _success; }

  engine::Ref<engine::Text> questionText;
  engine::Ref<engine::Text> answerText;
  std::string onStartSFX;
  std::string onEndSFX;
  std::string onKeySFX;
  std::string onRightSFX;
  std::string onWrongSFX;

 private:
  void AskQuestion();
  void ShowTyped();
  engine::Routine CheckAnswer();
  engine::Routine Shake();
  void DestroyInstanceLater();

  std::string _answer;
  std::string _typed;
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
