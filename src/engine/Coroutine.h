#pragma once
// C++20 coroutines. The web build's standard library (libc++ of clang 14) has them only as
// <experimental/coroutine>; its names are brought into std so the engine is written once.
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
