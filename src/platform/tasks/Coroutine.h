#pragma once
// The coroutine library types under their C++20 names. libc++ before 14 (the
// web build's) has them only in <experimental/coroutine>; the compiler's
// coroutine support is the same, so re-exporting the names is enough.

#include <version>  // defines _LIBCPP_VERSION under libc++

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#else
#include <coroutine>
#endif
