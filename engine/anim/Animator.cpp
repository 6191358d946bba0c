/*
 * Plays an animation asset on a scene object by keeping, per layer, a current state and the
 * seconds spent in it. Advance moves that time on, looks for a transition with Holds, applies it
 * through Take and Enter, and writes the curves with Sample. Playback starts lazily: EnsureStarted
 * calls Rebind when the data pointer differs from the one last started with. _layers and
 * _parameters run parallel to data->layers and data->parameters, so one index serves both sides.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

DD_REGISTER_ENUM(AnimatorUpdateMode, {"Normal", AnimatorUpdateMode::Normal},
                 {"UnscaledTime", AnimatorUpdateMode::UnscaledTime})
DD_REGISTER_COMPONENT(Animator)

void Animator::Describe(TypeBuilder<Animator>& t) {
  t.Field("data", &Animator::data)
      .Field("speed", &Animator::speed)
      .Field("updateMode", &Animator::updateMode)
      .Field("keepStateOnDisable", &Animator::keepStateOnDisable);
}

namespace {
// Label for log lines: callers that pass only an id leave the name empty and get, say, #42 instead
// of a quoted name.
std::string Named(int id, std::string_view name) {
  std::string out;
  if (name.empty()) {
    out.append(1, '#').append(std::to_string(id));
  } else {
    out.append(1, '"').append(name).append(1, '"');
  }
  return out;
}
}  // namespace

void Animator::OnEnabled() {
  Runtime::Get().System<AnimatorSystem>().Add(*this);
  // Restarts only what was already started with this same data; a first start or swapped data is
  // left to EnsureStarted, which also resets the parameters.
  if (!keepStateOnDisable && _startedWith && data.get() == _startedWith)
    for (size_t i = 0; i < _layers.size(); ++i) Enter(_layers[i], data->layers[i].defaultIndex, 0);
}

void Animator::OnDisabled() {
  if (auto* s = Runtime::Exists() ? Runtime::Get().FindSystem<AnimatorSystem>() : nullptr) s->Remove(*this);
}

bool Animator::EnsureStarted() {
  if (!data) {
    if (!_warnedNoData) Log::Write("Animator ", Owner().Path(), ": no animation data");
    _warnedNoData = true;
    return false;
  }
  // Compares addresses, so assigning another asset restarts playback on the next call, while
  // editing the same asset in place does not.
  if (data.get() != _startedWith) Rebind();
  return true;
}

void Animator::Rebind() {
  _layers.clear();
  _parameters.clear();
  _startedWith = data.get();
  if (!data) return;
  for (const auto& p : data->parameters) _parameters.push_back({p.defaultNumber, p.defaultBool});
  // Sized before the Enter calls because Enter derives the layer index from the element's position
  // in _layers.
  _layers.resize(data->layers.size());
  for (size_t i = 0; i < _layers.size(); ++i) Enter(_layers[i], data->layers[i].defaultIndex, 0);
}

int Animator::ParameterIndex(int id, std::string_view name) const {
  // The const getters come through here too, so reading a parameter can start playback; hence the
  // cast.
  if (!const_cast<Animator*>(this)->EnsureStarted()) return -1;
  int i = data->FindParameter(id);
  if (i < 0) Log::Write("Animator ", Owner().Path(), ": no parameter ", Named(id, name));
  return i;
}

void Animator::SetTruth(int id, bool value, std::string_view name) {
  int i = ParameterIndex(id, name);
  if (i >= 0) _parameters[i].truth = value;
}

bool Animator::GetTruth(int id, std::string_view name) const {
  int i = ParameterIndex(id, name);
  return i >= 0 && _parameters[i].truth;
}

void Animator::SetNumber(int id, float value, std::string_view name) {
  int i = ParameterIndex(id, name);
  if (i < 0) return;
  // Int parameters share the float slot and drop the fraction toward zero: 2.7 is stored as 2,
  // -2.7 as -2.
  if (data->parameters[i].type == AnimatorParameter::Type::Int) value = std::trunc(value);
  _parameters[i].number = value;
}

float Animator::GetNumber(int id, std::string_view name) const {
  int i = ParameterIndex(id, name);
  return i >= 0 ? _parameters[i].number : 0;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  if (!EnsureStarted()) return;
  int id = StringToHash(state);
  // With a negative layer the first layer that has the state wins; otherwise only the given index
  // is tried, and one out of range ends in the log line. Playing the state that is already current
  // restarts it.
  for (size_t l = 0; l < _layers.size(); ++l) {
    if (layer >= 0 && static_cast<size_t>(layer) != l) continue;
    int s = data->layers[l].FindState(id);
    if (s < 0) continue;
    Enter(_layers[l], s, normalizedTime);
    return;
  }
  Log::Write("Animator ", Owner().Path(), ": no state \"", state, "\"",
             layer >= 0 ? " on layer " + std::to_string(layer) : std::string());
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
  if (!EnsureStarted()) return;
  for (size_t l = 0; l < _layers.size(); ++l) {
    if (layer >= 0 && static_cast<size_t>(layer) != l) continue;
    int s = data->layers[l].FindState(stateHash);
    if (s < 0) continue;
    Enter(_layers[l], s, normalizedTime);
    return;
  }
  Log::Write("Animator ", Owner().Path(), ": no state #", stateHash);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  // Without data or with a layer out of range the caller gets a default info, with zero hashes and
  // zero length.
  if (!const_cast<Animator*>(this)->EnsureStarted() || layer < 0 || layer >= static_cast<int>(_layers.size()))
    return info;
  const LayerPlay& p = _layers[layer];
  const AnimationState& s = data->layers[layer].states[p.state];
  info.nameHash = s.id;
  info.fullPathHash = s.fullPathId;
  info.normalizedTime = Normalized(s, p.time);
  info.length = s.length;
  info.loop = s.loop;
  return info;
}

bool Animator::IsInState(const std::string& state, int layer) const {
  return GetCurrentAnimatorStateInfo(layer).IsName(state);
}

// Time as a multiple of the state's length: 1.5 s into a 1 s state is 1.5, looping or not. A
// zero-length state has no ratio, so it reads 0 on entry and 1 once any time has passed.
float Animator::Normalized(const AnimationState& s, float time) {
  if (s.length > 0) return time / s.length;
  return time > 0 ? 1.0f : 0.0f;
}

// Play must be an element of _layers, since its address gives the layer index. The targets belong
// to the old state's tracks, so they are dropped here and looked up again by the next Sample.
void Animator::Enter(LayerPlay& play, int state, float normalizedTime) {
  play.state = state;
  const AnimationState& s = data->layers[&play - _layers.data()].states[state];
  play.time = normalizedTime * s.length;
  play.justEntered = true;
  play.targets.clear();
  play.targetsResolved = false;
}

// Tells whether a transition may fire in an advance from normalised time before to now. Source
// state, exit time and conditions must all agree; the parameter indices are used unchecked, so the
// data must be linked first.
bool Animator::Holds(const AnimatorTransition& t, const LayerPlay& play, float before, float now) const {
  if (t.fromIndex >= 0 && t.fromIndex != play.state) return false;
  // Otherwise a Bool that stays true would re-enter its destination on each advance.
  if (t.fromIndex < 0 && !t.canTransitionToSelf && t.toIndex == play.state) return false;
  if (!t.hasExitTime && t.conditions.empty()) return false;  // would fire every frame
  // A looping state passes only in the advance that reaches an exit point, so conditions false at
  // that moment wait for the next loop. A non-looping state keeps passing once exitTime is
  // reached.
  if (t.hasExitTime) {
    const AnimationState& s = data->layers[&play - _layers.data()].states[play.state];
    if (s.loop) {
      // The first exit point k + exitTime (k = 0, 1, ...) not yet passed must lie within this advance.
      float k = std::max(0.0f, std::ceil(before - t.exitTime));
      // With exitTime 0.75, before 1.6 and now 1.8, k is ceil(0.85) = 1 and the point 1.75 lies
      // within the advance.
      float point = k + t.exitTime;
      // A point equal to before was already tested by the previous advance, so the next loop's is
      // used: 0.75 becomes 1.75. A state just entered there has not been tested yet and may still
      // leave at once.
      if (point == before && !play.justEntered) point += 1;
      if (point > now) return false;
    } else if (now < t.exitTime) {
      return false;
    }
  }
  for (const AnimatorCondition& c : t.conditions) {
    const ParameterValue& v = _parameters[c.parameterIndex];
    // If and IfNot read the number of a Float or Int as non-zero or zero, and the truth slot of a
    // Bool or Trigger; the comparing modes read the number slot.
    bool numeric = data->parameters[c.parameterIndex].type == AnimatorParameter::Type::Float ||
                   data->parameters[c.parameterIndex].type == AnimatorParameter::Type::Int;
    bool ok = false;
    switch (c.mode) {
      case AnimatorCondition::Mode::If: ok = numeric ? v.number != 0 : v.truth; break;
      case AnimatorCondition::Mode::IfNot: ok = numeric ? v.number == 0 : !v.truth; break;
      case AnimatorCondition::Mode::Greater: ok = v.number > c.threshold; break;
      case AnimatorCondition::Mode::Less: ok = v.number < c.threshold; break;
      case AnimatorCondition::Mode::Equals: ok = v.number == c.threshold; break;
      case AnimatorCondition::Mode::NotEqual: ok = v.number != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::Take(const AnimatorTransition& t, LayerPlay& play) {
  // The triggers a transition used are spent by it.
  for (const AnimatorCondition& c : t.conditions)
    if (data->parameters[c.parameterIndex].type == AnimatorParameter::Type::Trigger)
      _parameters[c.parameterIndex].truth = false;
  // Parameters are shared by the layers, so a trigger spent here is already false when later
  // layers are tested in the same advance.
  Enter(play, t.toIndex, t.offset);
}

void Animator::Advance(float dt) {
  if (!EnsureStarted()) return;
  for (size_t l = 0; l < _layers.size(); ++l) {
    const AnimatorLayer& layer = data->layers[l];
    LayerPlay& play = _layers[l];
    const AnimationState& s = layer.states[play.state];
    // Taken on both sides of the time step, so Holds sees the interval covered: for a 2 s state,
    // 1.4 s to 1.5 s gives 0.7 to 0.75.
    float before = Normalized(s, play.time);
    play.time += dt * speed * s.speed;
    float now = Normalized(s, play.time);
    // Transitions from any state come first, then the current state's, each in its listed order.
    const AnimatorTransition* taken = nullptr;
    for (int pass = 0; pass < 2 && !taken; ++pass)
      for (const AnimatorTransition& t : layer.transitions)
        if ((pass == 0) == (t.fromIndex < 0) && Holds(t, play, before, now)) {
          taken = &t;
          break;
        }
    if (taken) {
      // The state being left shows where it got to (its last key when it ran out), then the next one starts.
      Sample(l);
      Take(*taken, play);
    } else {
      play.justEntered = false;
    }
    Sample(l);
  }
}

void Animator::Sample(size_t l) {
  LayerPlay& play = _layers[l];
  const AnimationState& s = data->layers[l].states[play.state];
  if (s.tracks.empty()) return;
  // Paths are looked up once per entry into a state, so a child added later is found only after
  // the state is entered again.
  if (!play.targetsResolved) {
    play.targetsResolved = true;
    play.targets.clear();
    for (const AnimationTrack& t : s.tracks)
      play.targets.emplace_back(t.path.empty() ? &Owner() : Owner().Find(t.path));
  }
  float time = play.time;
  // Looping time wraps, 2.3 s in a 1 s state sampling at 0.3, and exactly 1 s samples at 0.
  // Non-looping time holds at the end while play.time itself runs on.
  if (s.length > 0) time = s.loop ? std::fmod(time, s.length) : std::min(time, s.length);
  Ref<Animator> self(this);
  for (size_t i = 0; i < s.tracks.size(); ++i) {
    SceneObject* target = play.targets[i].Get();
    // A missing target keeps its slot in targets, so the indices still match the tracks; only that
    // track is skipped.
    if (!target || !s.tracks[i].binding) continue;
    s.tracks[i].binding->apply(*target, s.tracks[i].curve.Sample(time));
    if (!self) return;  // a curve may switch off the animator's own object
  }
}

}  // namespace engine
