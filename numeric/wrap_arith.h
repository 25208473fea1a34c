// Element arithmetic of the containers: doubles as usual, 32-bit integers
// with two's-complement wrap-around instead of undefined overflow.
#pragma once

#include <cstdint>
#include <type_traits>

namespace qm::numeric {

template <class T>
T WrapAdd(T a, T b) {
  if constexpr (std::is_integral_v<T>)
    return static_cast<T>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
  else
    return a + b;
}

template <class T>
T WrapSub(T a, T b) {
  if constexpr (std::is_integral_v<T>)
    return static_cast<T>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
  else
    return a - b;
}

template <class T>
T WrapMul(T a, T b) {
  if constexpr (std::is_integral_v<T>)
    return static_cast<T>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
  else
    return a * b;
}

}  // namespace qm::numeric
