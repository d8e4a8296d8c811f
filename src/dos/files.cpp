// Files by DOS handle: open, read, close, and whether a handle is a device.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "int21.h"

extern "C" {

int errno = 0;

int open(const char* name, int flags, ...)
{
    dos_registers r{static_cast<uint16_t>(0x3D00 | (flags & 0xFF)), 0, 0, offset_of(name), 0, 0, false};
    int21(r);
    if (r.carry) {
        errno = r.ax == 2 || r.ax == 3 ? ENOENT : EACCES;
        return -1;
    }
    return r.ax;
}

ssize_t read(int handle, void* buffer, size_t size)
{
    // One call reads at most 65535 bytes; the list's block is far smaller.
    const uint16_t asked = size > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(size);
    dos_registers r{0x3F00, static_cast<uint16_t>(handle), asked, offset_of(buffer), 0, 0, false};
    int21(r);
    if (r.carry) {
        errno = EBADF;
        return -1;
    }
    return r.ax;
}

int close(int handle)
{
    dos_registers r{0x3E00, static_cast<uint16_t>(handle), 0, 0, 0, 0, false};
    int21(r);
    return r.carry ? -1 : 0;
}

int fstat(int handle, struct stat* status)
{
    dos_registers r{0x4400, static_cast<uint16_t>(handle), 0, 0, 0, 0, false};
    int21(r);
    if (r.carry) {
        errno = EBADF;
        return -1;
    }
    status->st_mode = (r.dx & 0x80) != 0 ? S_IFCHR : S_IFREG;
    return 0;
}
}
