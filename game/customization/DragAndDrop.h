// A world-space item that the child picks up and drags with the pointer: a sticker put on the car
// body (shown only inside the body's masks, and left there as a stamp on release), or a wheel or
// body picture that replaces the sprite of the wheel or body it is released over. Anything not put
// down on a target jumps back to where it started.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "game/driving/IInput.h"

namespace game {

class DragAndDrop : public engine::Behaviour,
                    public engine::IPointerUpHandler,
                    public engine::IPointerClickHandler,
                    public IInput {
  DD_TYPE(DragAndDrop)
 public:
  static inline const std::string STICKERS_TAG = "Stickers";
  static inline const std::string WHEELS_TAG = "Wheels";
  static inline const std::string CAR_BODY_OPTIONS_TAG = "CarBodyOptions";
  static inline const std::string CAR_BODY_TAG = "CarBody";

  std::shared_ptr<engine::ObjectTemplate> StickersPrefab;
  bool Selected = false;
  bool Put = false;
  engine::Vec2 initialPos;
  bool IsWheels = false;
  bool IsStickers = false;
  bool IsCarBody = false;
  bool OnCar = false;

  void OnWake() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnPointerHoverOver() override;
  void OnTriggerStay(engine::Collider2D& other) override;
  void OnTriggerEnd(engine::Collider2D& other) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;
  // Takes the press, so that its release comes back here.
  void OnPointerClick(const engine::PointerEventData&) override {}
  IInput* OnPointerDown(const engine::PointerEventData& eventData) override;

 private:
  // Puts the carried picture on the wheel or body it is over.
  void PutOn(engine::SceneObject& target);

  // The wheel or body the carried item is over. Contacts come before the frame's input, so the
  // release is handled in the frame update, with the target remembered from the contact.
  engine::Ref<engine::SceneObject> _target;
};

}  // namespace game
