// A vector of plain values that keeps its first few in place, in the object that holds it: a
// draw item's four corners and six indices live in the item itself, so a list of items is one
// block of memory to write, compare and read, not one block per item and list. Longer contents
// (a round fill's fan, the focus ring) move to the heap, whose block is kept for later use.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <type_traits>

namespace wf {

template <class T, std::size_t N>
class InlineVector {
  static_assert(std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>, "kept as raw copies: plain values only");
  static_assert(N > 0);

 public:
  using value_type = T;
  using size_type = std::size_t;
  using iterator = T*;
  using const_iterator = const T*;
  using reference = T&;
  using const_reference = const T&;

  InlineVector() = default;
  InlineVector(std::initializer_list<T> i_values) { assign(i_values); }
  InlineVector(const InlineVector& i_other) { CopyFrom(i_other); }
  InlineVector(InlineVector&& io_other) noexcept { MoveFrom(io_other); }
  InlineVector& operator=(const InlineVector& i_other) {
    if (this != &i_other) CopyFrom(i_other);
    return *this;
  }
  InlineVector& operator=(InlineVector&& io_other) noexcept {
    if (this != &io_other) MoveFrom(io_other);
    return *this;
  }
  InlineVector& operator=(std::initializer_list<T> i_values) {
    assign(i_values);
    return *this;
  }

  std::size_t size() const { return _size; }
  bool empty() const { return _size == 0; }
  std::size_t capacity() const { return _heap ? _heapCapacity : N; }
  T* data() { return _heap ? _heap.get() : _inline; }
  const T* data() const { return _heap ? _heap.get() : _inline; }
  T* begin() { return data(); }
  T* end() { return data() + _size; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + _size; }
  T& operator[](std::size_t i) { return data()[i]; }
  const T& operator[](std::size_t i) const { return data()[i]; }
  T& back() { return data()[_size - 1]; }
  const T& back() const { return data()[_size - 1]; }

  void clear() { _size = 0; }
  void reserve(std::size_t i_count) {
    if (i_count > capacity()) Grow(i_count);
  }
  // Values past the old size are left as they were (plain values, written next by the caller).
  void resize(std::size_t i_count) {
    reserve(i_count);
    _size = static_cast<std::uint32_t>(i_count);
  }
  void push_back(const T& i_value) {
    if (_size == capacity()) {
      const T copy = i_value;  // the value may lie in this vector
      Grow(_size * 2);
      data()[_size++] = copy;
      return;
    }
    data()[_size++] = i_value;
  }
  void assign(std::initializer_list<T> i_values) {
    _size = 0;
    reserve(i_values.size());
    std::copy(i_values.begin(), i_values.end(), data());
    _size = static_cast<std::uint32_t>(i_values.size());
  }
  // Puts the values before i_at (begin() … end()).
  T* insert(const T* i_at, std::initializer_list<T> i_values) {
    const std::size_t at = static_cast<std::size_t>(i_at - data()), count = i_values.size();
    reserve(_size + count);
    T* p = data();
    std::memmove(static_cast<void*>(p + at + count), p + at, (_size - at) * sizeof(T));
    std::copy(i_values.begin(), i_values.end(), p + at);
    _size += static_cast<std::uint32_t>(count);
    return p + at;
  }

  friend bool operator==(const InlineVector& i_a, const InlineVector& i_b) {
    return i_a._size == i_b._size && std::equal(i_a.begin(), i_a.end(), i_b.begin());
  }

 private:
  void Grow(std::size_t i_least) {
    const std::size_t capacity = std::max(i_least, 2 * N);
    std::unique_ptr<T[]> grown(new T[capacity]);
    std::copy(begin(), end(), grown.get());
    _heap = std::move(grown);
    _heapCapacity = static_cast<std::uint32_t>(capacity);
  }
  void CopyFrom(const InlineVector& i_other) {
    _size = 0;
    reserve(i_other._size);
    std::copy(i_other.begin(), i_other.end(), data());
    _size = i_other._size;
  }
  void MoveFrom(InlineVector& io_other) {
    if (io_other._heap) {
      _heap = std::move(io_other._heap);
      _heapCapacity = io_other._heapCapacity;
      io_other._heapCapacity = 0;
    } else {
      _heap.reset();
      _heapCapacity = 0;
      std::copy(io_other._inline, io_other._inline + io_other._size, _inline);
    }
    _size = io_other._size;
    io_other._size = 0;
  }

  T _inline [N] {};
  std::uint32_t _size = 0;
  std::uint32_t _heapCapacity = 0;
  std::unique_ptr<T[]> _heap;  // once the contents outgrew the place kept in the object
};

}  // namespace wf
