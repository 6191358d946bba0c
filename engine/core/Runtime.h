// The engine's single runtime: scenes, the frame loop in its fixed phase order, destruction,
// timed calls, routines and the engine systems.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ReusedList.h"
#include "engine/platform/Platform.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

class Behaviour;

// How long the phases of the last frame took, in seconds of the main thread's processor time (waiting
// for the next frame not counted), and the frame's wall-clock time.
struct FramePhaseTimes {
  double physics = 0;     // physics steps with their hooks and routines
  double behaviours = 0;  // first-frame, frame and after-frame hooks, routines, timed calls, animation, input
  double draw = 0;        // the drawing phase, presentation included
  double other = 0;       // end-of-frame routines, destruction, pending main-thread work
  double wall = 0;        // the whole frame by the clock on the wall
  double Total() const { return physics + behaviours + draw + other; }
};

class Runtime {
 public:
  explicit Runtime(std::unique_ptr<Platform> platform);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Get();
  static bool Exists();

  // One frame, in the engine's phase order.
  void Step();
  // Steps until a quit is requested, or for the given number of frames when positive.
  void Run(int64_t frames = -1);
  void Quit();
  bool QuitRequested() const;
  const FramePhaseTimes& LastFramePhases() const { return _phases; }

  Platform& GetPlatform() { return *_platform; }
  RoutineScheduler& Routines() { return _routines; }

  template <class T>
  T& System() {
    auto it = _systemIndex.find(std::type_index(typeid(T)));
    if (it != _systemIndex.end()) return static_cast<T&>(*it->second);
    auto s = std::make_unique<T>();
    T& ref = *s;
    AddSystem(std::type_index(typeid(T)), std::move(s));
    return ref;
  }
  template <class T>
  T* FindSystem() {
    auto it = _systemIndex.find(std::type_index(typeid(T)));
    return it == _systemIndex.end() ? nullptr : static_cast<T*>(it->second);
  }

  // Scenes. There is always an active scene; new objects go into it.
  Scene& CreateScene(const std::string& name, int buildIndex);
  Scene& ActiveScene() { return *_active; }
  void SetActiveScene(Scene& scene) { _active = &scene; }
  std::vector<Scene*> LoadedScenes() const;
  // The same scenes by index, for walks every frame that need no list of them.
  size_t LoadedSceneCount() const { return _scenes.size(); }
  Scene& LoadedSceneAt(size_t index) const { return *_scenes[index]; }
  Scene* FindScene(const std::string& name) const;
  // Holds the objects kept across scene loads.
  Scene& KeptScene() { return *_kept; }
  // Destroys a scene and every object in it at once.
  void UnloadScene(Scene& scene);
  // Places an object that belongs to no scene at the end of a scene's roots or under a parent,
  // then wakes it (depth first, components in order, execution-order priority first).
  SceneObject& Adopt(std::unique_ptr<SceneObject> object, Scene* scene, SceneObject* parent = nullptr);
  // Marks a scene loaded and wakes its roots in order.
  void ActivateScene(Scene& scene);

  // Destruction and keeping.
  static void Destroy(Object* object, float delaySeconds = 0);
  static void DestroyImmediate(Object* object);
  // Moves the object's root to the kept objects, which no scene load destroys. Placed under an object
  // of a scene, it goes with that scene; made a root again (SetParent(nullptr)), it is kept again.
  static void KeepAcrossLoads(SceneObject& object);

  // Look-ups among loaded objects.
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    Get().VisitLoaded([&](SceneObject& o) {
      if (found || (!includeInactive && !o.ActiveInHierarchy())) return;
      found = o.GetComponent<T>();
    });
    return found;
  }
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    Get().VisitLoaded([&](SceneObject& o) {
      if (!includeInactive && !o.ActiveInHierarchy()) return;
      for (T* t : o.GetComponents<T>()) out.push_back(t);
    });
    return out;
  }
  static SceneObject* FindWithTag(const std::string& tag);
  static std::vector<SceneObject*> FindAllWithTag(const std::string& tag);
  static SceneObject* FindByName(const std::string& name);
  void VisitLoaded(const std::function<void(SceneObject&)>& visit);

  // Internal: used by components and behaviours.
  void OnActiveChanged(SceneObject& object, bool nowActive);
  void AddBehaviour(Behaviour* b);
  void RemoveBehaviour(Behaviour* b);
  void ScheduleInvoke(Behaviour* b, size_t id, std::function<void()> fn, float seconds);
  void CancelInvokes(Behaviour* b, size_t id);
  bool HasInvoke(const Behaviour* b, size_t id) const;
  // Calls a hook, logging an exception instead of letting it stop the frame loop.
  static void Guard(const Component& c, const char* hook, const std::function<void()>& fn);

 private:
  struct HookList {
    std::vector<Behaviour*> items;
    bool dirty = false;
    void Add(Behaviour* b, int slot);
    void Remove(Behaviour* b, int slot);
    void Prepare(int slot);
  };
  struct TimedCall {
    Ref<Behaviour> target;
    size_t id;
    std::function<void()> fn;
    float due;
  };
  void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system);
  template <class F>
  void EachSystem(F&& call);
  void RunFirstFrames();
  void RunPhysics();
  void RunHook(int slot);
  void RunTimedCalls();
  void FlushDestroyQueue();
  void Wake(const std::vector<SceneObject*>& roots);
  void Deactivate(SceneObject& root);
  void DestroyObjectNow(SceneObject& object);
  void DestroyComponentNow(Component& component);

  static Runtime* _instance;
  std::unique_ptr<Platform> _platform;
  RoutineScheduler _routines;
  std::vector<std::unique_ptr<EngineSystem>> _systems;
  std::vector<EngineSystem*> _systemOrder;
  std::unordered_map<std::type_index, EngineSystem*> _systemIndex;
  std::vector<std::unique_ptr<Scene>> _scenes;
  Scene* _active = nullptr;
  Scene* _kept = nullptr;
  HookList _hooks[3];
  std::vector<Behaviour*> _firstFramePending;
  std::vector<TimedCall> _timedCalls;
  std::vector<TimedCall> _dueCalls;  // the batch running this frame
  std::vector<TimedCall> _laterCalls;  // the calls not yet due, while the due ones are sorted out
  ReusedList<EngineSystem*> _phaseSystems;
  std::vector<ObjectId> _destroyQueue;
  std::vector<std::pair<ObjectId, float>> _delayedDestroys;
  double _lastFrameStart = -1;
  FramePhaseTimes _phases;
  float _physicsAccumulator = 0;
  bool _quit = false;
};

// Shorthands in the spirit of the engine's vocabulary.
inline void Destroy(Object* o, float delaySeconds = 0) { Runtime::Destroy(o, delaySeconds); }
inline void Destroy(Object& o, float delaySeconds = 0) { Runtime::Destroy(&o, delaySeconds); }
inline void DestroyImmediate(Object* o) { Runtime::DestroyImmediate(o); }
inline void KeepAcrossLoads(SceneObject& o) { Runtime::KeepAcrossLoads(o); }

}  // namespace engine
