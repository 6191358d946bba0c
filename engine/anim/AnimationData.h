// The "animation data" asset: an animator's parameters and its layers of named states (each with a
// length and optional property curves) joined by transitions on parameters and exit times.
// Loaded from JSON:
//
//   { "parameters": [{"name": "In", "type": "Trigger"}, {"name": "Award", "type": "Bool"}],
//     "defaultState": "Idle",
//     "states": [{"name": "Idle", "length": 1, "loop": true},
//                {"name": "In", "length": 1.1, "tracks": [
//                   {"path": "Panel", "property": "localPosition",
//                    "keys": [{"time": 0, "value": [0, -400, 0]}, {"time": 1, "value": [0, 0, 0]}]}]}],
//     "transitions": [{"from": "Any", "to": "In", "conditions": [{"parameter": "In"}]},
//                     {"from": "In", "to": "Idle", "hasExitTime": true, "exitTime": 1}] }
//
// Several layers go under "layers": [{"name": ..., "defaultState": ..., "states": ..., "transitions": ...}].
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationBindings.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Asset.h"

namespace engine {

struct AnimatorParameter {
  enum class Type { Float, Int, Bool, Trigger };
  std::string name;
  Type type = Type::Trigger;
  float defaultNumber = 0;  // Float and Int
  bool defaultBool = false;
  int id = 0;  // hash of the name
};

struct AnimatorCondition {
  // If / IfNot test a truth value or trigger; the others compare a number with the threshold.
  enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
  std::string parameter;
  Mode mode = Mode::If;
  float threshold = 0;
  int parameterIndex = -1;
};

struct AnimatorTransition {
  std::string from;  // empty or "Any": from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;               // normalised time of the source state; below 1 it fires once per loop
  float offset = 0;                 // normalised time the destination starts at
  bool canTransitionToSelf = true;  // for transitions from any state
  int fromIndex = -1;               // -1: any state
  int toIndex = -1;
};

struct AnimationTrack {
  std::string path;  // child path from the animator's object; empty for the object itself
  std::string property;
  AnimationCurve curve;
  const AnimationBinding* binding = nullptr;
};

struct AnimationState {
  std::string name;
  float length = 0;  // seconds; 0 plays as finished at once
  bool loop = false;
  float speed = 1;
  std::vector<AnimationTrack> tracks;
  int id = 0;          // hash of the name
  int fullPathId = 0;  // hash of "Layer.State"
};

struct AnimatorLayer {
  std::string name = "Base Layer";
  std::string defaultState;  // empty: the first state
  std::vector<AnimationState> states;
  std::vector<AnimatorTransition> transitions;
  int defaultIndex = 0;
  int FindState(int id) const;
};

class AnimationData : public Asset {
 public:
  // Finds a sprite (or other asset) named by an address or GUID in a key's value; without one, keys
  // go through the asset store's resolver.
  using AssetLookup = std::function<std::shared_ptr<Asset>(const std::string& reference)>;

  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  // Parses a document; on an error writes one log line naming the source and returns nullptr.
  static std::shared_ptr<AnimationData> FromJson(const nlohmann::json& document, const std::string& source,
                                                 const AssetLookup& resolveAsset = {});
  static std::shared_ptr<AnimationData> LoadFile(const std::string& path, const AssetLookup& resolveAsset = {});

  // Links names to indices and hashes (after building the data in code); false with a message on a
  // dangling name.
  bool Finalize(std::string& error);
  int FindParameter(int id) const;

  // Name-to-id hashing of states and parameters (32-bit FNV-1a), stable across runs.
  static int Hash(std::string_view name);
};

}  // namespace engine
