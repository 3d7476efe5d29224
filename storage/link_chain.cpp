#include "storage/link_chain.h"

namespace zumetra::storage {

namespace fs = std::filesystem;

// The same bound the systems put on a chain of links.
constexpr int kMaxLinks = 40;

fs::path FinalTarget(fs::path path, std::error_code& error) {
    for (int links = 0; links < kMaxLinks; ++links) {
        std::error_code ignored;
        if (!fs::is_symlink(path, ignored)) {
            return path;
        }
        fs::path target = fs::read_symlink(path, error);
        if (error) {
            return {};
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return {};
}

}  // namespace zumetra::storage
