/*
 * Gives a test a private working directory and helpers to write, read and list files in it. The
 * constructor enters a randomly named directory under the system's temporary one; the destructor
 * goes back and deletes it. The current directory belongs to the whole process, so objects alive
 * together have to nest.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>

namespace zumetra::testing {

// A fresh empty directory that is the current directory while the object lives.
class ScratchDirectory {
  public:
    ScratchDirectory() : previous_(std::filesystem::current_path()) {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("zumetra-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path_);
        std::filesystem::current_path(path_);
    }
    ~ScratchDirectory() {
        // Windows will not delete a directory that is some process's current one.
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        // A test may have taken permissions away, which would block the removal. Errors are
        // dropped, since a destructor must not throw.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

    static void Write(const std::string& name, const std::string& bytes) {
        // Binary mode keeps line ends exactly as given.
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static std::string Read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The names of the files in a directory.
    static std::set<std::string> FilesIn(const std::filesystem::path& directory) {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

  private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

}  // namespace zumetra::testing
