// Routes the methods of a Java interface to handlers written in C++ (the engine's Java bridge).
// The class is compiled into the engine and defined at run time where the app does not ship it.
package engine.bridge;

import java.lang.ref.Cleaner;
import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;

public final class NativeProxyHandler implements InvocationHandler {
  private static final Cleaner CLEANER = Cleaner.create();

  private final long id;
  private final String interfaceName;

  private NativeProxyHandler(long id, String interfaceName) {
    this.id = id;
    this.interfaceName = interfaceName;
    // The C++ side lives as long as this handler: Java may keep a callback long after the call that
    // handed it over.
    final long handle = id;
    CLEANER.register(this, () -> release(handle));
  }

  public static Object create(Class<?> iface, long id) {
    return Proxy.newProxyInstance(
        iface.getClassLoader(), new Class<?>[] {iface}, new NativeProxyHandler(id, iface.getName()));
  }

  @Override
  public Object invoke(Object proxy, Method method, Object[] args) {
    if (method.getDeclaringClass() == Object.class) {
      switch (method.getName()) {
        case "equals":
          return proxy == args[0];
        case "hashCode":
          return System.identityHashCode(proxy);
        default:
          return "NativeProxy[" + interfaceName + "]";
      }
    }
    Object result = call(id, method.getName(), args == null ? new Object[0] : args);
    return adapt(result, method.getReturnType());
  }

  // C++ answers with Integer, Long, Double, Boolean or String; the proxy must return the declared
  // type (a wrong box would be a ClassCastException, a null for a primitive a NullPointerException).
  private static Object adapt(Object r, Class<?> type) {
    if (type == void.class) return null;
    if (type == boolean.class) return r instanceof Boolean ? r : Boolean.FALSE;
    if (type.isPrimitive()) {
      Number n = r instanceof Number ? (Number) r : Integer.valueOf(0);
      if (type == int.class) return n.intValue();
      if (type == long.class) return n.longValue();
      if (type == double.class) return n.doubleValue();
      if (type == float.class) return n.floatValue();
      if (type == short.class) return n.shortValue();
      if (type == byte.class) return n.byteValue();
      return (char) n.intValue();
    }
    if (r == null || type.isInstance(r)) return r;
    if (type == String.class) return r.toString();
    if (r instanceof Number) {
      Number n = (Number) r;
      if (type == Integer.class) return n.intValue();
      if (type == Long.class) return n.longValue();
      if (type == Double.class) return n.doubleValue();
      if (type == Float.class) return n.floatValue();
    }
    return null;
  }

  private static native Object call(long id, String method, Object[] args);

  private static native void release(long id);
}
