/*
 * Answers which Java method, constructor or field suits a call from C++, using reflection once per
 * question and a cache afterwards. A class entry comes from a process-wide registry. Looking up a
 * method or constructor collects candidates of the right name and parameter count, scores each
 * against the argument values, and returns the highest. Fields are found by name alone. Cached
 * members hold JNI global references to their types, and the returned pointers stay valid because
 * map entries are not erased and do not move. The two levels of mutex guard the maps, while the
 * reflection calls run outside the locks.
 */
#include "engine/java/JniClassInfo.h"

#include <unordered_map>

#include "engine/java/JavaRef.h"
#include "engine/java/JniRuntime.h"

namespace engine {
namespace {

constexpr jint STATIC_MODIFIER = 0x0008;  // java.lang.reflect.Modifier.STATIC

// The mutex covers the map only. Each entry sits behind a unique_ptr, so its address survives a
// rehash and For can hand out plain pointers.
struct Registry {
  std::mutex mutex;
  std::unordered_map<std::string, std::unique_ptr<JniClassInfo>> byName;
};

Registry& TheRegistry() {
  static Registry* r = new Registry();  // lives with the JVM, for the whole process
  return *r;
}

// Builds the cache key, so that "max" with two parameters is "s:max:2" when static and "i:max:2"
// otherwise. Fields leave the arity at 0; they have a map of their own, so they cannot collide
// with methods that take no arguments.
std::string Key(bool isStatic, const std::string& name, size_t arity = 0) {
  return (isStatic ? "s:" : "i:") + name + ":" + std::to_string(arity);
}

}  // namespace

// Expects names as Class.getName gives them. Whatever is not in the table counts as a plain
// reference: int[] is named "[I" and so becomes L, not I.
char JniClassInfo::TypeCode(const std::string& n) {
  static const std::unordered_map<std::string, char> PRIMITIVES = {
      {"void", 'V'}, {"boolean", 'Z'}, {"byte", 'B'},  {"char", 'C'},   {"short", 'S'},
      {"int", 'I'},  {"long", 'J'},    {"float", 'F'}, {"double", 'D'}, {"java.lang.String", 'T'}};
  auto it = PRIMITIVES.find(n);
  return it == PRIMITIVES.end() ? 'L' : it->second;
}

JniClassInfo* JniClassInfo::For(JniRuntime& rt, JNIEnv* env, jclass cls) {
  std::string name = rt.ClassName(env, cls);
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto& slot = r.byName[name];
  // The first caller fills the slot while still holding the lock, so one name gets one entry. The
  // global reference is needed because cls may be a local one that dies with the caller's frame.
  if (!slot) slot.reset(new JniClassInfo(rt, static_cast<jclass>(env->NewGlobalRef(cls)), name));
  return slot.get();
}

// Fills in the parameter codes and classes of a reflected method or constructor, in step with each
// other. The classes become global references that JniMember does not release itself, so a caller
// that drops the member must delete them.
bool JniClassInfo::Describe(JNIEnv* env, jobject reflected, jmethodID parameters, JniMember& out) {
  auto types = static_cast<jobjectArray>(env->CallObjectMethod(reflected, parameters));
  if (env->ExceptionCheck() || !types) {
    env->ExceptionClear();
    return false;
  }
  jsize n = env->GetArrayLength(types);
  for (jsize i = 0; i < n; ++i) {
    auto type = static_cast<jclass>(env->GetObjectArrayElement(types, i));
    out.params += TypeCode(_rt.ClassName(env, type));
    out.paramClasses.push_back(static_cast<jclass>(env->NewGlobalRef(type)));
    env->DeleteLocalRef(type);
  }
  return true;
}

// Returns the candidates for one name, kind and arity, empty when there are none. Two threads may
// both run the reflection for a new key; emplace keeps the first result and both return that
// entry.
const JniClassInfo::Candidates& JniClassInfo::MethodsNamed(JNIEnv* env, const std::string& name, bool isStatic,
                                                           size_t arity) {
  std::string key = Key(isStatic, name, arity);
  {
    std::lock_guard lock(_mutex);
    if (auto it = _methods.find(key); it != _methods.end()) return it->second;
  }
  const auto& k = _rt.K();
  Candidates found;
  auto collect = [&](jobjectArray methods) {
    jsize n = methods ? env->GetArrayLength(methods) : 0;
    for (jsize i = 0; i < n; ++i) {
      // One frame per method keeps local references from piling up over a long list, also on the
      // paths that continue early.
      JniRuntime::LocalFrame frame(env);
      jobject m = env->GetObjectArrayElement(methods, i);
      auto mname = static_cast<jstring>(env->CallObjectMethod(m, k.methodName));
      if (_rt.Utf8(env, mname) != name) continue;
      bool mstatic = (env->CallIntMethod(m, k.methodModifiers) & STATIC_MODIFIER) != 0;
      if (mstatic != isStatic) continue;
      JniMember member;
      if (!Describe(env, m, k.methodParameters, member) || member.params.size() != arity) {
        for (jclass c : member.paramClasses) env->DeleteGlobalRef(c);
        continue;
      }
      member.method = env->FromReflectedMethod(m);
      auto ret = static_cast<jclass>(env->CallObjectMethod(m, k.methodReturn));
      member.result = TypeCode(_rt.ClassName(env, ret));
      bool seen = false;
      // A public method declared by the class itself turns up in both getMethods and
      // getDeclaredMethods. The method ID tells that it is the same one.
      for (auto& f : found) seen = seen || f.method == member.method;
      if (seen) {
        for (jclass c : member.paramClasses) env->DeleteGlobalRef(c);
      } else {
        found.push_back(std::move(member));
      }
    }
  };
  {
    // Public methods, inherited ones included; then the non-public ones of the class and its parents.
    JniRuntime::LocalFrame frame(env);
    collect(static_cast<jobjectArray>(env->CallObjectMethod(_class, k.getMethods)));
    jclass c = _class;
    // getSuperclass gives null above java.lang.Object, and for an interface, which ends the walk.
    // A pending exception ends it too, as no further Java call may be made until it is cleared.
    while (c && !env->ExceptionCheck()) {
      collect(static_cast<jobjectArray>(env->CallObjectMethod(c, k.getDeclaredMethods)));
      c = static_cast<jclass>(env->CallObjectMethod(c, k.getSuperclass));
    }
    if (env->ExceptionCheck()) env->ExceptionClear();
  }
  std::lock_guard lock(_mutex);
  auto [it, added] = _methods.emplace(key, std::move(found));
  return it->second;
}

const JniMember* JniClassInfo::Method(JNIEnv* env, const std::string& name, bool isStatic,
                                      const std::vector<JavaValue>& args) {
  return Best(env, MethodsNamed(env, name, isStatic, args.size()), args);
}

const JniMember* JniClassInfo::Constructor(JNIEnv* env, const std::vector<JavaValue>& args) {
  // No Java method can be called "<init>", so constructors can share the method map.
  std::string key = Key(false, "<init>", args.size());
  const Candidates* candidates = nullptr;
  {
    std::lock_guard lock(_mutex);
    if (auto it = _methods.find(key); it != _methods.end()) candidates = &it->second;
  }
  if (!candidates) {
    Candidates found;
    JniRuntime::LocalFrame frame(env);
    // getConstructors lists public constructors only, unlike the method search, which also takes
    // in non-public ones.
    auto ctors = static_cast<jobjectArray>(env->CallObjectMethod(_class, _rt.K().getConstructors));
    jsize n = ctors && !env->ExceptionCheck() ? env->GetArrayLength(ctors) : 0;
    if (env->ExceptionCheck()) env->ExceptionClear();
    for (jsize i = 0; i < n; ++i) {
      JniRuntime::LocalFrame inner(env);
      jobject c = env->GetObjectArrayElement(ctors, i);
      JniMember member;
      if (Describe(env, c, _rt.K().constructorParameters, member) && member.params.size() == args.size()) {
        member.method = env->FromReflectedMethod(c);
        found.push_back(std::move(member));
      } else {
        for (jclass p : member.paramClasses) env->DeleteGlobalRef(p);
      }
    }
    std::lock_guard lock(_mutex);
    candidates = &_methods.emplace(key, std::move(found)).first->second;
  }
  return Best(env, *candidates, args);
}

const JniMember* JniClassInfo::Field(JNIEnv* env, const std::string& name, bool isStatic) {
  std::string key = Key(isStatic, name);
  {
    std::lock_guard lock(_mutex);
    // An entry with a null field ID is a remembered miss and spares the reflection.
    if (auto it = _fields.find(key); it != _fields.end()) return it->second.field ? &it->second : nullptr;
  }
  const auto& k = _rt.K();
  JniMember member;
  {
    JniRuntime::LocalFrame frame(env);
    jstring jname = _rt.NewString(env, name);
    // getField finds public fields, inherited ones included; getDeclaredField the others, class by class.
    auto lookUp = [&](jclass c, jmethodID how) -> jobject {
      jobject f = env->CallObjectMethod(c, how, jname);
      if (env->ExceptionCheck()) {
        env->ExceptionClear();  // NoSuchFieldException
        return nullptr;
      }
      return f;
    };
    jobject f = lookUp(_class, k.getField);
    for (jclass c = _class; !f && c; c = static_cast<jclass>(env->CallObjectMethod(c, k.getSuperclass)))
      f = lookUp(c, k.getDeclaredField);
    // A field of the right name but the wrong kind counts as a miss. The search does not go on to
    // a parent's field of the same name.
    if (f && ((env->CallIntMethod(f, k.fieldModifiers) & STATIC_MODIFIER) != 0) == isStatic) {
      auto type = static_cast<jclass>(env->CallObjectMethod(f, k.fieldType));
      member.field = env->FromReflectedField(f);
      member.result = TypeCode(_rt.ClassName(env, type));
      member.resultClass = static_cast<jclass>(env->NewGlobalRef(type));
    }
  }
  std::lock_guard lock(_mutex);
  auto& slot = _fields.emplace(key, std::move(member)).first->second;  // misses are remembered too
  return slot.field ? &slot : nullptr;
}

// Adds up the fits, starting from 1 so that a candidate without parameters still beats the initial
// 0. One argument that does not fit rules the candidate out. For an Int and a String, (long,
// String) scores 1+3+4 = 8 and (int, Object) scores 1+4+2 = 7, so the first wins. On a tie the
// earlier candidate stays, which favours what getMethods listed. Candidates must already have as
// many parameters as there are arguments.
const JniMember* JniClassInfo::Best(JNIEnv* env, const Candidates& candidates,
                                    const std::vector<JavaValue>& args) const {
  const JniMember* best = nullptr;
  int bestScore = 0;
  for (const auto& c : candidates) {
    int score = 1;
    for (size_t i = 0; i < args.size() && score > 0; ++i) {
      int fit = Fit(env, c.params[i], c.paramClasses[i], args[i]);
      score = fit ? score + fit : 0;
    }
    if (score > bestScore) {
      best = &c;
      bestScore = score;
    }
  }
  return best;
}

int JniClassInfo::Fit(JNIEnv* env, char code, jclass type, const JavaValue& v) const {
  const auto& k = _rt.K();
  bool reference = code == 'T' || code == 'L';
  // A primitive can also go to a reference parameter that accepts its box, such as Integer, Number
  // or Object. This scores lowest, so a primitive parameter is preferred.
  auto boxes = [&](jclass box) { return reference && env->IsAssignableFrom(box, type) ? 1 : 0; };
  using K = JavaValue::Kind;
  switch (v.GetKind()) {
    case K::Null: return reference ? 1 : 0;
    case K::Bool: return code == 'Z' ? 3 : boxes(k.boolean);
    case K::Int:
      if (code == 'I') return 4;
      if (code == 'J') return 3;
      if (code == 'F' || code == 'D') return 2;
      if (code == 'S' || code == 'B' || code == 'C') return 1;
      return boxes(k.integer);
    case K::Long:
      if (code == 'J') return 4;
      if (code == 'F' || code == 'D') return 2;
      // A Long is accepted for an int parameter, but at the lowest score, so that a long, float or
      // double overload comes first.
      if (code == 'I') return 1;
      return boxes(k.longClass);
    case K::Double:
      if (code == 'D') return 4;
      if (code == 'F') return 3;
      return boxes(k.doubleClass);
    // String itself scores 4; a wider type such as CharSequence or Object scores 2.
    case K::String: return code == 'T' ? 4 : (reference && env->IsAssignableFrom(k.string, type) ? 2 : 0);
    case K::Object: return reference && env->IsInstanceOf(v.AsRef()->Get(), type) ? 2 : 0;
  }
  return 0;
}

}  // namespace engine
