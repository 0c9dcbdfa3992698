#include "pathparts.h"

#include <gtest/gtest.h>

#include <string>

namespace mhs {
namespace {

TEST(PathParts, FileNameAfterEitherSlash)
{
    const struct
    {
        const char *path;
        const char *name;
    } cases[] = {
        {"dir/gtext_eng.dat", "gtext_eng.dat"},
        {"/games/mh/text.dat", "text.dat"},
        {"/text.dat", "text.dat"},
        {"text.dat", "text.dat"},
        {"dir/", ""},
        {"", ""},
        {"dossier/Grüße_П.txt", "Grüße_П.txt"},
        // A name written on Windows, read on every system.
        {"C:\\Games\\gtext_rus.dat", "gtext_rus.dat"},
        {"dir\\gtext_rus.dat", "gtext_rus.dat"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const std::string path = c.path;
        const std::string_view name = fileNamePart(path);
        EXPECT_EQ(name, c.name);
        // The name is the end of the path itself.
        EXPECT_EQ(name.data() + name.size(), path.data() + path.size());
    }
}

} // namespace
} // namespace mhs
