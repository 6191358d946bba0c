// Plays an "animation data" asset on a scene object: one current state per layer, advanced after the
// frame's updates, its curves written to the object and its children; triggers, truth values and
// numbers steer the transitions. Play and parameter changes take effect at once; the sampled values
// show from the next advance.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class SceneObject;

struct AnimatorStateInfo {
  int nameHash = 0;
  int fullPathHash = 0;
  float normalizedTime = 0;  // grows past 1 while a looping state repeats
  float length = 0;
  bool loop = false;
  bool IsName(const std::string& name) const {
    int h = AnimationData::Hash(name);
    return h == nameHash || h == fullPathHash;
  }
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
  DD_TYPE(Animator)

 public:
  std::shared_ptr<AnimationData> data;
  float speed = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  // Off: enabling again restarts every layer at its default state (parameters keep their values).
  bool keepStateOnDisable = false;

  static int StringToHash(const std::string& name) { return AnimationData::Hash(name); }

  // Parameters by name or by id; an unknown one writes a log line and changes nothing.
  void SetTrigger(const std::string& name) { SetTruth(StringToHash(name), true, name); }
  void SetTrigger(int id) { SetTruth(id, true, {}); }
  void ResetTrigger(const std::string& name) { SetTruth(StringToHash(name), false, name); }
  void ResetTrigger(int id) { SetTruth(id, false, {}); }
  void SetBool(const std::string& name, bool value) { SetTruth(StringToHash(name), value, name); }
  void SetBool(int id, bool value) { SetTruth(id, value, {}); }
  bool GetBool(const std::string& name) const { return GetTruth(StringToHash(name), name); }
  bool GetBool(int id) const { return GetTruth(id, {}); }
  void SetFloat(const std::string& name, float value) { SetNumber(StringToHash(name), value, name); }
  void SetFloat(int id, float value) { SetNumber(id, value, {}); }
  float GetFloat(const std::string& name) const { return GetNumber(StringToHash(name), name); }
  float GetFloat(int id) const { return GetNumber(id, {}); }
  void SetInteger(const std::string& name, int value) {
    SetNumber(StringToHash(name), static_cast<float>(value), name);
  }
  int GetInteger(const std::string& name) const { return static_cast<int>(GetNumber(StringToHash(name), name)); }

  // Whether the data has the parameter (no log line when it does not).
  bool HasParameter(const std::string& name) const { return data && data->FindParameter(StringToHash(name)) >= 0; }

  // Switches a layer (-1: the first layer that has the state) to a state, from a normalised time.
  void Play(const std::string& state, int layer = -1, float normalizedTime = 0);
  void Play(int stateHash, int layer = -1, float normalizedTime = 0);
  bool IsInState(const std::string& state, int layer = 0) const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  int LayerCount() const { return data ? static_cast<int>(data->layers.size()) : 0; }

  // Advances every layer by dt seconds (scaled by speed), takes at most one transition per layer
  // and writes the current states' values. The animator system calls it once a frame.
  void Advance(float dt);
  // Back to the default states and parameter values.
  void Rebind();

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  struct LayerPlay {
    int state = -1;
    float time = 0;
    float previousNormalized = 0;
    bool justEntered = true;
    std::vector<Ref<SceneObject>> targets;  // one per track of the state
    bool targetsResolved = false;
  };
  struct ParameterValue {
    float number = 0;
    bool truth = false;
  };

  // False (with one log line per animator) while there is no data.
  bool EnsureStarted();
  int ParameterIndex(int id, std::string_view name) const;
  void SetTruth(int id, bool value, std::string_view name);
  bool GetTruth(int id, std::string_view name) const;
  void SetNumber(int id, float value, std::string_view name);
  float GetNumber(int id, std::string_view name) const;
  void Enter(LayerPlay& play, int state, float normalizedTime);
  bool Holds(const AnimatorTransition& t, const LayerPlay& play, float before, float now) const;
  void Take(const AnimatorTransition& t, LayerPlay& play);
  void Sample(size_t layer);
  static float Normalized(const AnimationState& s, float time);

  std::vector<LayerPlay> _layers;
  std::vector<ParameterValue> _parameters;
  const AnimationData* _startedWith = nullptr;
  mutable bool _warnedNoData = false;
};

}  // namespace engine
