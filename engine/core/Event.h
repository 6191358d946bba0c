// Multicast callback list. Listeners are added and removed by (owner, member function), so removal
// finds the same listener. A broadcast calls the list as it stood when the broadcast began; a listener
// removed meanwhile is skipped, and an owner that was destroyed is skipped and dropped.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

template <class... Args>
class Event {
 public:
  template <class T>
  void Add(T* owner, void (T::*method)(Args...)) {
    if (Contains(owner, method)) return;
    auto l = std::make_shared<Listener>();
    l->owner = owner;
    l->key = MethodKey(method);
    if constexpr (std::is_base_of_v<Object, T>) l->ownerId = static_cast<Object*>(owner)->Id();
    l->call = [owner, method](Args... args) { (owner->*method)(args...); };
    _listeners.push_back(std::move(l));
  }
  template <class T>
  void Remove(T* owner, void (T::*method)(Args...)) {
    auto key = MethodKey(method);
    for (auto it = _listeners.begin(); it != _listeners.end(); ++it) {
      if ((*it)->owner == owner && (*it)->key == key) {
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
    for (auto& l : _listeners)
      if (l->owner == owner && l->key == key) return true;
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
      l->call(args...);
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
  template <class M>
  static std::vector<unsigned char> MethodKey(M method) {
    std::vector<unsigned char> k(sizeof(M) + sizeof(size_t));
    std::memcpy(k.data(), &method, sizeof(M));
    size_t h = typeid(M).hash_code();
    std::memcpy(k.data() + sizeof(M), &h, sizeof(size_t));
    return k;
  }
  void Drop(Listener* l) {
    l->removed = true;
    std::erase_if(_listeners, [l](auto& p) { return p.get() == l; });
  }
  std::vector<std::shared_ptr<Listener>> _listeners;
  int _nextToken = 0;
};

}  // namespace engine
