#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace sonvel {

// A timed text: a lyric (time in ms) or a track name (time = channel number).
struct TextEvent {
  TextEvent* prev = nullptr;
  TextEvent* next = nullptr;
  std::array<char, 32> text{};  // at most 31 characters and a terminator
  int32_t time = 0;

  std::string_view textView() const;
  // Stores at most 31 characters of value.
  void setText(std::string_view value);
};

// A doubly linked list that owns its nodes. Nodes never move, so a pointer to a node
// (the lyric cursor) stays valid until that node is removed.
class TextEventList {
 public:
  TextEventList() = default;
  TextEventList(const TextEventList&) = delete;
  TextEventList& operator=(const TextEventList&) = delete;
  ~TextEventList() { clear(); }

  TextEvent* head() const { return head_; }
  TextEvent* tail() const { return tail_; }
  bool empty() const { return head_ == nullptr; }
  int32_t size() const;

  // Adds a node with that time and an empty text at the tail.
  TextEvent* append(int32_t time);
  // Puts the node before the first node whose time is not earlier than its own, else at the
  // tail. Takes ownership of node.
  TextEvent* insertInTimeOrder(TextEvent* node);
  // Unlinks and frees the node.
  void remove(TextEvent* node);
  void clear();

 private:
  TextEvent* head_ = nullptr;
  TextEvent* tail_ = nullptr;
};

}  // namespace sonvel
