#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace mhs {

// A file that could not be read or written; the message names the path and the reason.
class FileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The whole file in one read. Throws FileError "Unable to open file "<path>": <reason>".
std::string readWholeFile(const std::string &path);
// Writes the whole result atomically: a failure leaves an existing file as it was.
// Throws FileError "Unable to create file "<path>": <reason>".
void writeWholeFile(const std::string &path, std::string_view bytes);

} // namespace mhs
