#include "pathparts.h"

#include <gtest/gtest.h>

#include <string>

namespace mhs {
namespace {

TEST(PathParts, FileNameAndFolder)
{
    const struct
    {
        const char *path;
        const char *name;
        const char *folder;
    } cases[] = {
        {"dir/gtext_eng.dat", "gtext_eng.dat", "dir"},
        {"/games/mh/text.dat", "text.dat", "/games/mh"},
        {"/text.dat", "text.dat", "/"},
        {"text.dat", "text.dat", "."},
        {"dir/", "", "dir"},
        {"", "", "."},
        {"dossier/Grüße_П.txt", "Grüße_П.txt", "dossier"},
#ifdef _WIN32
        {"C:\\Games\\gtext_rus.dat", "gtext_rus.dat", "C:\\Games"},
#else
        // The name as Windows splits it; the folder as this system does, where a backslash
        // is a character of a name.
        {"dir\\gtext_rus.dat", "gtext_rus.dat", "."},
#endif
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const std::string path = c.path;
        const std::string_view name = fileNamePart(path);
        EXPECT_EQ(name, c.name);
        // The name is the end of the path itself.
        EXPECT_EQ(name.data() + name.size(), path.data() + path.size());
        EXPECT_EQ(directoryPart(path), c.folder);
    }
}

} // namespace
} // namespace mhs
