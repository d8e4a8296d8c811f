// The DOS layer's C library: what kind of file a handle is open on.
#ifndef PICKONE_DOS_SYS_STAT_H
#define PICKONE_DOS_SYS_STAT_H

#define S_IFMT 0xF000u
#define S_IFDIR 0x4000u
#define S_IFCHR 0x2000u
#define S_IFREG 0x8000u
#define S_ISDIR(mode) ((S_IFMT & (mode)) == S_IFDIR)

struct stat {
    unsigned st_mode;
};

extern "C" {
// A device, or else a file: DOS opens no directory.
int fstat(int handle, struct stat* status);
}

#endif
