#pragma once
// TEXT_LIST: a doubly linked list of owned texts, used for lists of file names, button texts and
// lines. The user walks it by setting `cursor` to `first` or `last` and stepping.

#include <cstdint>
#include <memory>

struct TEXT_NODE {
  std::unique_ptr<char[]> text;  // the copied bytes, always followed by a terminating zero
  int16_t length = 0;            // number of bytes copied
  TEXT_NODE* next = nullptr;
  TEXT_NODE* previous = nullptr;
};

class TEXT_LIST {
 public:
  int16_t count = 0;
  TEXT_NODE* first = nullptr;
  TEXT_NODE* last = nullptr;
  TEXT_NODE* cursor = nullptr;  // the node that the next step returns

  TEXT_LIST() = default;
  ~TEXT_LIST();
  TEXT_LIST(const TEXT_LIST&) = delete;
  TEXT_LIST& operator=(const TEXT_LIST&) = delete;

  // Appends a copy of `length` bytes of `text` (callers include the terminating zero; one is
  // added after the copy all the same). Returns the copy, or null with the list unchanged when
  // `text` is null, `length` is negative, the list is full or memory runs out.
  char* add(const char* text, int16_t length);

  // Frees every node and its text and leaves the list empty, cursor included.
  void clear();

  // The cursor node's text, moving the cursor towards `last`; null when the cursor is null.
  char* get_next();

  // The cursor node's text, moving the cursor towards `first`; null when the cursor is null.
  char* get_previous();

  // The cursor node's text without moving; null when the cursor is null.
  char* get_current();
};
