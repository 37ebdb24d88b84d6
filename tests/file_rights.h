#pragma once
// Root passes every permission check, so a test of what a user may not write
// gives up, for the calling thread and for its own duration, the
// capabilities that override file permissions. Where that cannot be done
// (root without the right to change its capabilities) the test cannot show
// anything and skips, saying so.

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace bordalys::test {

class WithoutFileOverrides {
public:
    WithoutFileOverrides() {
        if (geteuid() != 0) {
            usable_ = true; // permissions apply already
            return;
        }
        header_ = {_LINUX_CAPABILITY_VERSION_3, 0};
        if (syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            reduced[cap / 32].effective &= ~(1u << (cap % 32));
        if (syscall(SYS_capset, &header_, reduced) != 0)
            return;
        dropped_ = usable_ = true;
    }
    ~WithoutFileOverrides() {
        if (dropped_)
            syscall(SYS_capset, &header_, saved_);
    }
    WithoutFileOverrides(const WithoutFileOverrides&) = delete;
    WithoutFileOverrides& operator=(const WithoutFileOverrides&) = delete;

    // Permissions are checked for this thread now.
    bool usable() const { return usable_; }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
    bool usable_ = false;
};

// Skips the current test unless `rights` made permissions count.
#define REQUIRE_PERMISSIONS_APPLY(rights)                                                                    \
    do {                                                                                                     \
        if (!(rights).usable())                                                                              \
            GTEST_SKIP() << "running as root without the right to give up its file overrides: "              \
                            "permissions cannot be shown";                                                   \
    } while (0)

} // namespace bordalys::test
