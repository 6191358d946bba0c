/*
 * Does the JNI work behind classes, objects and proxies. Invoke, Construct, Get and Set share one
 * path: open a local frame, find the member through JniClassInfo, convert the JavaValues, run the
 * JNI function and check for a Java exception. The member's one-letter type code picks both the
 * conversion and the JNI function, and a null target selects static members. FromObject and
 * ToObject convert references, also for proxy calls. A member that is not found is logged and
 * gives an empty result, null or false.
 */
#include "engine/java/JniCall.h"

#include "engine/core/Log.h"
#include "engine/java/JavaRef.h"
#include "engine/java/JniClassInfo.h"
#include "engine/java/JniRuntime.h"

namespace engine {
namespace {

using Kind = JavaValue::Kind;

// Fills the one union member that belongs to the type code. The casts do not check ranges: 300 for
// 'B' would become 44, and 2.7 for 'I' becomes 2. A value of the wrong kind turns into 0 or false
// without notice, so the fit must be settled before. The default case makes a local reference,
// which the caller's frame has to cover.
jvalue ToJvalue(JniRuntime& rt, JNIEnv* env, char code, const JavaValue& v) {
  jvalue j{};
  switch (code) {
    case 'Z': j.z = v.AsBool() ? JNI_TRUE : JNI_FALSE; break;
    case 'B': j.b = static_cast<jbyte>(v.AsLong()); break;
    case 'C': j.c = static_cast<jchar>(v.AsLong()); break;
    case 'S': j.s = static_cast<jshort>(v.AsLong()); break;
    case 'I': j.i = static_cast<jint>(v.AsLong()); break;
    case 'J': j.j = static_cast<jlong>(v.AsLong()); break;
    case 'F': j.f = static_cast<jfloat>(v.AsDouble()); break;
    case 'D': j.d = v.AsDouble(); break;
    default: j.l = JniCall::ToObject(rt, env, v); break;
  }
  return j;
}

std::vector<jvalue> ToJvalues(JniRuntime& rt, JNIEnv* env, const JniMember& m, const std::vector<JavaValue>& args) {
  std::vector<jvalue> out(args.size());
  // The index into params is not checked: m must have been matched against these same arguments,
  // so that it has a code for each of them.
  for (size_t i = 0; i < args.size(); ++i) out[i] = ToJvalue(rt, env, m.params[i], args[i]);
  return out;
}

// Lets one line serve both call forms. Both function pointers must share the result type T, and
// cls is used only when target is null. The A variants of the JNI functions read arguments from a
// jvalue array, so values are not widened as they would be in a variable argument list.
template <class T>
T CallA(JNIEnv* env, jobject target, jclass cls, jmethodID id, const jvalue* args,
        T (JNIEnv::*instance)(jobject, jmethodID, const jvalue*),
        T (JNIEnv::*statics)(jclass, jmethodID, const jvalue*)) {
  return target ? (env->*instance)(target, id, args) : (env->*statics)(cls, id, args);
}

// The field counterpart of CallA: target decides between the two getters.
template <class T>
T GetF(JNIEnv* env, jobject target, jclass cls, jfieldID id, T (JNIEnv::*instance)(jobject, jfieldID),
       T (JNIEnv::*statics)(jclass, jfieldID)) {
  return target ? (env->*instance)(target, id) : (env->*statics)(cls, id);
}

// T is deduced from the value and from both setters, so the jvalue member passed in must have
// exactly the JNI type of the field.
template <class T>
void SetF(JNIEnv* env, jobject target, jclass cls, jfieldID id, T value, void (JNIEnv::*instance)(jobject, jfieldID, T),
          void (JNIEnv::*statics)(jclass, jfieldID, T)) {
  target ? (env->*instance)(target, id, value) : (env->*statics)(cls, id, value);
}

bool IsNumber(Kind k) { return k == Kind::Int || k == Kind::Long || k == Kind::Double; }

// A result of another kind than the C++ side asked for reads as empty; say so, as it is a mistake in
// the calling code.
void CheckKind(const JavaValue& got, Kind want, const JniClassInfo& info, const std::string& name) {
  Kind g = got.GetKind();
  // A wanted Null means that no kind was asked for, and a null result reads as empty in any case.
  // Numbers convert among themselves, so an int read as double passes, while a String read as int
  // is logged. The value itself is left as it is.
  bool fits = want == Kind::Null || g == Kind::Null || g == want || (IsNumber(want) && IsNumber(g));
  if (!fits) Log::Write("Java: ", info.Name(), ".", name, " gives ", ToString(g), ", read as ", ToString(want));
}

// The text of a pending exception is only made when there is one: most calls succeed.
bool Failed(JniRuntime& rt, JNIEnv* env, const JniClassInfo& info, const std::string& name) {
  return env->ExceptionCheck() && rt.Failed(env, info.Name() + "." + name);
}

// The code must be the one r was filled by, since reading another union member would give garbage.
// Small whole numbers and chars widen to Int, so 'A' arrives as 65, and a float widens to Double.
// 'V' has no case and gives Null.
JavaValue Primitive(char code, jvalue r) {
  switch (code) {
    case 'Z': return JavaValue(r.z != JNI_FALSE);
    case 'B': return JavaValue(static_cast<int32_t>(r.b));
    case 'C': return JavaValue(static_cast<int32_t>(r.c));
    case 'S': return JavaValue(static_cast<int32_t>(r.s));
    case 'I': return JavaValue(static_cast<int32_t>(r.i));
    case 'J': return JavaValue(static_cast<int64_t>(r.j));
    case 'F': return JavaValue(static_cast<double>(r.f));
    case 'D': return JavaValue(r.d);
    default: return {};
  }
}

}  // namespace

JavaValue JniCall::Invoke(JniRuntime& rt, JNIEnv* env, JniClassInfo& info, jobject target, const std::string& name,
                          const std::vector<JavaValue>& args, Kind want) {
  // Room for 16 local references and one more for each argument, as an argument may be boxed or
  // made into a Java string: 19 for three arguments.
  JniRuntime::LocalFrame frame(env, static_cast<jint>(16 + args.size()));
  const JniMember* m = info.Method(env, name, target == nullptr, args);
  if (!m) {
    Log::Write("Java: no ", target ? "" : "static ", "method ", info.Name(), ".", name, ArgumentList(args),
               " fits the arguments");
    return {};
  }
  std::vector<jvalue> a = ToJvalues(rt, env, *m, args);
  jclass c = info.Class();
  jmethodID id = m->method;
  // A primitive result lands in r and a reference in object; a void method fills neither.
  jvalue r{};
  jobject object = nullptr;
  switch (m->result) {
    case 'V': target ? env->CallVoidMethodA(target, id, a.data()) : env->CallStaticVoidMethodA(c, id, a.data()); break;
    case 'Z':
      r.z = CallA(env, target, c, id, a.data(), &JNIEnv::CallBooleanMethodA, &JNIEnv::CallStaticBooleanMethodA);
      break;
    case 'B':
      r.b = CallA(env, target, c, id, a.data(), &JNIEnv::CallByteMethodA, &JNIEnv::CallStaticByteMethodA);
      break;
    case 'C':
      r.c = CallA(env, target, c, id, a.data(), &JNIEnv::CallCharMethodA, &JNIEnv::CallStaticCharMethodA);
      break;
    case 'S':
      r.s = CallA(env, target, c, id, a.data(), &JNIEnv::CallShortMethodA, &JNIEnv::CallStaticShortMethodA);
      break;
    case 'I': r.i = CallA(env, target, c, id, a.data(), &JNIEnv::CallIntMethodA, &JNIEnv::CallStaticIntMethodA); break;
    case 'J':
      r.j = CallA(env, target, c, id, a.data(), &JNIEnv::CallLongMethodA, &JNIEnv::CallStaticLongMethodA);
      break;
    case 'F':
      r.f = CallA(env, target, c, id, a.data(), &JNIEnv::CallFloatMethodA, &JNIEnv::CallStaticFloatMethodA);
      break;
    case 'D':
      r.d = CallA(env, target, c, id, a.data(), &JNIEnv::CallDoubleMethodA, &JNIEnv::CallStaticDoubleMethodA);
      break;
    default:
      object = CallA(env, target, c, id, a.data(), &JNIEnv::CallObjectMethodA, &JNIEnv::CallStaticObjectMethodA);
      break;
  }
  // This has to come before the result is used: after an exception it means nothing, and most JNI
  // functions must not be called while one is pending.
  if (Failed(rt, env, info, name)) return {};
  // The codes 'T' and 'L' both mark references, the only results where the wanted kind steers the
  // conversion.
  JavaValue result = m->result == 'T' || m->result == 'L' ? FromObject(rt, env, object, want) : Primitive(m->result, r);
  CheckKind(result, want, info, name);
  return result;
}

std::shared_ptr<JavaRef> JniCall::Construct(JniRuntime& rt, JNIEnv* env, JniClassInfo& info,
                                            const std::vector<JavaValue>& args) {
  JniRuntime::LocalFrame frame(env, static_cast<jint>(16 + args.size()));
  const JniMember* m = info.Constructor(env, args);
  if (!m) {
    Log::Write("Java: no constructor ", info.Name(), ArgumentList(args), " fits the arguments");
    return nullptr;
  }
  std::vector<jvalue> a = ToJvalues(rt, env, *m, args);
  jobject object = env->NewObjectA(info.Class(), m->method, a.data());
  if (rt.Failed(env, "new " + info.Name())) return nullptr;
  // The new object is known only by a local reference of this frame, so it is handed out as a
  // global one that outlives it.
  return JavaRef::FromLocal(env, object);
}

JavaValue JniCall::Get(JniRuntime& rt, JNIEnv* env, JniClassInfo& info, jobject target, const std::string& name,
                       Kind want) {
  JniRuntime::LocalFrame frame(env);
  const JniMember* f = info.Field(env, name, target == nullptr);
  if (!f) {
    Log::Write("Java: no ", target ? "" : "static ", "field ", info.Name(), ".", name);
    // A field that holds null also gives an empty value, so only the log line tells the two apart.
    return {};
  }
  jclass c = info.Class();
  jfieldID id = f->field;
  jvalue r{};
  jobject object = nullptr;
  switch (f->result) {
    case 'Z': r.z = GetF(env, target, c, id, &JNIEnv::GetBooleanField, &JNIEnv::GetStaticBooleanField); break;
    case 'B': r.b = GetF(env, target, c, id, &JNIEnv::GetByteField, &JNIEnv::GetStaticByteField); break;
    case 'C': r.c = GetF(env, target, c, id, &JNIEnv::GetCharField, &JNIEnv::GetStaticCharField); break;
    case 'S': r.s = GetF(env, target, c, id, &JNIEnv::GetShortField, &JNIEnv::GetStaticShortField); break;
    case 'I': r.i = GetF(env, target, c, id, &JNIEnv::GetIntField, &JNIEnv::GetStaticIntField); break;
    case 'J': r.j = GetF(env, target, c, id, &JNIEnv::GetLongField, &JNIEnv::GetStaticLongField); break;
    case 'F': r.f = GetF(env, target, c, id, &JNIEnv::GetFloatField, &JNIEnv::GetStaticFloatField); break;
    case 'D': r.d = GetF(env, target, c, id, &JNIEnv::GetDoubleField, &JNIEnv::GetStaticDoubleField); break;
    default: object = GetF(env, target, c, id, &JNIEnv::GetObjectField, &JNIEnv::GetStaticObjectField); break;
  }
  if (Failed(rt, env, info, name)) return {};
  JavaValue result = f->result == 'T' || f->result == 'L' ? FromObject(rt, env, object, want) : Primitive(f->result, r);
  CheckKind(result, want, info, name);
  return result;
}

bool JniCall::Set(JniRuntime& rt, JNIEnv* env, JniClassInfo& info, jobject target, const std::string& name,
                  const JavaValue& value) {
  JniRuntime::LocalFrame frame(env);
  const JniMember* f = info.Field(env, name, target == nullptr);
  if (!f) {
    Log::Write("Java: no ", target ? "" : "static ", "field ", info.Name(), ".", name);
    return false;
  }
  // Without this check ToJvalue would quietly replace a mismatch: the text "5" for an int field
  // would be written as 0.
  if (!info.Fit(env, f->result, f->resultClass, value)) {
    Log::Write("Java: a ", ToString(value.GetKind()), " value does not fit field ", info.Name(), ".", name);
    return false;
  }
  // For a reference field this may create a local reference; it is needed only until the store
  // below, after which the field itself keeps the object alive.
  jvalue v = ToJvalue(rt, env, f->result, value);
  jclass c = info.Class();
  jfieldID id = f->field;
  switch (f->result) {
    case 'Z': SetF(env, target, c, id, v.z, &JNIEnv::SetBooleanField, &JNIEnv::SetStaticBooleanField); break;
    case 'B': SetF(env, target, c, id, v.b, &JNIEnv::SetByteField, &JNIEnv::SetStaticByteField); break;
    case 'C': SetF(env, target, c, id, v.c, &JNIEnv::SetCharField, &JNIEnv::SetStaticCharField); break;
    case 'S': SetF(env, target, c, id, v.s, &JNIEnv::SetShortField, &JNIEnv::SetStaticShortField); break;
    case 'I': SetF(env, target, c, id, v.i, &JNIEnv::SetIntField, &JNIEnv::SetStaticIntField); break;
    case 'J': SetF(env, target, c, id, v.j, &JNIEnv::SetLongField, &JNIEnv::SetStaticLongField); break;
    case 'F': SetF(env, target, c, id, v.f, &JNIEnv::SetFloatField, &JNIEnv::SetStaticFloatField); break;
    case 'D': SetF(env, target, c, id, v.d, &JNIEnv::SetDoubleField, &JNIEnv::SetStaticDoubleField); break;
    default: SetF(env, target, c, id, v.l, &JNIEnv::SetObjectField, &JNIEnv::SetStaticObjectField); break;
  }
  return !Failed(rt, env, info, name);
}

// Turns a reference into the C++ value that its own class calls for. The wanted kind matters in
// two cases only: Object skips all unboxing, so even a Java String stays an object, and String
// adds the toString fallback below. An Integer asked for as String therefore still comes back as
// Int. The reference o stays the caller's.
JavaValue JniCall::FromObject(JniRuntime& rt, JNIEnv* env, jobject o, Kind want) {
  if (!o) return {};
  if (want == Kind::Object) return JavaValue(JavaRef::FromLocal(env, o));
  const auto& k = rt.K();
  if (env->IsInstanceOf(o, k.string)) return JavaValue(rt.Utf8(env, static_cast<jstring>(o)));
  if (env->IsInstanceOf(o, k.boolean)) return JavaValue(env->CallBooleanMethod(o, k.booleanValue) != JNI_FALSE);
  // One longValue call serves all three boxes, and the cast loses nothing because none of them is
  // wider than 32 bits.
  if (env->IsInstanceOf(o, k.integer) || env->IsInstanceOf(o, k.shortClass) || env->IsInstanceOf(o, k.byteClass))
    return JavaValue(static_cast<int32_t>(env->CallLongMethod(o, k.longValue)));
  if (env->IsInstanceOf(o, k.longClass)) return JavaValue(static_cast<int64_t>(env->CallLongMethod(o, k.longValue)));
  if (env->IsInstanceOf(o, k.doubleClass) || env->IsInstanceOf(o, k.floatClass))
    return JavaValue(env->CallDoubleMethod(o, k.doubleValue));
  // Character is not a java.lang.Number, so it needs its own accessor; the result is the UTF-16
  // code unit.
  if (env->IsInstanceOf(o, k.character)) return JavaValue(static_cast<int32_t>(env->CallCharMethod(o, k.charValue)));
  if (want == Kind::String) {
    auto text = static_cast<jstring>(env->CallObjectMethod(o, k.toString));
    // toString may be the app's own Java code and may throw, so check before the text is read.
    if (rt.Failed(env, "toString")) return {};
    JavaValue v(rt.Utf8(env, text));
    env->DeleteLocalRef(text);
    return v;
  }
  // An object that is none of the above stays an object even where a number was wanted; Invoke and
  // Get then log the mismatch through CheckKind, and it reads as 0.
  return JavaValue(JavaRef::FromLocal(env, o));
}

// Gives a new local reference, or null, that belongs to the caller's frame. The box follows the
// kind of the value and not the parameter it is meant for, so a C++ float, held as Double, is
// boxed as a double.
jobject JniCall::ToObject(JniRuntime& rt, JNIEnv* env, const JavaValue& v) {
  const auto& k = rt.K();
  jvalue a{};
  switch (v.GetKind()) {
    case Kind::Null: return nullptr;
    case Kind::Bool:
      a.z = v.AsBool() ? JNI_TRUE : JNI_FALSE;
      return env->CallStaticObjectMethodA(k.boolean, k.booleanOf, &a);
    case Kind::Int: a.i = v.AsInt(); return env->CallStaticObjectMethodA(k.integer, k.integerOf, &a);
    case Kind::Long: a.j = v.AsLong(); return env->CallStaticObjectMethodA(k.longClass, k.longOf, &a);
    case Kind::Double: a.d = v.AsDouble(); return env->CallStaticObjectMethodA(k.doubleClass, k.doubleOf, &a);
    case Kind::String: return rt.NewString(env, v.AsString());
    // A separate local reference, so the result does not depend on how long the C++ value holds
    // its global one. The JavaValue constructor gives the kind Object only to a non-null
    // reference.
    case Kind::Object: return env->NewLocalRef(v.AsRef()->Get());
  }
  return nullptr;
}

// Lists kinds and not values, for the log: "text", 3 and null give (String, int, null), and no
// arguments give ().
std::string JniCall::ArgumentList(const std::vector<JavaValue>& args) {
  std::string s = "(";
  for (size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + std::string(ToString(args[i].GetKind()));
  return s + ")";
}

}  // namespace engine
