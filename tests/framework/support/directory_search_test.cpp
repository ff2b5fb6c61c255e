/*
 * Searches a small folder tree by pattern and kind, and checks what is found, in which order, and
 * what the search record holds. The fixture builds the tree with names that differ in case and
 * with a folder that looks like a bitmap file. A search starts with find_first, goes on with
 * find_next while the result is 0, and ends with find_close, all on one record that carries the
 * handle, so the tests also call these out of order and with null.
 */
#include "framework/support/directory_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support_fixture.h"

namespace fs = std::filesystem;

namespace {

class DirectorySearchTest : public SupportTest {
 protected:
  void SetUp() override {
    SupportTest::SetUp();
    fs::create_directory("Bitmaps");
    write_file("Bitmaps/b.bmp", "bb");
    write_file("Bitmaps/A.BMP", "a");
    write_file("Bitmaps/c.bmpx", "");
    write_file("Bitmaps/notes.txt", "text");
    // A folder whose name matches *.bmp, so that a search which ignored the kind would be caught.
    // b.bmp is written before A.BMP, which shows that the results do not follow the order of
    // creation.
    fs::create_directory("Bitmaps/old.bmp");
    fs::create_directory("Bitmaps/sub");
  }

  // The names that a whole search finds, in the order found.
  static std::vector<std::string> found(const char* pattern, int32_t kind) {
    // The names are copied out because each step of the search overwrites the record.
    std::vector<std::string> names;
    SearchRecord record;
    for (int result = find_first(pattern, &record, kind); result == 0;
         result = find_next(&record)) {
      names.emplace_back(record.name);
      EXPECT_NE(record.handle, -1);
      // Both sides are truth values: the attributes must equal the folder attribute exactly when
      // folders were asked for.
      EXPECT_EQ(record.attributes == attribute_folder, kind == search_folders) << record.name;
    }
    // The result is left unchecked, since after a pattern without a match no search is open and
    // closing gives -1.
    find_close(&record);
    return names;
  }
};

using Names = std::vector<std::string>;

TEST_F(DirectorySearchTest, FindsOnlyTheWantedKindMatchingWithoutCase) {
  struct Case {
    const char* pattern;
    int32_t kind;
    Names names;
  };
  // The last part of the path is the pattern and the part before it the folder. *.bmp must not
  // match c.bmpx, an empty pattern finds nothing, and a kind of 1, neither files nor folders,
  // finds nothing either.
  const Case cases[] = {
      {"Bitmaps/*.bmp", search_files, {"A.BMP", "b.bmp"}},
      {"bitmaps\\*.BMP", search_files, {"A.BMP", "b.bmp"}},
      {"Bitmaps/*.bmp", search_folders, {"old.bmp"}},
      {"Bitmaps/*", search_folders, {"old.bmp", "sub"}},
      {"Bitmaps/*", search_files, {"A.BMP", "b.bmp", "c.bmpx", "notes.txt"}},
      {"Bitmaps/?.bmp*", search_files, {"A.BMP", "b.bmp", "c.bmpx"}},
      {"Bitmaps/NOTES.TXT", search_files, {"notes.txt"}},
      {"Bitmaps/su?", search_files, {}},
      {"Bitmaps/*", 1, {}},
      {"Missing/*", search_files, {}},
      {"Bitmaps/", search_files, {}},
      {"*", search_folders, {"Bitmaps"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(found(c.pattern, c.kind), c.names) << c.pattern << " kind " << c.kind;
  }
}

TEST_F(DirectorySearchTest, RecordHoldsSizeAndAttributes) {
  SearchRecord record;
  ASSERT_EQ(find_first("Bitmaps/b.*", &record, search_files), 0);
  EXPECT_STREQ(record.name, "b.bmp");
  EXPECT_EQ(record.size, 2u);
  EXPECT_EQ(record.attributes & attribute_folder, 0u);
  EXPECT_EQ(find_next(&record), -1);

  // The same record starts a new search without a find_close, as the search before has run to its
  // end.
  ASSERT_EQ(find_first("Bitmaps/sub", &record, search_folders), 0);
  EXPECT_STREQ(record.name, "sub");
  EXPECT_EQ(record.attributes, attribute_folder);
}

TEST_F(DirectorySearchTest, HandleIsMinusOneWheneverNoSearchIsOpen) {
  SearchRecord record;
  EXPECT_EQ(record.handle, -1);
  EXPECT_EQ(find_next(&record), -1);
  EXPECT_EQ(find_close(&record), -1);

  // A search without a match opens nothing, so the caller owes no find_close.
  EXPECT_EQ(find_first("Bitmaps/*.gif", &record, search_files), -1);
  EXPECT_EQ(record.handle, -1);

  ASSERT_EQ(find_first("Bitmaps/*.bmp", &record, search_files), 0);
  EXPECT_EQ(find_close(&record), 0);
  EXPECT_EQ(record.handle, -1);
  EXPECT_EQ(find_next(&record), -1);
  EXPECT_EQ(find_close(&record), -1);

  EXPECT_EQ(find_first(nullptr, &record, search_files), -1);
  EXPECT_EQ(find_first("*", nullptr, search_files), -1);
  EXPECT_EQ(find_next(nullptr), -1);
  EXPECT_EQ(find_close(nullptr), -1);
}

TEST_F(DirectorySearchTest, EntriesFoundCanBeDeletedWhileSearching) {
  SearchRecord record;
  Names deleted;
  for (int result = find_first("Bitmaps/*", &record, search_files); result == 0;
       result = find_next(&record)) {
    deleted.emplace_back(record.name);
    // Deleting the current entry must neither end the search nor make it skip the next name.
    fs::remove(fs::path("Bitmaps") / record.name);
  }
  EXPECT_EQ(deleted, (Names{"A.BMP", "b.bmp", "c.bmpx", "notes.txt"}));
  EXPECT_EQ(names_in("Bitmaps"), (Names{"old.bmp", "sub"}));
}

}  // namespace
