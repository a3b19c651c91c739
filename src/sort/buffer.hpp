// Arrays whose new elements are left unset: for arrays that are written in full before any
// element is read, so that growing them costs no clearing.
#pragma once

#include <memory>
#include <new>
#include <utility>
#include <vector>

template <class T>
class LeftUnset : public std::allocator<T> {
 public:
  template <class U>
  struct rebind {
    using other = LeftUnset<U>;
  };
  LeftUnset() = default;
  template <class U>
  explicit LeftUnset(const LeftUnset<U>& /*other*/) noexcept {}

  // A new element without a value: the default-initialization of a plain number.
  template <class U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <class U, class... Values>
  void construct(U* at, Values&&... values) {
    ::new (static_cast<void*>(at)) U(std::forward<Values>(values)...);
  }
};

template <class T>
using Buffer = std::vector<T, LeftUnset<T>>;
