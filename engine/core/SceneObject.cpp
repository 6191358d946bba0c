/*
 * Keeps the object tree, in which a placed object is owned by exactly one list: its parent's
 * children or its scene's roots. Changing parent moves that owning pointer through Detach into the
 * new list. Only a root stores its scene, so scene and activity are worked out by walking up the
 * parents. Changes that may alter activity compare it before and after, and tell the Runtime only
 * when the result differs.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

// The Transform must be the first component: GetTransform casts the front entry without checking
// it.
SceneObject::SceneObject(std::string n) : name(std::move(n)) {
  auto t = std::make_unique<Transform>();
  t->_owner = this;
  _components.push_back(std::move(t));
}

SceneObject::~SceneObject() {
  // Children first, then components in reverse order; hooks were run by the runtime before this.
  _children.clear();
  while (!_components.empty()) _components.pop_back();
}

// Exactly one of scene and parent is passed on; a child finds its scene through its root.
SceneObject& SceneObject::Create(std::string name, SceneObject* parent) {
  auto o = std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
  Runtime& rt = Runtime::Get();
  return rt.Adopt(std::move(o), parent ? nullptr : &rt.ActiveScene(), parent);
}

std::unique_ptr<SceneObject> SceneObject::CreatePrototype(std::string name) {
  return std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
}

// Null means the topmost object belongs to no scene, which is how IsPrototype recognises a
// prototype tree.
Scene* SceneObject::GetScene() const {
  const SceneObject* o = this;
  while (o->_parent) o = o->_parent;
  return o->_scene;
}

bool SceneObject::IsPrototype() const { return GetScene() == nullptr; }

bool SceneObject::ActiveInHierarchy() const {
  const SceneObject* o = this;
  for (; o; o = o->_parent) {
    if (!o->_activeSelf) return false;
    if (!o->_parent) break;
  }
  // The loop stops at the root, the one object that holds the scene pointer.
  return o && o->_scene && o->_scene->IsLoaded();
}

void SceneObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  bool before = ActiveInHierarchy();
  _activeSelf = active;
  bool after = ActiveInHierarchy();
  // Under an inactive parent both readings are false, so flipping the flag reports nothing.
  if (before != after) Runtime::Get().OnActiveChanged(*this, after);
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
  Component& ref = *component;
  if (auto* t = dynamic_cast<Transform*>(component.get())) {
    // Ownership passes to a Transform pointer for the same object, so ref stays valid.
    component.release();
    ReplaceTransform(std::unique_ptr<Transform>(t));
  } else {
    Attach(std::move(component));
  }
  return ref;
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  c->_owner = this;
  Component* raw = c.get();
  _components.push_back(std::move(c));
  if (ActiveInHierarchy()) {
    raw->Wake();
    // Conditions are read again after Wake, in case waking disabled the component, deactivated the
    // object or already made it live.
    if (raw->IsEnabled() && ActiveInHierarchy() && !raw->_live) raw->GoLive();
  }
}

void SceneObject::ReplaceTransform(std::unique_ptr<Transform> t) {
  Transform& old = GetTransform();
  t->_owner = this;
  // Placement is copied before the assignment below destroys the old Transform; references to the
  // old one dangle afterwards.
  t->_localPosition = old._localPosition;
  t->_localEuler = old._localEuler;
  t->_localScale = old._localScale;
  _components.front() = std::move(t);
}

std::vector<std::unique_ptr<SceneObject>>& SceneObject::SiblingList() {
  if (_parent) return _parent->_children;
  assert(_scene);
  return _scene->_roots;
}

// The returned pointer is the sole owner, so dropping it destroys the object and its descendants.
std::unique_ptr<SceneObject> SceneObject::Detach() {
  if (!_parent && !_scene) return nullptr;  // a free prototype: the caller owns it already
  auto& list = SiblingList();
  auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
  assert(it != list.end());
  std::unique_ptr<SceneObject> self = std::move(*it);
  list.erase(it);
  _parent = nullptr;
  _scene = nullptr;
  return self;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPlacement) {
  if (parent == _parent) return;
  // Starts at parent itself, so an object cannot become its own child either.
  for (SceneObject* p = parent; p; p = p->_parent)
    if (p == this) return;  // would make a cycle
  Transform& t = GetTransform();
  // World values depend on the current ancestors and must be read before Detach cuts the link.
  Vec3 worldPos = t.position();
  Quat worldRot = t.rotation();
  Vec3 worldScale = t.lossyScale();
  bool before = ActiveInHierarchy();
  // Read before Detach clears it, so an object made a root stays in its scene. It is null inside a
  // prototype tree, whose child then joins the active scene.
  Scene* scene = GetScene();
  if (scene && scene == &Runtime::Get().KeptScene()) _kept = true;  // leaving the kept objects for a visit
  auto self = Detach();
  if (!self) return;  // a free prototype cannot be placed under another object this way
  if (parent) {
    _parent = parent;
    parent->_children.push_back(std::move(self));
  } else {
    // An object once kept across loads goes back to the kept objects, whichever scene it visited.
    if (_kept)
      _scene = &Runtime::Get().KeptScene();
    else
      _scene = scene ? scene : &Runtime::Get().ActiveScene();
    _scene->_roots.push_back(std::move(self));
  }
  if (keepWorldPlacement) {
    t.SetPosition(worldPos);
    t.SetRotation(worldRot);
    Vec3 ps = parent ? parent->GetTransform().lossyScale() : Vec3{1, 1, 1};
    // World scale 6 under a parent scale of 2 gives local 3; under 0 the 6 is kept to avoid
    // dividing by zero.
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    t.SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
  } else {
    // Local values stay, but the new parent can change the world placement, so the change is still
    // announced.
    t.Touch();
  }
  bool after = ActiveInHierarchy();
  if (before != after) Runtime::Get().OnActiveChanged(*this, after);
}

// Each pass matches one path part among direct children, the first of equal names winning.
// "Body/Wheel" finds Body, then sets start to 5 and looks for Wheel inside it; a failed part ends
// with null.
SceneObject* SceneObject::Find(const std::string& path) const {
  const SceneObject* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const SceneObject* next = nullptr;
    for (auto& c : cur->_children)
      if (c->name == part) {
        next = c.get();
        break;
      }
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<SceneObject*>(cur);
}

int SceneObject::SiblingIndex() const {
  if (!_parent && !_scene) return 0;
  auto& list = const_cast<SceneObject*>(this)->SiblingList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void SceneObject::SetSiblingIndex(int index) {
  if (!_parent && !_scene) return;
  auto& list = SiblingList();
  int cur = SiblingIndex();
  // Out-of-range requests land on the first or last place.
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (cur == index) return;
  auto self = std::move(list[cur]);
  list.erase(list.begin() + cur);
  // The index is the final position: moving A to 2 in A, B, C leaves B, C after the erase, then
  // gives B, C, A.
  list.insert(list.begin() + index, std::move(self));
  GetTransform().Touch();
}

void SceneObject::VisitDepthFirst(const std::function<void(SceneObject&)>& visit) const {
  visit(const_cast<SceneObject&>(*this));
  // Indexing with a fresh size each time lets the callback append children without invalidating
  // the loop; they are visited too.
  for (size_t i = 0; i < _children.size(); ++i) _children[i]->VisitDepthFirst(visit);
}

std::string SceneObject::Path() const {
  return _parent ? _parent->Path() + "/" + name : name;
}

}  // namespace engine
