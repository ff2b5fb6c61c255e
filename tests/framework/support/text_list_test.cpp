/*
 * Checks a linked list that keeps its own copies of texts and is walked by a cursor the caller
 * sets. Texts are added first, then the cursor is put on the first or last node, and each step
 * hands out the current text before moving on. Running off either end gives null. The remaining
 * tests cover the copies, the adds that are refused, and clearing.
 */
#include "framework/support/text_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// The texts from the cursor on, stepping with `step` until it gives null.
Texts walk(TEXT_LIST& list, char* (TEXT_LIST::*step)()) {
  // The member pointer chooses the direction. An empty text is not null, so it would not end the
  // walk.
  Texts texts;
  while (char* text = (list.*step)()) texts.emplace_back(text);
  return texts;
}

void add_text(TEXT_LIST& list, const char* text) {
  // The length counts the terminating zero and is 16 bits wide, so a text must stay below 32767
  // characters.
  list.add(text, static_cast<int16_t>(std::strlen(text) + 1));
}

TEST(TextList, WalksInOrderOfAddingBothWays) {
  TEXT_LIST list;
  for (const char* text : {"one", "two", "three"}) add_text(list, text);
  EXPECT_EQ(list.count, 3);

  list.cursor = list.first;
  EXPECT_STREQ(list.get_current(), "one");
  EXPECT_EQ(walk(list, &TEXT_LIST::get_next), (Texts{"one", "two", "three"}));
  EXPECT_EQ(list.get_current(), nullptr);
  EXPECT_EQ(list.get_next(), nullptr);

  list.cursor = list.last;
  EXPECT_EQ(walk(list, &TEXT_LIST::get_previous), (Texts{"three", "two", "one"}));
  EXPECT_EQ(list.get_previous(), nullptr);
}

TEST(TextList, AddKeepsItsOwnTerminatedCopy) {
  TEXT_LIST list;
  char source[] = "button";
  char* copy = list.add(source, sizeof(source));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, source);
  // Changing the source afterwards shows that the copy does not share its memory.
  source[0] = 'X';
  EXPECT_STREQ(copy, "button");
  EXPECT_EQ(list.first->length, 7);

  // Without the zero the copy is still terminated: reading it stops at its end.
  char* partial = list.add("abcdef", 3);
  ASSERT_NE(partial, nullptr);
  EXPECT_STREQ(partial, "abc");
  // The stored length is the one passed in; the added zero is not counted.
  EXPECT_EQ(list.last->length, 3);

  // A length of zero is accepted, unlike a negative one, and adds an empty text.
  char* empty = list.add("ignored", 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty, "");
  EXPECT_EQ(list.count, 3);
}

TEST(TextList, RefusedAddLeavesTheListUnchanged) {
  TEXT_LIST list;
  add_text(list, "only");
  EXPECT_EQ(list.add(nullptr, 4), nullptr);
  EXPECT_EQ(list.add("x", -1), nullptr);
  EXPECT_EQ(list.count, 1);
  EXPECT_EQ(list.first, list.last);
  EXPECT_EQ(list.first->next, nullptr);

  // The count is 16 bits wide, and never wraps to a negative number.
  for (int i = 1; i < std::numeric_limits<int16_t>::max(); ++i) add_text(list, "n");
  EXPECT_EQ(list.count, std::numeric_limits<int16_t>::max());
  // Remembered so that a refused add which still linked its node would be noticed.
  TEXT_NODE* last = list.last;
  EXPECT_EQ(list.add("over", 5), nullptr);
  EXPECT_EQ(list.count, std::numeric_limits<int16_t>::max());
  EXPECT_EQ(list.last, last);
  EXPECT_EQ(last->next, nullptr);
}

TEST(TextList, ClearEmptiesTheListForReuse) {
  TEXT_LIST list;
  for (const char* text : {"a", "b"}) add_text(list, text);
  // The cursor stands on a node that clear() removes, so clear() must reset it too or it would be
  // left dangling.
  list.cursor = list.first;
  list.clear();
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.first, nullptr);
  EXPECT_EQ(list.last, nullptr);
  EXPECT_EQ(list.get_current(), nullptr);

  add_text(list, "again");
  list.cursor = list.last;
  EXPECT_EQ(walk(list, &TEXT_LIST::get_previous), Texts{"again"});
}

}  // namespace
