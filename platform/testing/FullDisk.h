// Files cannot grow while a FullDisk lives: every write into a regular file fails as it does
// on a full disk or an exhausted quota, for root as well (file permissions would not stop
// root, and tests run as root in CI). Reads, sockets and pipes are untouched.
//
//   { testsupport::FullDisk full; EXPECT_FALSE(ini.writeString(…)); }
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace testsupport {

class FullDisk {
public:
    FullDisk()
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        // a write beyond the limit raises SIGXFSZ, which would end the process: it is ignored
        // so that the write only fails (EFBIG)
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = old_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

} // namespace testsupport
