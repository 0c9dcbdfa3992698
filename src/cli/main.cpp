#include "commandline.h"
#include "fileio.h"

#include <iostream>

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char *argv[])
{
#ifdef __GLIBC__
    // Blocks of a megabyte or more get pages of their own, given back when freed. Otherwise
    // the tables of a large conversion, grown by doubling, reuse each other's freed pages and
    // every byte of their spare room counts as memory in use.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    mhs::useBinaryStandardStreams();
    return mhs::runCommandLine(mhs::commandLineArguments(argc, argv), std::cout, std::cerr);
}
