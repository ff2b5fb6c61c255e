#pragma once
// File names that a peer sends (background pictures, picture guios, sounds) name files on the
// peer's machine. Each is lower-cased and, when it runs through a "pictures" (or "sounds") folder,
// rewritten below this machine's own folder of that kind, so that each machine finds the file in
// its own folders. The name comes from outside: it never leads outside those folders.

#include <optional>
#include <string>
#include <string_view>

enum class ReceivedFileKind { picture, sound };

// The local name for `name`: empty for an empty name, the name itself when it is a plain relative
// name of an existing file, else the rewritten name. Nothing when the name would lead outside the
// folders (a ".." part, an absolute path, a drive letter).
std::optional<std::string> local_name_for_received(std::string_view name, ReceivedFileKind kind);
