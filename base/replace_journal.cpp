/*
 * Lets a group of file replacements that was cut short be finished by a later run. The journal is
 * a text file with a header line, one line per target and its temporary, and an end line with a
 * checksum over all that comes before. It has to be written before the first rename, since
 * completion relies on it to name the renames still to do. Completion checks the whole journal
 * first, then renames the temporaries that are left, syncs the folders and removes the journal
 * last. A failed rename leaves the journal in place, so completion can be tried again.
 */
#include "base/replace_journal.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string_view>

#include "base/atomic_file.h"
#include "base/file_bytes.h"
#include "base/native_file.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view first_line = "replace journal 1\n";
// Followed by sixteen hex digits and a newline, which must be the last bytes of the file.
constexpr std::string_view end_mark = "end ";

uint64_t checksum(std::string_view bytes) {
  uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a
  // The product wraps at 64 bits, as unsigned arithmetic does; the hash relies on it. Writer and
  // reader must compute it alike, or every journal is discarded.
  for (unsigned char c : bytes) hash = (hash ^ c) * 0x100000001b3ull;
  return hash;
}

std::string hex(uint64_t value) {
  // Sixteen digits, padded with zeros, and the terminating zero.
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value));
  return digits;
}

// A name in a line: every byte but the three that separate fields and lines, and "%" itself.
std::string escaped(const std::u8string& text) {
  std::string out;
  for (char8_t c8 : text) {
    const auto c = static_cast<char>(c8);
    // "a%b" is written as "a%25b" and a tab as "%09". Without escaping "%" itself, a file really
    // named "a%09" would be read back with a tab in it.
    if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
      char code[4];
      std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
      out += code;
    } else {
      out += c;
    }
  }
  return out;
}

// The reverse of escaped. Only capital hex digits are accepted, as the writer makes them; a
// damaged escape fails the whole name instead of being passed through.
std::optional<std::u8string> unescaped(std::string_view text) {
  std::u8string out;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '%') {
      out += static_cast<char8_t>(text[at]);
      continue;
    }
    // Two characters must follow the "%": "%4" has size 2 and is refused, "%41" has size 3 and
    // gives "A".
    if (at + 2 >= text.size()) return std::nullopt;
    unsigned value = 0;
    for (size_t k = at + 1; k <= at + 2; ++k) {
      const char c = text[k];
      const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (digit < 0) return std::nullopt;
      value = value * 16 + static_cast<unsigned>(digit);
    }
    out += static_cast<char8_t>(value);
    at += 2;
  }
  return out;
}

// The name a temporary of the atomic writer has: ".OWNER-xxxxxxxx.tmp". A journal that anybody
// may have edited renames nothing else.
bool is_temporary_name(std::string_view name) {
  // The fixed pieces, the first dot and "-xxxxxxxx.tmp", take 14 characters, so these bounds leave
  // 1 to 12 for the owner. In ".kit-0123abcd.tmp", of 17 characters, the dash is at 17 - 13 = 4.
  if (name.size() < 15 || name.size() > 26 || name[0] != '.') return false;
  if (name.substr(name.size() - 4) != ".tmp") return false;
  const size_t dash = name.size() - 13;
  if (name[dash] != '-') return false;
  // Letters, digits and "_" only: no separator can appear, so the name cannot lead into another
  // folder.
  for (size_t at = 1; at < dash; ++at) {
    const char c = name[at];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  }
  for (size_t at = dash + 1; at < dash + 9; ++at) {
    const char c = name[at];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// A target as the journal keeps it: relative to the journal's folder when it lies inside it, so
// that a folder moved between the cut and the next run still finds its files.
std::u8string stored_target(const fs::path& folder, const fs::path& target) {
  // For the folder "out", the target "out/a.bmp" becomes "a.bmp". "other/a.bmp" becomes
  // "../other/a.bmp", which starts with ".." and is therefore kept as an absolute path.
  const fs::path inside = target.lexically_proximate(folder.empty() ? "." : folder);
  const bool within = !inside.empty() && inside.is_relative() && *inside.begin() != "..";
  return (within ? inside : fs::absolute(target)).generic_u8string();
}

fs::path journal_path(const fs::path& folder) {
  return folder / replace_journal_name;
}

// What read_journal makes of the bytes. When `reason` is set, `entries` is empty, so a caller that
// looks only at the entries gets none from a bad journal.
struct ReadJournal {
  std::vector<JournalEntry> entries;
  std::string reason;  // why it is not whole; empty when it is
};

// Reads one line "TARGET<tab>TEMPORARY" into an entry.
bool read_entry(const fs::path& folder, std::string_view line, JournalEntry* entry) {
  // The writer escapes tabs within names, so the first one is the separator. A second would land
  // in the temporary's name, which is then refused.
  const size_t tab = line.find('\t');
  if (tab == std::string_view::npos) return false;
  const auto target = unescaped(line.substr(0, tab));
  const auto temporary = unescaped(line.substr(tab + 1));
  if (!target || !temporary || target->empty()) return false;
  const fs::path target_path(*target);
  const std::string temporary_name(temporary->begin(), temporary->end());
  if (!is_temporary_name(temporary_name)) return false;
  // stored_target writes no relative target that climbs with "..", so one that does is refused. An
  // absolute target is taken as it stands.
  if (target_path.is_relative()) {
    for (const fs::path& part : target_path)
      if (part == "..") return false;
    entry->target = folder / target_path;
  } else {
    entry->target = target_path;
  }
  // A target that ends in a separator names a folder, not a file to replace.
  if (!entry->target.has_filename()) return false;
  // Only the temporary's file name is stored, and its folder is always that of the target. The
  // rename therefore stays within one folder, also after the journal's folder was moved.
  entry->temporary = entry->target.parent_path() / temporary_name;
  return true;
}

ReadJournal read_journal(const fs::path& folder, const std::vector<uint8_t>& bytes) {
  ReadJournal journal;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The last mark is the one that counts: a target such as "the end 1.bmp" holds the same text
  // earlier in the file.
  const size_t mark = text.rfind(end_mark);
  // The tail must equal the expected end line exactly, so a cut line, a changed byte and anything
  // added after it are all caught. The test for a missing mark comes before the substr calls,
  // which would throw on npos.
  if (!text.starts_with(first_line) || mark == std::string_view::npos ||
      text.substr(mark) != std::string(end_mark) + hex(checksum(text.substr(0, mark))) + "\n") {
    journal.reason = "it is not whole";
    return journal;
  }
  for (size_t at = first_line.size(); at < mark;) {
    const size_t end = text.find('\n', at);
    JournalEntry entry;
    if (!read_entry(folder, text.substr(at, end - at), &entry)) {
      // One bad line rejects the whole journal. As every line is read before the first rename,
      // none is carried out from a journal that is partly wrong.
      journal.entries.clear();
      journal.reason = "it names a file that is not a temporary of the kit";
      return journal;
    }
    journal.entries.push_back(entry);
    at = end + 1;
  }
  return journal;
}

bool is_regular_file_itself(const fs::path& path) {
  std::error_code error;
  // symlink_status does not follow links, so a link is not regular here, even when it leads to a
  // regular file.
  return fs::symlink_status(path, error).type() == fs::file_type::regular;
}

void sync_folders_of(const std::vector<JournalEntry>& entries) {
  // A set, so a folder that holds many targets is synced once.
  std::set<fs::path> folders;
  for (const JournalEntry& entry : entries) folders.insert(entry.target.parent_path());
  for (const fs::path& folder : folders) sync_folder(folder);
}

}  // namespace

bool write_replace_journal(const fs::path& folder, const std::vector<JournalEntry>& entries,
                           std::string* failure) {
  std::string text(first_line);
  for (const JournalEntry& entry : entries) {
    text += escaped(stored_target(folder, entry.target)) + "\t" +
            escaped(entry.temporary.filename().u8string()) + "\n";
  }
  // The right side is computed before it is appended, so the checksum covers the header and the
  // entries but not the end line, just as read_journal checks it.
  text += std::string(end_mark) + hex(checksum(text)) + "\n";
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  return write_file_atomically(journal_path(folder), {bytes, text.size()}, failure);
}

bool remove_replace_journal(const fs::path& folder) {
  if (!native_file::remove(journal_path(folder))) return false;
  // Syncs the folder after the removal, so that a journal already dealt with does not come back
  // after a power cut.
  sync_folder(folder);
  return true;
}

JournalCompletion complete_replace_journal(const fs::path& folder) {
  JournalCompletion completion;
  const fs::path path = journal_path(folder);
  std::error_code error;
  // Without a journal there is nothing to do, and the completion goes back as it was constructed.
  // A dangling link does count as present and fails below as unreadable.
  if (!fs::exists(fs::symlink_status(path, error))) return completion;
  std::vector<uint8_t> bytes;
  // Stays 0 when the path is not a regular file, because the read is then not tried; the reason
  // below then has no system error in it.
  int read_error = 0;
  if (!is_regular_file_itself(path) || !read_file_bytes(path, &bytes, &read_error)) {
    completion.outcome = JournalCompletion::Outcome::failed;
    completion.reason = "cannot read " + path.string() +
                        (read_error ? std::string(" (") + std::strerror(read_error) + ")" : "");
    return completion;
  }
  const ReadJournal journal = read_journal(folder, bytes);
  if (!journal.reason.empty()) {
    // No rename was made. The journal is removed so that the next run does not meet it again,
    // while the temporaries it may have named are left alone here.
    completion.outcome = JournalCompletion::Outcome::discarded;
    completion.reason = journal.reason;
    native_file::remove(path);
    sync_folder(folder);
    return completion;
  }
  // Counts all entries, while `put_in_place` counts the renames made by this call: with five
  // entries, two of them renamed before the cut, the result is 5 and 3.
  completion.named = static_cast<int>(journal.entries.size());
  for (const JournalEntry& entry : journal.entries) {
    // A temporary that is gone was renamed before the cut.
    if (!is_regular_file_itself(entry.temporary)) continue;
    if (!native_file::replace(entry.temporary, entry.target)) {
      completion.outcome = JournalCompletion::Outcome::failed;
      completion.reason =
          "cannot replace " + entry.target.string() + " (" + std::strerror(errno) + ")";
      // The renames made so far are pushed to the disk and the journal stays. A later call skips
      // them, as their temporaries are gone, and goes on with the rest.
      sync_folders_of(journal.entries);
      return completion;
    }
    ++completion.put_in_place;
  }
  // Must come before the journal is removed: otherwise a power cut could keep the removal but lose
  // a rename, with nothing left to say so.
  sync_folders_of(journal.entries);
  if (!remove_replace_journal(folder)) {
    // All targets are in place by now. The next call would find no temporaries to rename and would
    // only try the removal again.
    completion.outcome = JournalCompletion::Outcome::failed;
    completion.reason = "cannot remove " + path.string() + " (" + std::strerror(errno) + ")";
    return completion;
  }
  completion.outcome = JournalCompletion::Outcome::completed;
  return completion;
}

std::vector<fs::path> temporaries_in_journal(const fs::path& folder) {
  std::vector<uint8_t> bytes;
  // Only reads: nothing is renamed or removed. A journal that is absent, unreadable or not whole
  // gives an empty list, so an empty result does not prove that there is no journal.
  if (!read_file_bytes(journal_path(folder), &bytes)) return {};
  std::vector<fs::path> temporaries;
  for (const JournalEntry& entry : read_journal(folder, bytes).entries)
    temporaries.push_back(entry.temporary);
  return temporaries;
}
