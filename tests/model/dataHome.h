// Test helper: a data home for the library readers. Links "home" in the current (temporary)
// folder to dir and makes it the data home, so long source paths do not matter.
#pragma once
#include <filesystem>
#include <string>

#include "records/runOptions.h"

namespace zxtest {

inline const std::string sourceDir = ZEPHALIX_SOURCE_DIR;
inline const std::string fixtureHome = sourceDir + "/tests/data/model/fixlib";

inline void useDataHome(const std::string& dir) {
  std::filesystem::remove("home");
  std::filesystem::create_directory_symlink(dir, "home");
  zx::filedat00.HOMEQZ_dir = "home";
  zx::filedat00.ndirlett = 4;
}

}  // namespace zxtest
