#pragma once
// A folder of files carried in one fuzz input, for readers that take a whole folder (a database,
// a patch-data folder). The input holds the files one after the other, each as
//   u8 length of the name, the name, u32 little-endian length of the contents, the contents.
// A name is a path relative to the folder with "/" between its parts. A length beyond the end of
// the input takes what is left, so that a mutated input still stands for a folder.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fuzz {

struct ImageFile {
  std::string name;
  std::vector<uint8_t> contents;
};

// The files of `image`, in order. A name that could lead outside the folder (empty, absolute,
// with an empty, "." or ".." part, or holding a zero byte) is left out with its contents.
std::vector<ImageFile> read_folder_image(std::span<const uint8_t> image);

// The image of `files`; names longer than 255 bytes are cut.
std::vector<uint8_t> make_folder_image(const std::vector<ImageFile>& files);

// Empties `folder` (making it when it does not exist) and writes the files of `image` into it,
// with the folders their names need; a later file of the same name replaces an earlier one, and
// a file whose place is taken by a folder (or the other way round) is left out.
void unpack_folder_image(std::span<const uint8_t> image, const std::string& folder);

}  // namespace fuzz
