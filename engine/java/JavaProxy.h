// A Java interface implemented in C++: each method of the interface that C++ answers gets a handler,
// and the proxy passes to Java wherever the interface is expected.
//
//   JavaProxy callback("com.example.WebViewCallback");
//   callback.On("redirectURL", [](std::string url) { return url; })
//           .On("closeBrowserView", [flag](int32_t result) { flag->store(result); });
//   plugin.Call("loadWebView", url, 0, callback);
//
// Java may call a handler on any of its threads, outside the frame loop, and the proxy lives as long
// as Java holds it. A handler therefore touches no scene state itself: it sets a flag that a
// component polls every frame, or hands its work over with MainThread::Post, and it captures values
// or shared state, never raw pointers to components. A method without a handler answers null, 0 or
// false; an exception thrown by a handler reaches the Java caller as a RuntimeException.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/java/JavaObject.h"

namespace engine {

class JavaProxy {
 public:
  using Handler = std::function<JavaValue(const std::vector<JavaValue>& args)>;

  explicit JavaProxy(std::string interfaceName);

  const std::string& InterfaceName() const;
  // Answers method with a handler whose parameters and result are converted from and to Java values
  // (bool, integers, floating point, std::string, JavaObject, JavaValue).
  template <class F>
  JavaProxy& On(const std::string& method, F handler) {
    return OnValues(method, Wrap(std::function(std::move(handler))));
  }
  JavaProxy& OnValues(const std::string& method, Handler handler);

  // The Java object implementing the interface, made at first use; null when the bridge is not
  // available or the interface is unknown.
  JavaObject Object() const;
  operator JavaValue() const { return Object(); }  // NOLINT: proxies pass as arguments

  struct State;
  struct ObjectCache;

 private:
  template <class R, class... A>
  static Handler Wrap(std::function<R(A...)> fn) {
    return [fn = std::move(fn)](const std::vector<JavaValue>& args) -> JavaValue {
      auto arg = [&args](size_t i) -> const JavaValue& {
        static const JavaValue NONE;
        return i < args.size() ? args[i] : NONE;
      };
      auto call = [&]<size_t... I>(std::index_sequence<I...>) { return fn(JavaValueAs<std::decay_t<A>>(arg(I))...); };
      if constexpr (std::is_void_v<R>) {
        call(std::index_sequence_for<A...>{});
        return {};
      } else {
        return JavaValue(call(std::index_sequence_for<A...>{}));
      }
    };
  }

  std::shared_ptr<State> _state;
  std::shared_ptr<ObjectCache> _cache;
};

}  // namespace engine
