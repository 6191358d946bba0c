// C++20 coroutines: <coroutine>, or <experimental/coroutine> where the standard library has only that
// (the libc++ of Emscripten 3.1, whose clang 14 still takes it in C++20). Then the names the engine
// uses are brought into std, so routine code reads the same everywhere.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
