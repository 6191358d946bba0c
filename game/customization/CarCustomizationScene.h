// The car customization scene's controller: loads the chosen car's customization data, spawns the
// car (kept across loads, its body paintable) dressed as the child left it, sets up the tab screens,
// and takes the decorated car into the level on play. Going back destroys the car; its decorations
// stay stored for the next visit.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/routine/Routine.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/SceneDelegate.h"
#include "game/customization/CarCustomization.h"
#include "game/customization/PropsInfo.h"
#include "game/customization/StickerInfo.h"
#include "game/customization/UIController.h"
#include "game/customization/WheelInfo.h"
#include "game/driving/Car.h"
#include "game/painting/Paintable.h"
#include "game/painting/SpritePaint.h"

namespace game {

class CarUIManager;

class CarCustomizationScene : public SceneDelegate {
  DD_TYPE(CarCustomizationScene)
 public:
  static inline const std::string SCENE_ID = "CarCustomizationScene";
  static inline const std::string LEVEL_SCENE_ID = "Level";

  std::string bgMusic;
  std::shared_ptr<CarCustomization> currentCarCustomization;
  std::vector<std::shared_ptr<WheelInfo>> wheelInfoList;
  std::vector<std::shared_ptr<StickerInfo>> stickerInfoList;
  std::vector<std::shared_ptr<PropsInfo>> propsInfoList;
  engine::Ref<SpritePaint> spritePaint;
  engine::Ref<engine::Camera> gameCamera;

  const std::vector<std::shared_ptr<WheelInfo>>& WheelInfoList() const { return wheelInfoList; }
  const std::vector<std::shared_ptr<StickerInfo>>& StickerInfoList() const { return stickerInfoList; }
  const std::vector<std::shared_ptr<PropsInfo>>& PropsInfoList() const { return propsInfoList; }
  Car* CarObj() const { return _carObj.Get(); }
  void SetCarObj(Car* car) { _carObj = car; }
  game::CarUIManager* CarUIManager() const;
  // The paintable on the car's body, once the car exists.
  Paintable* CarBodyPaintable() const { return _bodyPaintable.Get(); }

  // The asset key in a scene node's payload: the text with its leading and trailing "[" and "]" gone.
  static std::string CustomizationKey(const nlohmann::json& data);

  void OnWake() override;
  engine::Routine OnSceneLoaded(SceneNodePtr sceneNode) override;
  engine::Routine SpawnCar();
  void LoadGameScene();
  void OnBack() override;
  // Stores what the car wears now (props and wheel designs); the screens call it after each change.
  void SaveDecorations();
  // Keeps the body's paint (and the stickers in it) on the device.
  void SaveCarPaint();
  bool KeepsCar(const engine::SceneObject& car) const override { return _carObj && &_carObj->Owner() == &car; }

 private:
  void RestoreDecorations();
  static engine::Routine GoToLevel(engine::Ref<CarCustomizationScene> self);

  engine::Ref<UIController> _uiController;
  engine::Ref<Car> _carObj;
  engine::Ref<Paintable> _bodyPaintable;
  bool _startedUp = false;
  bool _leaving = false;
};

}  // namespace game
