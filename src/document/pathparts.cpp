#include "pathparts.h"

#include <exception>
#include <filesystem>

namespace mhs {

std::string_view fileNamePart(std::string_view path)
{
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string directoryPart(std::string_view path)
{
    std::string directory;
    try {
        directory = std::filesystem::u8path(path.begin(), path.end()).parent_path().u8string();
    } catch (const std::exception &) {
        // Bytes that are no UTF-8, which Windows' paths cannot take: split at either slash.
        const std::size_t separator = path.find_last_of("/\\");
        if (separator != std::string_view::npos)
            directory = std::string(path.substr(0, separator == 0 ? 1 : separator));
    }
    return directory.empty() ? std::string(".") : directory;
}

} // namespace mhs
