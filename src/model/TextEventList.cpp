/*
 * Manages a doubly linked list whose head_ and tail_ are updated together by every insertion and
 * removal, so head_ is null exactly when tail_ is. Nodes come from new and are freed only by
 * remove and clear, which the destructor calls.
 */
#include "model/TextEventList.h"

#include <algorithm>
#include <cstring>

namespace sonvel {

std::string_view TextEvent::textView() const {
  return std::string_view(text.data(), strnlen(text.data(), text.size()));
}

void TextEvent::setText(std::string_view value) {
  text.fill(0);
  // At most size - 1 bytes are copied into a zeroed array, so textView's strnlen always finds a
  // terminator. A 40-character value keeps 31.
  const size_t n = std::min(value.size(), text.size() - 1);
  std::memcpy(text.data(), value.data(), n);
}

int32_t TextEventList::size() const {
  int32_t n = 0;
  // Counts by walking the whole list each time.
  for (TextEvent* e = head_; e; e = e->next) ++n;
  return n;
}

TextEvent* TextEventList::append(int32_t time) {
  auto* node = new TextEvent;
  node->time = time;
  node->prev = tail_;
  if (tail_) {
    tail_->next = node;
  } else {
    head_ = node;
  }
  tail_ = node;
  return node;
}

TextEvent* TextEventList::insertInTimeOrder(TextEvent* node) {
  TextEvent* before = head_;
  while (before && before->time < node->time) before = before->next;
  node->next = before;
  // When no node is at or after the new time, before is null and the node goes after tail_. A new
  // node goes before nodes of equal time.
  node->prev = before ? before->prev : tail_;
  if (node->prev) {
    node->prev->next = node;
  } else {
    head_ = node;
  }
  if (before) {
    before->prev = node;
  } else {
    tail_ = node;
  }
  return node;
}

void TextEventList::remove(TextEvent* node) {
  if (node->prev) {
    node->prev->next = node->next;
  } else {
    head_ = node->next;
  }
  if (node->next) {
    node->next->prev = node->prev;
  } else {
    tail_ = node->prev;
  }
  delete node;
}

void TextEventList::clear() {
  while (head_) {
    TextEvent* next = head_->next;
    delete head_;
    head_ = next;
  }
  tail_ = nullptr;
}

}  // namespace sonvel
