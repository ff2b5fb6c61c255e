#pragma once
// Process limits set for the length of one scope, to make the system refuse what a test needs
// refused: a file write past a size, or an allocation past a size.

#include <sys/resource.h>

#include <csignal>
#include <cstdio>

// Files may grow to `bytes` only. The signal that a write past the limit would raise is
// ignored, so the write fails with an error instead; both are put back afterwards.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_limit_);
    rlimit limit = old_limit_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_limit_);
    std::signal(SIGXFSZ, old_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_limit_{};
  void (*old_handler_)(int) = nullptr;
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool address_space_can_be_limited = false;  // the sanitizer reserves terabytes
#else
constexpr bool address_space_can_be_limited = true;
#endif

// The address space may grow by about `bytes` beyond what the process uses now, so that a larger
// allocation fails. Does nothing where the address space cannot be limited.
class AddressSpaceLimit {
 public:
  explicit AddressSpaceLimit(rlim_t bytes) {
    if (!address_space_can_be_limited) return;
    getrlimit(RLIMIT_AS, &old_limit_);
    rlimit limit = old_limit_;
    limit.rlim_cur = in_use() + bytes;
    active_ = setrlimit(RLIMIT_AS, &limit) == 0;
  }
  ~AddressSpaceLimit() {
    if (active_) setrlimit(RLIMIT_AS, &old_limit_);
  }
  AddressSpaceLimit(const AddressSpaceLimit&) = delete;
  AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

 private:
  // Bytes of address space in use, from the first field of /proc/self/statm (in pages).
  static rlim_t in_use() {
    unsigned long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
      std::fclose(statm);
    }
    return static_cast<rlim_t>(pages) * 4096;
  }

  rlimit old_limit_{};
  bool active_ = false;
};
