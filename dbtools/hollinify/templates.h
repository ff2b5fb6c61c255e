#pragma once
// First files for a player who starts: a commented hollinify.cfg, and a renamings.txt made from
// the database itself, every league under its current names with its current number of teams,
// so that the first run verifies the database instead of failing. Existing files are never
// replaced.

#include <filesystem>
#include <string>
#include <vector>

#include "dbtools/common/database.h"

// The text of a hollinify.cfg for `database`: comments that explain it, the default start year,
// and each nation that can be named in the file as a comment, to be taken in by removing its
// "#".
std::string configuration_template(const Database* database);

// The text of a renamings.txt that renames each league of `database` to the names it has and
// expects the number of clubs it has. A league that such a record would not leave as it is (a
// name that finds another league, a club or a nation first, or a text the file cannot hold) is
// left out, with the reason in `left_out`.
std::string renamings_template(const Database* database, std::vector<std::string>* left_out);

// Whether the templates must not be written into `folder`: one of them is there already (in
// any case of its name), or `folder` is no folder. Prints why when so.
bool templates_refused(const std::filesystem::path& folder);

// Writes hollinify.cfg and renamings.txt for `database` into `folder` (made when missing), each
// whole or not at all, and prints what was written and what to do next. Writes nothing when
// templates_refused(). Returns whether both were written.
bool write_templates(const Database* database, const std::filesystem::path& folder);
