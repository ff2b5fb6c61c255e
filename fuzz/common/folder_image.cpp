/*
 * Packs files into one byte string and unpacks such a string into a folder. Reading accepts any
 * bytes: each record takes what is left when its lengths run past the end, and names are checked
 * before a file is kept. Unpacking writes the kept files in image order, so a later one overwrites
 * an earlier one.
 */
#include "fuzz/common/folder_image.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/byte_io.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

constexpr size_t name_limit = 255;

// Whether `name` stays inside the folder it is unpacked into.
bool stays_inside(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return false;
  size_t start = 0;
  while (start <= name.size()) {
    // The last part ends at the end of the name. For "a/" the loop runs once more with start 2,
    // finds an empty part and refuses the name.
    const size_t end = std::min(name.find('/', start), name.size());
    const std::string part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

void write_file(const fs::path& path, const std::vector<uint8_t>& contents) {
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  // An error here also covers a file standing where a parent folder is needed.
  if (error || fs::is_directory(path, error)) return;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(contents.data()),
             static_cast<std::streamsize>(contents.size()));
}

}  // namespace

std::vector<ImageFile> read_folder_image(std::span<const uint8_t> image) {
  std::vector<ImageFile> files;
  // Takes up to `count` bytes from the front of what is left.
  auto take = [&image](size_t count) {
    const std::span<const uint8_t> taken = image.first(std::min(count, image.size()));
    image = image.subspan(taken.size());
    return taken;
  };
  while (!image.empty()) {
    const std::span<const uint8_t> name = take(take(1)[0]);
    // Zeros stand in for length bytes that the input lacks: a final 05 01 reads as 261, and the
    // contents are then empty.
    uint8_t length[4] = {};
    const std::span<const uint8_t> length_bytes = take(4);
    std::copy(length_bytes.begin(), length_bytes.end(), length);
    const std::span<const uint8_t> contents = take(get_le_u32(length));
    std::string text(name.begin(), name.end());
    // Tested only after the contents are taken, so a refused name still leaves the next record at
    // its right start.
    if (stays_inside(text)) files.push_back({std::move(text), {contents.begin(), contents.end()}});
  }
  return files;
}

std::vector<uint8_t> make_folder_image(const std::vector<ImageFile>& files) {
  std::vector<uint8_t> image;
  for (const ImageFile& file : files) {
    // The length must fit one byte; 256 would be stored as 0.
    const std::string name = file.name.substr(0, name_limit);
    image.push_back(static_cast<uint8_t>(name.size()));
    image.insert(image.end(), name.begin(), name.end());
    uint8_t length[4];
    put_le_u32(length, static_cast<uint32_t>(file.contents.size()));
    image.insert(image.end(), length, length + 4);
    image.insert(image.end(), file.contents.begin(), file.contents.end());
  }
  return image;
}

void unpack_folder_image(std::span<const uint8_t> image, const std::string& folder) {
  std::error_code error;
  fs::remove_all(folder, error);
  fs::create_directories(folder, error);
  if (error) {
    std::perror(("fuzz: cannot make " + folder).c_str());
    std::abort();
  }
  for (const ImageFile& file : read_folder_image(image))
    write_file(fs::path(folder) / file.name, file.contents);
}

}  // namespace fuzz
