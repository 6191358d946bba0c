/*
 * Drives the engine frame by frame and owns the scenes, the systems and the queues a frame works
 * through. Step() sets the time values first, then runs first frames, physics, input, frame hooks,
 * timed calls, after-frame hooks and drawing, and empties the destroy queue near the end. Hooks
 * can destroy objects or change the lists being walked, so the code holds Ref handles across hook
 * calls, blanks list entries instead of erasing them, and walks by index. Behaviours wait in a
 * pending list for their first frame and only then enter the three per-phase hook lists.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "engine/core/Behaviour.h"
#include "engine/core/Input.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/platform/ProcessInfo.h"

namespace engine {

Runtime* Runtime::_instance = nullptr;

// The kept scene goes in first and is marked loaded, so VisitLoaded() covers it like the others.
// The empty "Untitled" scene gives new objects an active scene from the start.
Runtime::Runtime(std::unique_ptr<Platform> platform) : _platform(std::move(platform)) {
  assert(!_instance && "one runtime at a time");
  _instance = this;
  MainThread::BindToCurrentThread();
  Time::Reset();
  Input::Reset();
  auto kept = std::make_unique<Scene>("KeepAcrossLoads", -1);
  kept->SetLoaded(true);
  _kept = kept.get();
  _scenes.push_back(std::move(kept));
  _active = &CreateScene("Untitled", -1);
  _active->SetLoaded(true);
}

// Hooks still run during the teardown and may call Get(), so _instance is reset last.
// LoadedScenes() returns a list of its own, which matters because UnloadScene() erases from
// _scenes.
Runtime::~Runtime() {
  EachSystem([](EngineSystem& s) { s.OnShutdown(); });
  _routines.Clear();
  // Tear down every scene, kept objects last, running the disable and destroy hooks.
  for (Scene* s : LoadedScenes())
    if (s != _kept) UnloadScene(*s);
  UnloadScene(*_kept);
  _timedCalls.clear();
  // Cleared a second time because disable and destroy hooks may have started routines while the
  // scenes went down.
  _routines.Clear();
  MainThread::RunArrived();  // drop completions that still hold handles
  _systems.clear();
  _systemOrder.clear();
  _systemIndex.clear();
  _scenes.clear();
  _instance = nullptr;
}

Runtime& Runtime::Get() {
  assert(_instance);
  return *_instance;
}
bool Runtime::Exists() { return _instance != nullptr; }

// The stable sort leaves systems of equal Order() in the order they were created. The raw pointers
// in _systemIndex survive it, since only the owning pointers move.
void Runtime::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system) {
  _systemIndex[type] = system.get();
  _systems.push_back(std::move(system));
  std::stable_sort(_systems.begin(), _systems.end(),
                   [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
  _systemOrder.clear();
  for (auto& s : _systems) _systemOrder.push_back(s.get());
}

template <class F>
void Runtime::EachSystem(F&& call) {
  // A system created during a phase (on first use inside another's hook) joins from the next phase on.
  auto order = _phaseSystems.Take();
  // Walks a copy, so a system added by one of the calls cannot disturb the loop.
  order->assign(_systemOrder.begin(), _systemOrder.end());
  for (EngineSystem* s : *order) call(*s);
}

// ---- scenes -------------------------------------------------------------------------------------

Scene& Runtime::CreateScene(const std::string& name, int buildIndex) {
  _scenes.push_back(std::make_unique<Scene>(name, buildIndex));
  return *_scenes.back();
}

// Lists every scene held, the kept one and those not marked loaded included.
std::vector<Scene*> Runtime::LoadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : _scenes) out.push_back(s.get());
  return out;
}

// The kept scene is skipped, so its name finds nothing unless another scene bears it. With
// duplicate names the earliest created wins.
Scene* Runtime::FindScene(const std::string& name) const {
  for (auto& s : _scenes)
    if (s.get() != _kept && s->Name() == name) return s.get();
  return nullptr;
}

void Runtime::UnloadScene(Scene& scene) {
  // Roots are destroyed last to first so that the hooks of later objects run before earlier ones go.
  while (!scene._roots.empty()) DestroyObjectNow(*scene._roots.back());
  // The kept scene is only emptied; it stays in the list for the runtime's whole life.
  if (&scene == _kept) return;
  auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](auto& p) { return p.get() == &scene; });
  if (it == _scenes.end()) return;
  // Held until the function returns, so the scene is still there to compare with _active after its
  // entry is gone.
  std::unique_ptr<Scene> doomed = std::move(*it);
  _scenes.erase(it);
  if (_active == doomed.get()) {
    _active = nullptr;
    // There is no break, so the last remaining scene becomes active: with A, B and C left, C is
    // chosen. If none is left, a new "Untitled" keeps _active from being null.
    for (auto& s : _scenes)
      if (s.get() != _kept) _active = s.get();
    if (!_active) {
      _active = &CreateScene("Untitled", -1);
      _active->SetLoaded(true);
    }
  }
}

// Ownership passes to the parent if there is one, and the scene argument is then ignored;
// otherwise to the scene, or to the active scene when that is null. Only roots carry a scene
// pointer. The object is linked before it wakes, so its hooks already see its place in the
// hierarchy.
SceneObject& Runtime::Adopt(std::unique_ptr<SceneObject> object, Scene* scene, SceneObject* parent) {
  SceneObject& ref = *object;
  if (parent) {
    ref._parent = parent;
    ref._scene = nullptr;
    parent->_children.push_back(std::move(object));
  } else {
    if (!scene) scene = _active;
    ref._scene = scene;
    scene->_roots.push_back(std::move(object));
  }
  if (ref.ActiveInHierarchy()) Wake({&ref});
  return ref;
}

void Runtime::ActivateScene(Scene& scene) {
  // Set before waking, so look-ups made by the first hooks already find this scene's objects.
  scene.SetLoaded(true);
  Wake(scene.GetRootObjects());
}

void Runtime::VisitLoaded(const std::function<void(SceneObject&)>& visit) {
  for (auto& s : _scenes) {
    if (!s->IsLoaded()) continue;
    // By index, because a visit may append roots to this scene and so move the vector's storage.
    for (size_t i = 0; i < s->_roots.size(); ++i) s->_roots[i]->VisitDepthFirst(visit);
  }
}

// The walk cannot be stopped early, so the test on found keeps the first match in scene and
// depth-first order. Inactive objects are passed over.
SceneObject* Runtime::FindWithTag(const std::string& tag) {
  SceneObject* found = nullptr;
  Get().VisitLoaded([&](SceneObject& o) {
    if (!found && o.ActiveInHierarchy() && o.tag == tag) found = &o;
  });
  return found;
}

std::vector<SceneObject*> Runtime::FindAllWithTag(const std::string& tag) {
  std::vector<SceneObject*> out;
  Get().VisitLoaded([&](SceneObject& o) {
    if (o.ActiveInHierarchy() && o.tag == tag) out.push_back(&o);
  });
  return out;
}

SceneObject* Runtime::FindByName(const std::string& name) {
  SceneObject* found = nullptr;
  Get().VisitLoaded([&](SceneObject& o) {
    if (!found && o.ActiveInHierarchy() && o.name == name) found = &o;
  });
  return found;
}

// ---- activation ---------------------------------------------------------------------------------

void Runtime::Wake(const std::vector<SceneObject*>& roots) {
  // Depth first, components in their order; a class's execution-order priority comes first.
  std::vector<Ref<Component>> order;
  for (SceneObject* r : roots) {
    r->VisitDepthFirst([&](SceneObject& o) {
      if (!o.ActiveInHierarchy()) return;
      for (auto& c : o._components) order.emplace_back(c.get());
    });
  }
  // Stable, so equal priorities keep the order of the walk: priorities 0, -10, 0 run as the
  // second, the first, then the third.
  std::stable_sort(order.begin(), order.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
    return a->ExecutionOrder() < b->ExecutionOrder();
  });
  for (auto& ref : order) {
    // An earlier hook in this pass may have destroyed this component or deactivated its owner, so
    // both are checked again here.
    Component* c = ref.Get();
    if (!c || !c->_owner->ActiveInHierarchy()) continue;
    c->Wake();
    // Waking can destroy the component itself, so the handle is asked again before it goes live.
    c = ref.Get();
    if (c && c->IsEnabled() && c->_owner->ActiveInHierarchy()) c->GoLive();
  }
}

// Takes in the whole subtree, inactive descendants too. The list is gathered before anything is
// stopped, so hooks that alter the hierarchy do not upset the walk.
void Runtime::Deactivate(SceneObject& root) {
  std::vector<Ref<Component>> order;
  root.VisitDepthFirst([&](SceneObject& o) {
    for (auto& c : o._components) order.emplace_back(c.get());
  });
  for (auto& ref : order) {
    Component* c = ref.Get();
    if (!c) continue;
    if (auto* b = dynamic_cast<Behaviour*>(c)) b->StopAllRoutines();
    c = ref.Get();
    if (c) c->GoDormant();
  }
}

void Runtime::OnActiveChanged(SceneObject& object, bool nowActive) {
  if (nowActive) {
    Wake({&object});
  } else {
    Deactivate(object);
  }
}

// ---- behaviours and hook lists ------------------------------------------------------------------

void Runtime::HookList::Add(Behaviour* b, int slot) {
  // Sorting is put off until Prepare(), and only asked for when the newcomer belongs before the
  // last item: after priorities 0 and 5, adding 3 marks the list, adding 7 does not. A blank last
  // item needs no test, as Remove() has already set dirty.
  if (!items.empty() && items.back() && items.back()->ExecutionOrder() > b->ExecutionOrder()) dirty = true;
  b->_slot[slot] = static_cast<int>(items.size());
  items.push_back(b);
}

void Runtime::HookList::Remove(Behaviour* b, int slot) {
  int i = b->_slot[slot];
  if (i >= 0 && i < static_cast<int>(items.size()) && items[i] == b) {
    // Blanked rather than erased: RunHook() may be walking this list, and the other behaviours'
    // slots must stay right.
    items[i] = nullptr;
    dirty = true;
  }
  b->_slot[slot] = -1;
}

// Must not run during a walk, since it moves items. Slots are renumbered afterwards: from [A,
// null, C] comes [A, C], and C's slot goes from 2 to 1.
void Runtime::HookList::Prepare(int slot) {
  if (!dirty) return;
  dirty = false;
  std::erase(items, nullptr);
  std::stable_sort(items.begin(), items.end(),
                   [](Behaviour* a, Behaviour* b) { return a->ExecutionOrder() < b->ExecutionOrder(); });
  for (size_t i = 0; i < items.size(); ++i) items[i]->_slot[slot] = static_cast<int>(i);
}

// The position here is the slot number, shared by _hooks, each behaviour's _slot and the switch in
// RunHook(): 0 physics, 1 frame, 2 after-frame.
static constexpr unsigned kHookBits[3] = {Behaviour::HOOK_PHYSICS, Behaviour::HOOK_FRAME, Behaviour::HOOK_AFTER};

void Runtime::AddBehaviour(Behaviour* b) {
  if (b->_inLists) return;
  b->_inLists = true;
  // Until its first frame has run, a behaviour only waits in the pending list, so no physics,
  // frame or after-frame hook comes before OnFirstFrame().
  if (!b->_startedFirstFrame) {
    b->_pendingIndex = static_cast<int>(_firstFramePending.size());
    _firstFramePending.push_back(b);
    return;
  }
  for (int s = 0; s < 3; ++s)
    if (b->_hooks & kHookBits[s]) _hooks[s].Add(b, s);
}

void Runtime::RemoveBehaviour(Behaviour* b) {
  if (!b->_inLists) return;
  b->_inLists = false;
  int p = b->_pendingIndex;
  // The entry is blanked so that RunFirstFrames() can be partway through the list and the indices
  // of the others still hold.
  if (p >= 0 && p < static_cast<int>(_firstFramePending.size()) && _firstFramePending[p] == b) _firstFramePending[p] = nullptr;
  b->_pendingIndex = -1;
  for (int s = 0; s < 3; ++s)
    if (b->_slot[s] >= 0) _hooks[s].Remove(b, s);
}

void Runtime::RunFirstFrames() {
  // Behaviours enabled while this runs get their first frame in the same pass.
  for (size_t i = 0; i < _firstFramePending.size(); ++i) {
    Behaviour* b = _firstFramePending[i];
    if (!b) continue;
    _firstFramePending[i] = nullptr;
    b->_pendingIndex = -1;
    // Set, and the hook lists joined, before the hook runs: if OnFirstFrame() disables the
    // behaviour, RemoveBehaviour() finds it in those lists and takes it out.
    b->_startedFirstFrame = true;
    for (int s = 0; s < 3; ++s)
      if (b->_hooks & kHookBits[s]) _hooks[s].Add(b, s);
    Ref<Behaviour> ref(b);
    Guard(*b, "OnFirstFrame", [b] { b->OnFirstFrame(); });
  }
  _firstFramePending.clear();
}

void Runtime::RunHook(int slot) {
  HookList& list = _hooks[slot];
  list.Prepare(slot);
  unsigned bit = kHookBits[slot];
  // The count is fixed here, so behaviours added by a hook wait for the next run of this slot.
  size_t n = list.items.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = list.items[i];
    if (!b) continue;
    try {
      switch (slot) {
        case 0: b->OnPhysicsStep(); break;
        case 1: b->OnFrame(); break;
        default: b->OnAfterFrame(); break;
      }
    } catch (const std::exception& e) {
      Log::Write("Exception in ", b->Owner().Path(), ": ", e.what());
      // Skips the bit check below, so a behaviour whose hook threw stays in the list and is called
      // again next time.
      continue;
    }
    // The base hook clears its bit: the class does not override it, so it leaves the list.
    if (list.items.size() > i && list.items[i] == b && !(b->_hooks & bit)) list.Remove(b, slot);
  }
}

void Runtime::Guard(const Component& c, const char* hook, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Write("Exception in ", c._owner ? c._owner->Path() : std::string("?"), " ", hook, ": ", e.what());
  }
}

// ---- timed calls --------------------------------------------------------------------------------

void Runtime::ScheduleInvoke(Behaviour* b, size_t id, std::function<void()> fn, float seconds) {
  _timedCalls.push_back({Ref<Behaviour>(b), id, std::move(fn), Time::time() + seconds});
}

// Only empties the functions and leaves the entries, so it may be called while RunTimedCalls()
// walks the batch. RunTimedCalls() drops the empty entries.
void Runtime::CancelInvokes(Behaviour* b, size_t id) {
  ObjectId owner = b->Id();
  // The batch falling due this frame too: a call may cancel one that comes after it.
  for (auto* list : {&_timedCalls, &_dueCalls})
    for (auto& c : *list)
      if (c.target.Id() == owner && (id == 0 || c.id == id)) c.fn = nullptr;
}

bool Runtime::HasInvoke(const Behaviour* b, size_t id) const {
  for (auto* list : {&_timedCalls, &_dueCalls})
    for (auto& c : *list)
      if (c.fn && c.target.Id() == b->Id() && (id == 0 || c.id == id)) return true;
  return false;
}

void Runtime::RunTimedCalls() {
  if (_timedCalls.empty()) return;
  float now = Time::time();
  _laterCalls.clear();
  for (auto& c : _timedCalls) {
    if (!c.fn || !c.target) continue;
    (c.due <= now ? _dueCalls : _laterCalls).push_back(std::move(c));
  }
  // Done before any call runs, so whatever a call schedules lands in _timedCalls and waits for a
  // later frame, even with a delay of 0.
  _timedCalls.swap(_laterCalls);
  _laterCalls.clear();
  if (_dueCalls.size() > 1)
    std::stable_sort(_dueCalls.begin(), _dueCalls.end(), [](auto& a, auto& b) { return a.due < b.due; });
  // Calls run whether or not their object is active or their behaviour enabled (see docs/engine.md).
  for (size_t i = 0; i < _dueCalls.size(); ++i) {
    // Taken out before running, so a call that cancels itself does not destroy the function being
    // executed, and HasInvoke() no longer counts it.
    std::function<void()> fn = std::exchange(_dueCalls[i].fn, nullptr);
    Behaviour* b = _dueCalls[i].target.Get();
    if (fn && b) Guard(*b, "Invoke", fn);
  }
  _dueCalls.clear();
}

// ---- destruction --------------------------------------------------------------------------------

void Runtime::Destroy(Object* object, float delaySeconds) {
  if (!object) return;
  Runtime& rt = Get();
  if (delaySeconds > 0) {
    // Kept by id rather than pointer, as the object may be gone when the time comes.
    rt._delayedDestroys.emplace_back(object->Id(), Time::time() + delaySeconds);
    return;
  }
  if (auto* o = dynamic_cast<SceneObject*>(object)) {
    // Asking twice queues the object once.
    if (o->_destroyQueued) return;
    o->_destroyQueued = true;
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (c->_destroyQueued) return;
    c->_destroyQueued = true;
  }
  rt._destroyQueue.push_back(object->Id());
}

void Runtime::DestroyImmediate(Object* object) {
  if (!object) return;
  if (auto* o = dynamic_cast<SceneObject*>(object)) {
    Get().DestroyObjectNow(*o);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    Get().DestroyComponentNow(*c);
  }
}

// Runs in three steps: the subtree is deactivated, OnDestroyed() is called on the components that
// had woken, then the object is detached and freed with its children. Hooks may destroy the object
// themselves, so self is checked after each of the first two steps.
void Runtime::DestroyObjectNow(SceneObject& object) {
  Ref<SceneObject> self(object);
  Deactivate(object);
  if (!self) return;
  std::vector<Ref<Component>> woken;
  object.VisitDepthFirst([&](SceneObject& o) {
    for (auto& c : o._components)
      if (c->_woke) woken.emplace_back(c.get());
  });
  for (auto& ref : woken)
    if (Component* c = ref.Get()) {
      // Cleared before the hook, so a nested destroy from inside it does not call OnDestroyed()
      // twice.
      c->_woke = false;
      Guard(*c, "OnDestroyed", [c] { c->OnDestroyed(); });
    }
  if (!self) return;
  std::unique_ptr<SceneObject> owned = object.Detach();
  // A free prototype is owned elsewhere; only objects placed in a scene or under a parent go here.
}

void Runtime::DestroyComponentNow(Component& c) {
  // An object cannot do without its transform, so destroying that destroys the whole object.
  if (dynamic_cast<Transform*>(&c)) {
    DestroyObjectNow(c.Owner());
    return;
  }
  Ref<Component> self(c);
  if (auto* b = dynamic_cast<Behaviour*>(&c)) b->StopAllRoutines();
  if (self) c.GoDormant();
  if (self && c._woke) {
    c._woke = false;
    Guard(c, "OnDestroyed", [&c] { c.OnDestroyed(); });
  }
  if (!self) return;
  // Looked up only now, since the hooks above may have changed the component list.
  auto& list = c._owner->_components;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);
}

void Runtime::KeepAcrossLoads(SceneObject& object) {
  SceneObject* root = &object;
  while (root->_parent) root = root->_parent;
  if (!root->_scene) return;  // a free prototype
  Runtime& rt = Get();
  root->_kept = true;
  if (root->_scene == rt._kept) return;  // where it is decides, not the mark: it may have visited a scene
  auto owned = root->Detach();
  root->_scene = rt._kept;
  rt._kept->_roots.push_back(std::move(owned));
}

void Runtime::FlushDestroyQueue() {
  float now = Time::time();
  for (auto it = _delayedDestroys.begin(); it != _delayedDestroys.end();) {
    if (it->second <= now) {
      // With no delay given, this only appends to _destroyQueue, so the iterator into
      // _delayedDestroys stays valid and the object goes in this same flush.
      if (Object* o = Object::Find(it->first)) Destroy(o);
      it = _delayedDestroys.erase(it);
    } else {
      ++it;
    }
  }
  // Destroying may queue more (hooks destroying others): run until the queue is empty.
  while (!_destroyQueue.empty()) {
    // Moved out so that hooks can queue more while the batch runs. Each id is looked up just
    // before use, because an earlier entry may have taken that object with it.
    auto batch = std::move(_destroyQueue);
    _destroyQueue.clear();
    for (ObjectId id : batch)
      if (Object* o = Object::Find(id)) DestroyImmediate(o);
  }
}

// ---- the frame ----------------------------------------------------------------------------------

void Runtime::RunPhysics() {
  float step = Time::fixedDeltaTime();
  if (step <= 0 || Time::timeScale() <= 0) return;
  _physicsAccumulator += Time::_delta;
  // Time left over carries to the next frame: with a step of 0.02 and a delta of 0.05, two steps
  // run and 0.01 remains. The small tolerance lets a step run when rounding leaves the sum just
  // short of it.
  while (_physicsAccumulator >= step - 1e-6f) {
    _physicsAccumulator -= step;
    Time::_fixedTime += step;
    Time::_inPhysicsStep = true;
    RunHook(0);
    EachSystem([step](EngineSystem& s) { s.OnPhysicsStep(step); });
    _routines.ResumeAfterPhysicsStep();
    Time::_inPhysicsStep = false;
  }
}

void Runtime::Step() {
  double now = _platform->Now();
  float firstFrame = 1.0f / static_cast<float>(Time::targetFrameRate() > 0 ? Time::targetFrameRate() : 60);
  // No previous frame exists at first, so one frame at the target rate is assumed, 1/60 s when no
  // rate is set. The cap below keeps a long stall from causing a burst of physics steps.
  float dt = _lastFrameStart < 0 ? firstFrame : static_cast<float>(now - _lastFrameStart);
  if (dt <= 0) dt = firstFrame;
  dt = std::min(dt, Time::maximumDeltaTime());
  _lastFrameStart = now;

  ++Time::_frameCount;
  Time::_unscaledDelta = dt;
  Time::_delta = dt * Time::timeScale();
  Time::_unscaledTime += dt;
  Time::_time += Time::_delta;

  // Phases in processor time of this thread, so a busy machine does not inflate them; the frame's
  // wall-clock time besides.
  auto wallStart = std::chrono::steady_clock::now();
  double mark = ProcessInfo::ThreadCpuSeconds();
  // Each lap starts where the last one ended, so no time falls between phases, and a phase may add
  // up several laps.
  auto lap = [&mark] {
    double t = ProcessInfo::ThreadCpuSeconds();
    double s = t - mark;
    mark = t;
    return s;
  };
  _phases = {};
  MainThread::RunPending();
  _phases.other += lap();
  RunFirstFrames();                                      // 1
  _phases.behaviours += lap();
  RunPhysics();                                          // 2
  _phases.physics += lap();
  _platform->PumpEvents();                               // 3
  Input::BeginFrame(dt);
  EachSystem([](EngineSystem& s) { s.OnInput(); });
  RunHook(1);                                            // 4
  _routines.ResumeFramePhase();
  RunTimedCalls();
  EachSystem([](EngineSystem& s) { s.OnAnimate(Time::_delta); });  // 5
  RunHook(2);                                            // 6
  _phases.behaviours += lap();
  EachSystem([](EngineSystem& s) { s.OnDraw(); });                  // 7
  _phases.draw += lap();
  _routines.ResumeEndOfFrame();                          // 8
  EachSystem([](EngineSystem& s) { s.OnEndOfFrame(); });
  // After drawing and the end-of-frame work, so objects passed to Destroy() during the frame last
  // through it.
  FlushDestroyQueue();                                   // 9
  _phases.other += lap();
  _phases.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

  _platform->WaitForNextFrame(now, Time::targetFrameRate());
}

// The quit test comes before each step: a quit during a frame lets that frame finish, and one
// requested beforehand runs none.
void Runtime::Run(int64_t frames) {
  for (int64_t i = 0; (frames <= 0 || i < frames) && !QuitRequested(); ++i) Step();
}

void Runtime::Quit() { _quit = true; }
bool Runtime::QuitRequested() const { return _quit || _platform->QuitRequested(); }

}  // namespace engine
