#include "plateshop/batch_writes.h"

#include <cstddef>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "base/path_resolver.h"
#include "plateshop/failure_details.h"

namespace {

// Pictures are put in place this many at a time, the oldest of twice as many written: by then
// the disk has had them for a while. Few enough to hold an open file for each.
constexpr size_t pictures_in_flight = 8;

std::string why_not_written(const AtomicFile& file) {
  return system_reason(file.error_number());
}

}  // namespace

bool BatchWrites::add(const std::string& target, const REGION& region) {
  const std::string path = path_for_writing(target);
  std::error_code error;
  if (std::filesystem::is_directory(path, error))
    return refuse_with_detail(
        "Unable to open output file",
        "write_picture() : unable to write " + quoted(target) + ": it is a folder");
  auto file = std::make_unique<AtomicFile>(path);
  if (!file->created())
    return refuse_with_detail("Unable to open output file",
                              "write_picture() : unable to write " + quoted(target) + ": " +
                                  why_unwritable(target, file->error_number()));
  if (!write_region_file(region, *file) || !file->start_writeback())
    return refuse_with_detail(
        "Unable to write output file",
        "write_picture() : unable to write " + quoted(target) + ": " + why_not_written(*file));
  folders_.insert(std::filesystem::path(path).parent_path().string());
  pending_.push_back({target, std::move(file)});
  if (pending_.size() == 2 * pictures_in_flight) settle(pictures_in_flight);
  return true;
}

void BatchWrites::settle(size_t count) {
  // All are pushed to the disk before any is renamed: a rename between two syncs waits for the
  // journal that the first sync is writing.
  // The syncs run side by side, so that the file system's journal takes them in one commit
  // rather than one after another.
  std::vector<char> finished(count, 0);
  std::vector<std::thread> syncs;
  for (size_t i = 0; i < count; ++i) {
    syncs.emplace_back([this, &finished, i] { finished[i] = pending_[i].file->finish(); });
  }
  for (std::thread& sync : syncs) sync.join();
  for (size_t i = 0; i < count; ++i) {
    AtomicFile& file = *pending_[i].file;
    if (finished[i] && file.install(AtomicFile::FolderSync::later)) {
      ++installed_;
    } else {
      refuse_with_detail("Unable to write output file", "write_picture() : unable to write " +
                                                            ::quoted(pending_[i].target) + ": " +
                                                            why_not_written(file));
    }
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
}

int BatchWrites::finish() {
  settle(pending_.size());
  for (const std::string& folder : folders_) sync_folder(folder);
  folders_.clear();
  return installed_;
}
