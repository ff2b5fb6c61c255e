#include "framework/support/text_list.h"

#include <cstring>
#include <limits>
#include <new>

TEXT_LIST::~TEXT_LIST() {
  clear();
}

char* TEXT_LIST::add(const char* text, int16_t length) {
  // The count is 16 bits wide: one node more would make it negative.
  if (text == nullptr || length < 0 || count == std::numeric_limits<int16_t>::max()) return nullptr;
  std::unique_ptr<char[]> copy(new (std::nothrow) char[static_cast<std::size_t>(length) + 1]);
  std::unique_ptr<TEXT_NODE> node(new (std::nothrow) TEXT_NODE);
  if (!copy || !node) return nullptr;
  std::memcpy(copy.get(), text, static_cast<std::size_t>(length));
  // A caller that leaves the zero out still gets a terminated text, never a read past its end.
  copy[length] = '\0';
  node->text = std::move(copy);
  node->length = length;
  node->previous = last;
  TEXT_NODE* added = node.release();
  if (last != nullptr) {
    last->next = added;
  } else {
    first = added;
  }
  last = added;
  ++count;
  return added->text.get();
}

void TEXT_LIST::clear() {
  // Iterative, so that a long list is not freed by a deep chain of destructor calls.
  TEXT_NODE* node = first;
  while (node != nullptr) {
    TEXT_NODE* next = node->next;
    delete node;
    node = next;
  }
  first = nullptr;
  last = nullptr;
  cursor = nullptr;
  count = 0;
}

char* TEXT_LIST::get_next() {
  if (cursor == nullptr) return nullptr;
  char* text = cursor->text.get();
  cursor = cursor->next;
  return text;
}

char* TEXT_LIST::get_previous() {
  if (cursor == nullptr) return nullptr;
  char* text = cursor->text.get();
  cursor = cursor->previous;
  return text;
}

char* TEXT_LIST::get_current() {
  return cursor != nullptr ? cursor->text.get() : nullptr;
}
