// brixel-sheet-reader PATH: reads the workbook at PATH and writes it to standard output in
// the layout of SheetWire.h; the exit code tells how it went.
//
// The program starts this reader for every workbook it opens, with bounded memory and
// time: the spreadsheet libraries can crash, loop or ask for gigabytes on some damaged
// files, and that must cost the reader, not the program.
#include "ReaderOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace sheet::wire;

namespace {

bool startsWith(const std::string& data, const char* magic, size_t n)
{
    return data.size() >= n && std::memcmp(data.data(), magic, n) == 0;
}

bool writeAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t w = ::write(fd, data.data() + done, data.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        done += size_t(w);
    }
    return true;
}

// Opens the file without ever blocking: a pipe or a device named like a workbook is
// refused before anything is read from it.
int openRegular(const char* path, int* fd)
{
    *fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (*fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadMissing : errno == ENXIO ? ReadNotRegular : ReadUnreadable;
    struct stat st{};
    if (::fstat(*fd, &st) != 0) return ReadUnreadable;
    if (!S_ISREG(st.st_mode)) return ReadNotRegular;
    return ReadOk;
}

int readAll(int fd, std::string* data)
{
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ReadUnreadable;
        if (n == 0) return ReadOk;
        data->append(buf, size_t(n));
    }
}

int run(const char* path)
{
    int fd = -1;
    int rc = openRegular(path, &fd);
    struct Closer {
        int fd;
        ~Closer()
        {
            if (fd >= 0) ::close(fd);
        }
    } closer{fd};
    if (rc != ReadOk) return rc;
    std::string data;
    if ((rc = readAll(fd, &data)) != ReadOk) return rc;
    if (data.empty()) return ReadEmpty;

    std::unique_ptr<Output> out;
    if (startsWith(data, "PK\x03\x04", 4)) {
        rc = readPackage(data, out);
    } else if (startsWith(data, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) {
        // A compound file: either a BIFF workbook or an .xlsx sealed with a password, which
        // is kept in the same container under an "EncryptionInfo" stream.
        static const char sealed[] = "E\0n\0c\0r\0y\0p\0t\0i\0o\0n\0I\0n\0f\0o\0";
        if (data.find(std::string(sealed, sizeof sealed - 1)) != std::string::npos) return ReadEncrypted;
        // the library reads by name: the file already opened, so nothing can swap it meanwhile
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        rc = readXls(self.c_str(), data, out);
    } else {
        return ReadNotWorkbook;
    }
    if (rc != ReadOk) return rc;
    return writeAll(STDOUT_FILENO, out->bytes()) ? ReadOk : ReadUnreadable;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: brixel-sheet-reader WORKBOOK\n", stderr);
        return ReadUsage;
    }
    try {
        return run(argv[1]);
    } catch (...) {
        // std::bad_alloc at the memory bound, or anything a damaged file provokes
        return ReadDamaged;
    }
}
