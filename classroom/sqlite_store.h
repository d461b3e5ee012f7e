// The store in one SQLite file, written ahead (WAL) and synced on every commit.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "classroom/store.h"

namespace classroom {

// Opens or creates classroom.sqlite in folder (created too); nullptr with a German message.
std::unique_ptr<Store> OpenSqliteStore(const std::filesystem::path& folder, std::string& error);

}  // namespace classroom
