/* The floor for reading a catalogue: splits a PO file into entries, undoes the escapes of
 * msgid and msgstr and reads the numbers of the "#:" lines, with none of gettext's checks.
 * Prints the count of entries and a checksum of what it read, so that nothing is skipped.
 *
 *   poscan FILE.po
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static char text[1 << 16];

/* Appends the unescaped body of the quoted string at p to text; returns where it ends. */
static const char *unquote(const char *p, const char *end, size_t *length)
{
    while (p < end && *p != '"')
        ++p;
    for (++p; p < end && *p != '"' && *p != '\n'; ++p) {
        char c = *p;
        if (c == '\\' && p + 1 < end) {
            switch (*++p) {
            case 'n': c = '\n'; break;
            case 't': c = '\t'; break;
            case 'r': c = '\r'; break;
            default: c = *p; break;
            }
        }
        if (*length < sizeof text)
            text[(*length)++] = c;
    }
    return p;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: poscan FILE.po\n");
        return 2;
    }
    FILE *file = fopen(argv[1], "rb");
    if (!file) {
        perror(argv[1]);
        return 1;
    }
    fseek(file, 0, SEEK_END);
    const long size = ftell(file);
    fseek(file, 0, SEEK_SET);
    char *bytes = malloc((size_t)size + 1);
    if (!bytes || fread(bytes, 1, (size_t)size, file) != (size_t)size)
        return 1;
    const char *p = bytes, *end = bytes + size;
    unsigned long entries = 0, checksum = 0, references = 0;
    size_t length = 0;
    while (p < end) {
        const char *line = p;
        const char *eol = memchr(p, '\n', (size_t)(end - p));
        if (!eol)
            eol = end;
        if (line[0] == '#' && eol - line > 1 && line[1] == ':') {
            for (const char *q = line + 2; q < eol; ++q) {
                if (*q == ':') {
                    references += strtoul(q + 1, NULL, 10);
                    ++q;
                }
            }
        } else if (strncmp(line, "msgid ", 6) == 0 || strncmp(line, "msgstr ", 7) == 0 ||
                   line[0] == '"') {
            if (line[0] == 'm') {
                if (line[3] == 'i')
                    ++entries;
                checksum += length;
                length = 0;
            }
            unquote(line, eol, &length);
        }
        p = eol + 1;
    }
    checksum += length;
    printf("entries: %lu, bytes: %lu, references: %lu\n", entries, checksum, references);
    free(bytes);
    return 0;
}
