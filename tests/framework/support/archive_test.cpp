// Archive files: members found by name and read back exactly, stored or run-length encoded;
// members added in write mode; and hostile or truncated archives refused with their note,
// never read past.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/byte_io.h"
#include "framework/support/archive.h"
#include "framework/support/archive_format.h"
#include "tests/framework/support/support_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Expected whole and letter for letter in the tests below, for bad types as well as damaged
// headers and directories, so its spelling must equal the text that zopen reports.
const char* const invalid_note = "zopen(): Inavlid zip file or invalid zip type";

// Going through std::string keeps zero bytes that the string holds, but a literal passed here ends
// at its first zero, so binary data with zeros is given as a byte list instead.
Bytes bytes_of(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

void write_bytes(const std::string& path, const Bytes& bytes) {
  write_file(path, std::string(bytes.begin(), bytes.end()));
}

Bytes file_bytes(const std::string& path) {
  return bytes_of(read_file(path));
}

// The member read to its end in pieces of `piece` items of `item_size` bytes; nothing when it
// cannot be opened.
std::optional<Bytes> read_member(const std::string& archive_path, const std::string& name,
                                 size_t item_size = 1, size_t piece = 4096) {
  ZIP_ARCHIVE* archive = zopen(archive_path.c_str(), name.c_str(), zip_mode_read, 0, 0);
  if (!archive) return std::nullopt;
  Bytes member;
  Bytes buffer(item_size * piece);
  // zread returns the number of whole items, and 0 ends the loop. The append is cut to that
  // number, because after a short last read the rest of the buffer still holds bytes of the piece
  // before.
  while (const size_t items = zread(buffer.data(), item_size, piece, archive))
    member.insert(member.end(), buffer.begin(), buffer.begin() + items * item_size);
  zclose(&archive);
  EXPECT_EQ(archive, nullptr);
  return member;
}

// Adds a member through write mode; false when zopen refused it.
bool add_member(const std::string& archive_path, const std::string& name, const Bytes& data,
                int type = archive_type_stored, int tag = 0) {
  ZIP_ARCHIVE* archive = zopen(archive_path.c_str(), name.c_str(), zip_mode_write, tag, type);
  if (!archive) return false;
  // With an item size of 1 the returned count equals the bytes written, so an empty member must
  // give 0 and still be added.
  EXPECT_EQ(zwrite(data.data(), 1, data.size(), archive), data.size());
  // The result matters here: in write mode the archive file is changed by zclose, so a failed
  // close would mean that no member was added.
  EXPECT_TRUE(zclose(&archive));
  return true;
}

class ArchiveTest : public SupportTest {};

TEST_F(ArchiveTest, MembersAreFoundByExactNameInEveryTypeAndReadBackExactly) {
  struct Case {
    const char* what;
    int32_t type;
    std::vector<ArchiveMemberBytes> members;  // as stored in the file
    const char* wanted;
    std::optional<Bytes> expected;  // nothing: refused with `note`
    const char* note = "";
  };
  // The last two bytes, 0x90 and 0xff, would start runs in a run-length member. In the stored
  // types they must come back untouched.
  const Bytes saved = bytes_of("saved game of 2001\n\x90\xff");
  // In the run-length types a byte above 128 is a count plus 128, followed by the value to repeat:
  // 130, 65, 66 gives two 65s and then the literal 66. The byte 128 itself is still a literal.
  const Case cases[] = {
      {"stored", 3, {{"a.dat", {1, 2}}, {"general.dat", saved}}, "general.dat", saved},
      {"run-length", 4, {{"general.dat", {130, 65, 66}}}, "general.dat", Bytes{65, 65, 66}},
      {"old stored", 1, {{"x", {7}}, {"general.dat", saved}}, "general.dat", saved},
      {"old run-length",
       2,
       {{"general.dat", {255, 9, 128}}},
       "general.dat",
       [] {
         // The run byte 255 stands for 255 - 128 = 127 copies of the 9 behind it.
         Bytes b(127, 9);
         b.push_back(128);
         return b;
       }()},
      {"empty member", 3, {{"general.dat", {}}}, "general.dat", Bytes{}},
      {"other case",
       3,
       {{"general.dat", saved}},
       "General.dat",
       std::nullopt,
       "zopen(): File General.dat not found"},
      {"type 5", 5, {{"general.dat", saved}}, "general.dat", std::nullopt, invalid_note},
      {"type 0", 0, {{"general.dat", saved}}, "general.dat", std::nullopt, invalid_note},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without a fresh log, the note of a refused case would still be the last report when the next
    // case expects none.
    restart_message_log();
    // The 7 is the archive's tag. Reading passes 0 for the tag, so the two need not agree.
    write_bytes("game.sav", build_archive_bytes(c.type, 7, c.members));
    EXPECT_EQ(read_member("game.sav", c.wanted), c.expected);
    EXPECT_EQ(last_report_text(), c.note);
  }
}

TEST_F(ArchiveTest, RunLengthEdgeCasesDecodeTheSameInAnyPieces) {
  struct Case {
    const char* what;
    Bytes encoded;
    Bytes decoded;
  };
  // The run byte 200 lands at index 199999 and its value 9 at index 200000, so the pair is split
  // between two fills. The decoder has to keep the count of 72 (200 - 128) until the value
  // arrives.
  Bytes across_refill(199999, 1);  // literals up to the last byte of the first read-ahead
  for (const uint8_t byte : {200, 9, 5}) across_refill.push_back(byte);
  Bytes across_refill_decoded(199999, 1);
  across_refill_decoded.insert(across_refill_decoded.end(), 72, 9);
  across_refill_decoded.push_back(5);
  // A value above 128 cannot stand alone, so a single 200 is written as 129, 200: a run of one. In
  // 65, 140 the run of 12 has no value, and it must yield nothing, not bytes borrowed from the
  // next member.
  const Case cases[] = {
      {"literal 128 and single run", {128, 129, 200}, {128, 200}},
      {"longest run", {255, 7}, Bytes(127, 7)},
      {"run byte without its value ends the member", {65, 140}, {65}},
      {"run split by the read-ahead", across_refill, across_refill_decoded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A second member behind it must never leak into it.
    write_bytes("game.sav", build_archive_bytes(4, 0, {{"m", c.encoded}, {"next", {66, 66}}}));
    // Pieces of 1 and 3 stop inside runs, so the rest of a run must survive between zread calls. A
    // piece of 500000 exceeds the longest decoded member, 199999 + 72 + 1 = 200072 bytes, and so
    // takes it in one call.
    for (const size_t piece : {size_t{1}, size_t{3}, size_t{500000}})
      EXPECT_EQ(read_member("game.sav", "m", 1, piece), c.decoded) << piece;
  }
}

TEST_F(ArchiveTest, ReadsCountWholeItemsAndStopAtTheMembersEnd) {
  for (const int32_t type : {3, 4}) {
    SCOPED_TRACE(type);
    const Bytes data{1, 2, 3, 4, 5, 6};
    // Both types must decode to the same six bytes, so that the counts below hold for either. The
    // member "n" behind it would show up as 9s if a read ran on.
    const Bytes stored = type == 4 ? run_length_encode(data) : data;
    write_bytes("game.sav", build_archive_bytes(type, 0, {{"m", stored}, {"n", {9, 9, 9}}}));
    ZIP_ARCHIVE* archive = zopen("game.sav", "m", zip_mode_read, 0, 0);
    ASSERT_NE(archive, nullptr);
    uint8_t buffer[16] = {};
    EXPECT_EQ(zread(buffer, 1, 4, archive), 4u);
    EXPECT_EQ(zread(buffer, 1, 4, archive), 2u);  // 4 asked at the last 2 bytes
    EXPECT_EQ(zread(buffer, 1, 4, archive), 0u);
    zclose(&archive);

    // A new handle starts at the member's first byte again, which the item counts below rely on.
    archive = zopen("game.sav", "m", zip_mode_read, 0, 0);
    EXPECT_EQ(zread(buffer, 4, 4, archive), 1u);  // 6 bytes: one whole item of 4
    // The 2 bytes left over never make an item of 4, so they are not reported, and a loop that
    // waits for 0 still ends.
    EXPECT_EQ(zread(buffer, 4, 4, archive), 0u);
    EXPECT_EQ(zread(nullptr, 1, 1, nullptr), 0u);
    zclose(&archive);
    zclose(&archive);  // a missing handle is ignored
  }
}

TEST_F(ArchiveTest, WriteModeAddsMembersThatReadBackInBothTypes) {
  Bytes data;
  // Every seventh byte is 200, which needs the run form even when single. The bytes between are i
  // / 40, from 0 to 74, in groups of up to six that are mostly equal, so the encoder meets short
  // runs, literals and high values.
  for (int i = 0; i < 3000; ++i) data.push_back(static_cast<uint8_t>(i % 7 == 0 ? 200 : i / 40));
  for (const int type : {3, 4}) {
    SCOPED_TRACE(type);
    const std::string path = "new" + std::to_string(type) + ".sav";
    // There is no archive at this path yet, so this first member creates it, and the type and tag
    // given here go into its header.
    ASSERT_TRUE(add_member(path, "general.dat", bytes_of("first"), type, 1234));
    ASSERT_TRUE(add_member(path, "team.dat", data, type, 99));
    ASSERT_TRUE(add_member(path, "empty.dat", {}, type));
    const Bytes file = file_bytes(path);
    ASSERT_GE(file.size(), archive_data_start);
    // The header starts with three little-endian 32-bit values: the type at 0, the tag at 4 and
    // the member count at 8. The tags 99 and 0 of the later members must not replace 1234.
    EXPECT_EQ(get_le_i32(file.data()), type);
    EXPECT_EQ(get_le_u32(file.data() + 4), 1234u);  // the tag of the archive's making
    EXPECT_EQ(get_le_u32(file.data() + 8), 3u);
    EXPECT_EQ(read_member(path, "general.dat"), bytes_of("first"));
    // Items of 7 give 3000 / 7 = 428 whole items, so 2996 bytes are expected and the last 4 are
    // dropped.
    for (const size_t item : {size_t{1}, size_t{7}})
      EXPECT_EQ(read_member(path, "team.dat", item, 1),
                Bytes(data.begin(), data.begin() + data.size() / item * item));
    EXPECT_EQ(read_member(path, "empty.dat"), Bytes{});
  }
  // A run pending at close is written and counted in the member's size.
  ASSERT_TRUE(add_member("runs.sav", "x", Bytes(5, 'x'), 4));
  const Bytes file = file_bytes("runs.sav");
  // The first member's data begins right behind the directory. Five equal bytes become the pair
  // 133 (128 + 5) and the value.
  EXPECT_EQ(Bytes(file.begin() + archive_data_start, file.end()), (Bytes{133, 'x'}));
  // A directory entry holds the offset and then the size, hence the + 4. The size counts encoded
  // bytes, 2 here and not 5, since a reader uses it to find the member's end in the file.
  EXPECT_EQ(get_le_u32(file.data() + archive_header_size + 4), 2u);
}

TEST_F(ArchiveTest, AddingChangesNothingUntilClose) {
  ASSERT_TRUE(add_member("game.sav", "a", {1, 2, 3}));
  const Bytes before = file_bytes("game.sav");
  ZIP_ARCHIVE* archive = zopen("game.sav", "b", zip_mode_write, 0, 3);
  ASSERT_NE(archive, nullptr);
  const uint8_t data[] = {4, 5};
  // One item of 2 bytes, so the result is 1 although both bytes are taken.
  EXPECT_EQ(zwrite(data, 2, 1, archive), 1u);
  // A handle opened for writing gives nothing to read, and the null buffer must stay untouched.
  EXPECT_EQ(zread(nullptr, 1, 1, archive), 0u);
  // Until zclose, anyone who opens the archive must still find its old contents, byte for byte.
  EXPECT_EQ(file_bytes("game.sav"), before);
  zclose(&archive);
  EXPECT_EQ(read_member("game.sav", "a"), (Bytes{1, 2, 3}));
  EXPECT_EQ(read_member("game.sav", "b"), (Bytes{4, 5}));
  // The archive must be the only file left, so whatever the adding used on the way has to be gone
  // after the close.
  EXPECT_EQ(names_in("."), std::vector<std::string>{"game.sav"});
}

TEST_F(ArchiveTest, WriteModeRefusalsLeaveTheArchiveAsItWas) {
  // Members without data, named m0, m1 and so on, fill the directory up to a wanted count while
  // the file stays small.
  auto members = [](size_t count) {
    std::vector<ArchiveMemberBytes> list;
    for (size_t i = 0; i < count; ++i) list.push_back({"m" + std::to_string(i), {}});
    return list;
  };
  struct Case {
    const char* what;
    std::optional<Bytes> archive;  // nothing: there is none yet
    const char* name;
    int tag;
    int type;
    // A null note stands for a third kind of refusal, whose text is only searched for "cannot be
    // added".
    const char* note;  // empty: refused silently
  };
  // A name as long as the whole field leaves no room for its terminator. The table below keeps a
  // pointer into this string, so it has to outlive the table and stay unchanged.
  const std::string long_name(archive_name_field_size, 'n');
  const Case cases[] = {
      {"present", build_archive_bytes(3, 0, {{"general.dat", {1}}}), "general.dat", 0, 3,
       "zopen(): File general.dat already in zip"},
      {"999 members", build_archive_bytes(3, 0, members(999)), "new", 0, 3,
       "zopen(): No more room to add file"},
      {"old stored", build_archive_bytes(1, 0, {{"a", {1}}}), "new", 0, 3, invalid_note},
      {"old run-length", build_archive_bytes(2, 0, {{"a", {1}}}), "new", 0, 4, invalid_note},
      {"new of type 1", std::nullopt, "new", 0, 1, invalid_note},
      {"new of type 5", std::nullopt, "new", 0, 5, invalid_note},
      {"name too long", build_archive_bytes(3, 0, {}), long_name.c_str(), 0, 3, nullptr},
      {"tag 20", build_archive_bytes(3, 0, {}), "new", 20, 3, ""},
      {"no such folder", std::nullopt, "new", 0, 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart_message_log();
    // Each case starts without an archive. Otherwise those that create one would find the file of
    // the case before and be refused for another reason.
    std::filesystem::remove("game.sav");
    if (c.archive) write_bytes("game.sav", *c.archive);
    // The label is made a std::string because comparing two char pointers would compare addresses.
    // The folder "none" is never made, so no archive can be created in it.
    const std::string path = std::string(c.what) == "no such folder" ? "none/game.sav" : "game.sav";
    EXPECT_EQ(zopen(path.c_str(), c.name, zip_mode_write, c.tag, c.type), nullptr);
    if (c.note)
      EXPECT_EQ(last_report_text(), c.note);
    else
      EXPECT_NE(last_report_text().find("cannot be added"), std::string::npos);
    // A refusal must leave an existing archive identical and must not create one where there was
    // none.
    if (c.archive)
      EXPECT_EQ(file_bytes("game.sav"), *c.archive);
    else
      EXPECT_FALSE(std::filesystem::exists("game.sav"));
    for (const std::string& name : names_in("."))  // no temporary is left behind
      EXPECT_NE(name.front(), '.') << name;
  }
  // The limit from the other side: 998 members leave one free place, and the 999th must be both
  // accepted and found again.
  write_bytes("game.sav", build_archive_bytes(3, 0, members(998)));
  EXPECT_TRUE(add_member("game.sav", "last", {1}));
  EXPECT_EQ(read_member("game.sav", "last"), Bytes{1});
}

TEST_F(ArchiveTest, ReadModeRefusalsAreNoted) {
  EXPECT_EQ(zopen("missing.sav", "general.dat", zip_mode_read, 0, 0), nullptr);
  EXPECT_EQ(last_report_text(), "zopen(): Unable to open zip file");
  restart_message_log();
  write_bytes("game.sav", build_archive_bytes(3, 0, {{"general.dat", {1}}}));
  // A tag of 20 is refused in read mode too, even though the member exists, and without a note.
  EXPECT_EQ(zopen("game.sav", "general.dat", zip_mode_read, 20, 0), nullptr);
  EXPECT_EQ(last_report_text(), "");
  // The archive's own name is found without regard to case, as the game's files are.
  EXPECT_EQ(read_member("GAME.SAV", "general.dat"), Bytes{1});
}

TEST_F(ArchiveTest, HostileArchivesAreRefusedWithoutReadingPastTheFile) {
  // The member has 6 bytes at the end of the file, so cutting one byte or claiming a size of 7
  // already goes too far.
  const Bytes good = build_archive_bytes(3, 0, {{"general.dat", bytes_of("abcdef")}});
  const size_t entry = archive_header_size;  // the first directory entry
  // Overwrites one 32-bit field in a copy and leaves the rest valid, so that a refusal can come
  // only from that field.
  auto changed = [&](size_t at, uint32_t value) {
    Bytes bytes = good;
    put_le_u32(bytes.data() + at, value);
    return bytes;
  };
  auto cut = [&](size_t size) { return Bytes(good.begin(), good.begin() + size); };
  Bytes unterminated = good;
  // The name follows the entry's offset and size, 4 bytes each. Filling the whole field removes
  // the terminator, so a plain string comparison would run on into the next entry.
  std::fill_n(unterminated.begin() + entry + 8, archive_name_field_size, 'g');
  struct Case {
    const char* what;
    Bytes archive;
    std::string wanted;
    std::string note;
  };
  const Case cases[] = {
      {"empty file", {}, "general.dat", invalid_note},
      {"header cut short", cut(11), "general.dat", invalid_note},
      {"directory cut short", cut(archive_header_size + archive_entry_size * 10), "general.dat",
       invalid_note},
      {"member data cut short", cut(good.size() - 1), "general.dat", invalid_note},
      {"count past the directory", changed(8, 1001), "general.dat", invalid_note},
      {"count of 2^32 - 1", changed(8, 0xFFFFFFFF), "general.dat", invalid_note},
      {"count past an old directory",
       [] {
         Bytes b = build_archive_bytes(1, 0, {{"general.dat", {1}}});
         // An old archive has a smaller directory: 251 is refused for type 1, while type 3 goes up
         // to 999 members.
         put_le_u32(b.data() + 8, 251);
         return b;
       }(),
       "general.dat", invalid_note},
      {"offset past the file", changed(entry, static_cast<uint32_t>(good.size())), "general.dat",
       invalid_note},
      {"size past the file", changed(entry + 4, 7), "general.dat", invalid_note},
      {"offset and size wrap",
       [&] {
         // In 32 bits 0xFFFFFFF0 + 0x20 wraps round to 0x10, which looks like an end inside the
         // file. The bounds check must not be fooled by such a sum.
         Bytes b = changed(entry, 0xFFFFFFF0);
         put_le_u32(b.data() + entry + 4, 0x20);
         return b;
       }(),
       "general.dat", invalid_note},
      {"name without terminator", unterminated, std::string(260, 'g'),
       "zopen(): File " + std::string(260, 'g') + " not found"},
      {"entry beyond the count", changed(8, 0), "general.dat",
       "zopen(): File general.dat not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart_message_log();
    write_bytes("game.sav", c.archive);
    EXPECT_EQ(zopen("game.sav", c.wanted.c_str(), zip_mode_read, 0, 0), nullptr);
    EXPECT_EQ(last_report_text(), c.note);
    // Adding to it neither crashes nor changes it, whether it is refused or not.
    ZIP_ARCHIVE* adding = zopen("game.sav", "new", zip_mode_write, 0, 3);
    // Checked while the handle may still be open, since even an accepted adding may not touch the
    // file before its close.
    EXPECT_EQ(file_bytes("game.sav"), c.archive);
    // Some of these archives can still take a member, for example the one whose count was set to
    // 0. The new member must then be readable in spite of the damage.
    if (adding) {
      EXPECT_TRUE(zclose(&adding));
      EXPECT_EQ(read_member("game.sav", "new"), Bytes{});
    }
  }
}

}  // namespace
