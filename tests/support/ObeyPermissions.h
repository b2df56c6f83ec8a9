#pragma once
// Dropping root's power to ignore permission bits, for this thread only, so tests of refused
// reads and writes run as root too.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While alive, this thread obeys permission bits even as root (the capabilities that bypass
// them are taken out of its effective set; the permitted set keeps them for the restore).
class ObeyPermissions {
  public:
    ObeyPermissions() {
        if (geteuid() != 0) return;
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &=
            ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        active_ = syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~ObeyPermissions() {
        if (active_) syscall(SYS_capset, &header_, saved_);
    }
    // Whether permission bits now stop this thread.
    bool works() const { return geteuid() != 0 || active_; }

  private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};
