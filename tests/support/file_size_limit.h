// A full disc for the length of a scope: the process's file-size limit
// (RLIMIT_FSIZE) is lowered, so every write past it fails with EFBIG as a
// write on a full file system fails with ENOSPC. The signal the kernel sends
// for it is ignored meanwhile; both are put back when the scope ends.
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace qd::test {

class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ok_ = ::getrlimit(RLIMIT_FSIZE, &saved_) == 0;
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        if (ok_) {
            rlimit lowered = saved_;
            lowered.rlim_cur = bytes;
            ok_ = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
        }
    }
    ~FileSizeLimit()
    {
        if (ok_)
            ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool active() const { return ok_; }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
    bool ok_ = false;
};

} // namespace qd::test
