// Multicast callback list. Listeners are added and removed by (owner, member function), so removal
// finds the same listener; an owner that is an engine object is known by its object id, so a new
// component that happens to sit at a destroyed one's address is a new owner. A broadcast calls the list
// as it stood when the broadcast began; a listener removed meanwhile is skipped, and an owner that was
// destroyed is skipped and dropped. A listener that throws is logged with its owner's path and the
// broadcast goes on to the rest.
#pragma once

#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

namespace event_detail {
// Logs an exception thrown by a listener, naming the owner's scene path when it has one.
void LogListenerFailure(ObjectId owner, const char* what);
}  // namespace event_detail

template <class... Args>
class Event {
 public:
  template <class T>
  void Add(T* owner, void (T::*method)(Args...)) {
    DropDeadOwners();
    if (Contains(owner, method)) return;
    auto l = std::make_shared<Listener>();
    l->owner = owner;
    l->key = MethodKey(method);
    l->ownerId = IdOf(owner);
    l->call = [owner, method](Args... args) { (owner->*method)(args...); };
    _listeners.push_back(std::move(l));
  }
  template <class T>
  void Remove(T* owner, void (T::*method)(Args...)) {
    auto key = MethodKey(method);
    for (auto it = _listeners.begin(); it != _listeners.end(); ++it) {
      if (Owns(**it, owner, IdOf(owner)) && (*it)->key == key) {
        (*it)->removed = true;
        _listeners.erase(it);
        return;
      }
    }
  }
  // A free callback, removed by the token it returns.
  int Add(std::function<void(Args...)> fn) {
    auto l = std::make_shared<Listener>();
    l->token = ++_nextToken;
    l->call = std::move(fn);
    _listeners.push_back(l);
    return l->token;
  }
  void Remove(int token) {
    for (auto it = _listeners.begin(); it != _listeners.end(); ++it) {
      if ((*it)->token == token) {
        (*it)->removed = true;
        _listeners.erase(it);
        return;
      }
    }
  }
  template <class T>
  bool Contains(T* owner, void (T::*method)(Args...)) const {
    auto key = MethodKey(method);
    ObjectId id = IdOf(owner);
    for (auto& l : _listeners)
      if (Owns(*l, owner, id) && l->key == key) return true;
    return false;
  }
  bool HasListeners() const { return !_listeners.empty(); }
  size_t ListenerCount() const { return _listeners.size(); }
  void Clear() {
    for (auto& l : _listeners) l->removed = true;
    _listeners.clear();
  }

  void Invoke(Args... args) {
    auto snapshot = _listeners;
    for (auto& l : snapshot) {
      if (l->removed) continue;
      if (l->ownerId && !Object::Find(l->ownerId)) {
        Drop(l.get());
        continue;
      }
      try {
        l->call(args...);
      } catch (const std::exception& e) {
        event_detail::LogListenerFailure(l->ownerId, e.what());
      } catch (...) {
        event_detail::LogListenerFailure(l->ownerId, "unknown exception");
      }
    }
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Listener {
    const void* owner = nullptr;
    ObjectId ownerId{};
    std::vector<unsigned char> key;
    int token = 0;
    bool removed = false;
    std::function<void(Args...)> call;
  };
  template <class T>
  static ObjectId IdOf(T* owner) {
    if constexpr (std::is_base_of_v<Object, T>) {
      return owner ? static_cast<const Object*>(owner)->Id() : ObjectId{};
    } else {
      return {};
    }
  }
  // Engine objects are matched by id (a dead owner's id never comes back); other owners by address.
  static bool Owns(const Listener& l, const void* owner, ObjectId id) {
    if (id || l.ownerId) return l.ownerId == id;
    return l.owner == owner && l.token == 0;
  }
  template <class M>
  static std::vector<unsigned char> MethodKey(M method) {
    std::vector<unsigned char> k(sizeof(M) + sizeof(size_t));
    std::memcpy(k.data(), &method, sizeof(M));
    size_t h = typeid(M).hash_code();
    std::memcpy(k.data() + sizeof(M), &h, sizeof(size_t));
    return k;
  }
  void DropDeadOwners() {
    std::erase_if(_listeners, [](auto& l) {
      bool dead = l->ownerId && !Object::Find(l->ownerId);
      if (dead) l->removed = true;
      return dead;
    });
  }
  void Drop(Listener* l) {
    l->removed = true;
    std::erase_if(_listeners, [l](auto& p) { return p.get() == l; });
  }
  std::vector<std::shared_ptr<Listener>> _listeners;
  int _nextToken = 0;
};

}  // namespace engine
