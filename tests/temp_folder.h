// A fresh folder of the test's own under the temporary directory, removed with everything in
// it when the test ends, also where the test took the rights away from a folder inside it.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace vantiro::test {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantiro-test.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("no temporary folder: " + std::string(std::strerror(errno)));
    }
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code failed;
    std::filesystem::remove_all(path_, failed);
    if (!failed) return;
    // A folder inside without the owner's rights: give them back, then remove again.
    ::chmod(path_.c_str(), 0700);
    std::error_code ignored;
    for (std::filesystem::recursive_directory_iterator it(path_, ignored), end; it != end;
         it.increment(ignored)) {
      if (it->is_directory(ignored)) ::chmod(it->path().c_str(), 0700);
    }
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace vantiro::test
