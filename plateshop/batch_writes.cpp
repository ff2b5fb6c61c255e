#include "plateshop/batch_writes.h"

#include <filesystem>
#include <system_error>

#include "base/path_resolver.h"
#include "plateshop/failure_details.h"

namespace {

// Pictures written but not yet in place. Enough for the disk to take each before its turn
// comes; few enough to hold one open file each.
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
  if (pending_.size() > pictures_in_flight) settle_oldest();
  return true;
}

bool BatchWrites::settle_oldest() {
  const Pending oldest = std::move(pending_.front());
  pending_.pop_front();
  AtomicFile& file = *oldest.file;
  if (!file.finish() || !file.install(AtomicFile::FolderSync::later))
    return refuse_with_detail("Unable to write output file", "write_picture() : unable to write " +
                                                                 quoted(oldest.target) + ": " +
                                                                 why_not_written(file));
  ++installed_;
  return true;
}

int BatchWrites::finish() {
  while (!pending_.empty()) settle_oldest();
  for (const std::string& folder : folders_) sync_folder(folder);
  folders_.clear();
  return installed_;
}
