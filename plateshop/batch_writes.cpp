/*
 * The calling thread writes each picture and queues it; a settler thread takes whatever is queued
 * as one batch, waits for the disk, renames the files and pops them. One mutex guards the queue,
 * the failure list, the flags and the count, and one condition variable signals changes both ways.
 * Failures go back to the calling thread, which shows them in the next add or in finish. No add
 * may follow finish, since the settler may have returned by then.
 */
#include "plateshop/batch_writes.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "base/path_resolver.h"
#include "plateshop/failure_details.h"

namespace {

// The most pictures written and not yet in place: each holds an open file, and the disk should
// not fall far behind the conversion.
constexpr size_t most_pictures_in_flight = 16;

}  // namespace

// The thread may use every other member at once, because settler_ is declared last in the class
// and so built last.
BatchWrites::BatchWrites() : settler_([this] { settle_in_order(); }) {}

BatchWrites::~BatchWrites() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    adding_ = false;
    // The settler now returns even with pictures queued, but first completes a batch it is already
    // settling.
    abandoned_ = true;
  }
  changed_.notify_all();
  settler_.join();
}

bool BatchWrites::add(const std::string& target, const REGION& region) {
  report_failures();
  const std::string path = path_for_writing(target);
  std::error_code error;
  if (std::filesystem::is_directory(path, error))
    return refuse_with_detail(
        "Unable to open output file",
        "write_picture() : unable to write " + quoted(target) + ": it is a folder");
  auto file = std::make_unique<AtomicFile>(path);
  if (!file->created())
    return refuse_with_detail("Unable to open output file", "write_picture() : unable to write " +
                                                                quoted(target) + ": " +
                                                                why_writer_failed(*file, target));
  if (!write_region_file(region, *file) || !file->start_writeback())
    return refuse_with_detail("Unable to write output file", "write_picture() : unable to write " +
                                                                 quoted(target) + ": " +
                                                                 why_writer_failed(*file, target));
  folders_.insert(file->folder().string());
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return pending_.size() < most_pictures_in_flight; });
  pending_.push_back({target, std::move(file)});
  changed_.notify_all();
  return true;
}

void BatchWrites::settle_in_order() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return abandoned_ || !pending_.empty() || !adding_; });
    if (abandoned_ || pending_.empty()) return;
    // The pictures stay in the queue while they settle, so that the count in flight holds them.
    std::vector<AtomicFile*> files;
    // These pointers stay good while the lock is released: add only appends, and only this thread
    // pops.
    for (const Pending& picture : pending_) files.push_back(picture.file.get());
    lock.unlock();
    const std::vector<bool> on_disk = finish_side_by_side(files);
    std::vector<bool> in_place(files.size());
    for (size_t i = 0; i < files.size(); ++i)
      in_place[i] = on_disk[i] && files[i]->install(AtomicFile::FolderSync::later);
    lock.lock();
    // Counts the batch, not the queue: with 3 taken and 2 added meanwhile, 3 are popped and 2 wait
    // for the next round.
    for (size_t i = 0; i < files.size(); ++i) {
      if (in_place[i]) {
        ++installed_;
      } else {
        failed_.push_back(std::move(pending_.front()));
      }
      pending_.pop_front();
    }
    changed_.notify_all();
  }
}

void BatchWrites::report_failures() {
  std::vector<Pending> failed;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Swapping the list out lets the boxes show without holding up the settler, and reports each
    // failure once.
    failed.swap(failed_);
  }
  for (const Pending& picture : failed)
    refuse_with_detail("Unable to write output file",
                       "write_picture() : unable to write " + quoted(picture.target) + ": " +
                           why_writer_failed(*picture.file, picture.target));
}

int BatchWrites::finish() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    adding_ = false;
  }
  changed_.notify_all();
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // Pictures leave the queue only after their renames were tried, so an empty queue means every
    // outcome is known.
    changed_.wait(lock, [this] { return pending_.empty(); });
  }
  report_failures();
  for (const std::string& folder : folders_) sync_folder(folder);
  folders_.clear();
  const std::lock_guard<std::mutex> lock(mutex_);
  return installed_;
}
