// The car selection scene's controller: a strip of car cells slid one car at a time by the arrow
// buttons or a swipe across the car, four stat bars for the car shown, and a start button that takes
// that car on to the customization scene (the car travels as the next node's payload; the car last
// chosen is also kept under "SelectedCar", so the strip shows it again on the next visit).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetReference.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/core/SceneDelegate.h"
#include "game/scenes/CarDetail.h"

namespace game {

class CarSelectScene : public SceneDelegate,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
  DD_TYPE(CarSelectScene)
 public:
  static constexpr int BarCount = 11;
  // The preference that remembers the car last taken on to the garage.
  static inline const std::string SELECTED_CAR_KEY = "SelectedCar";
  // An arrow tapped again while the strip slides moves on once the strip is this close (a share of one
  // cell) to the car of the first tap, so that car has been seen.
  static constexpr float SHOWN_SHARE = 0.1f;
  // A swipe across the car changes it when it runs this far sideways (a share of the screen's width)
  // and more sideways than up or down.
  static constexpr float SWIPE_SHARE = 0.06f;
  static inline const std::string NextSceneID = "CarCustomizationScene";
  // Within this many canvas units of its target the strip snaps onto it.
  static constexpr float SNAP_DISTANCE = 0.25f;
  static constexpr float SLIDE_RATE = 5.0f;

  void OnWake() override;
  engine::Routine OnSceneLoaded(SceneNodePtr sceneNode) override;
  void StartButtonClicked();
  void OnBeginDrag(const engine::PointerEventData& eventData) override;
  void OnDrag(const engine::PointerEventData&) override {}
  void OnEndDrag(const engine::PointerEventData& eventData) override;

  // The lit segments of a stat bar: the stat times BarCount, a half rounded to the even neighbour.
  static int LitSegment(float stat);

  int CurrentCar() const { return _currentCar; }
  bool ButtonPressed() const { return _buttonPressed; }
  const std::vector<engine::Ref<engine::UIImage>>& CarHolders() const { return _carHolders; }

  std::string bgMusic;
  engine::Ref<engine::Button> startButton;
  engine::Ref<engine::Button> nextButton;
  engine::Ref<engine::Button> prevButton;
  engine::Ref<engine::RectTransform> canvasTransform;
  engine::AssetReference carHolderPrefabRef;
  engine::Ref<engine::RectTransform> carHolderTransform;
  engine::Ref<engine::RectTransform> speedBar;
  engine::Ref<engine::RectTransform> accelerationBar;
  engine::Ref<engine::RectTransform> handlingBar;
  engine::Ref<engine::RectTransform> strengthBar;
  std::vector<CarDetail> carDetails;

 private:
  void NextClicked();
  void PrevClicked();
  // An arrow or a swipe: starts the move, or keeps it for when the move under way has shown its car.
  void Move(int direction);
  engine::Routine MoveCar(int direction);
  int ClampedCar(int index) const;
  void UpdateButtons();
  void UpdateStatBoard();
  static void ShowBar(const engine::Ref<engine::RectTransform>& bar, float stat);
  void BuildStrip();

  // The template itself is kept too: the image is one of its prototype's components.
  std::shared_ptr<engine::ObjectTemplate> _carHolderTemplate;
  engine::Ref<engine::UIImage> _carHolderPrefab;
  std::vector<engine::Ref<engine::UIImage>> _carHolders;
  float _singleCellWidth = 0;
  int _currentCar = 0;
  bool _buttonPressed = false;
  int _pendingMove = 0;
};

}  // namespace game
