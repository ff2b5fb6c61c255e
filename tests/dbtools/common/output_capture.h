#pragma once
// Captures what the code under test writes to the standard output or the standard error, either
// into a file (as when the output is piped or logged) or into a pseudo-terminal (as when a user
// watches it), and feeds the standard input from a pipe.

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace dbcommon_testing {

enum class Sink { file, terminal };

// Redirects file descriptor 1 or 2 while the object lives; finish() gives back what was written.
class OutputCapture {
 public:
  OutputCapture(int fd, Sink sink) : fd_(fd) {
    flush();
    if (sink == Sink::terminal) {
      open_terminal();
    } else {
      file_ = std::tmpfile();
      target_ = file_ != nullptr ? fileno(file_) : -1;
    }
    if (target_ < 0) return;
    saved_ = dup(fd_);
    dup2(target_, fd_);
  }
  ~OutputCapture() {
    restore();
    if (file_ != nullptr) std::fclose(file_);
    if (terminal_ >= 0) close(terminal_);
    if (master_ >= 0) close(master_);
  }
  OutputCapture(const OutputCapture&) = delete;
  OutputCapture& operator=(const OutputCapture&) = delete;

  // Whether the redirection is in place (a pseudo-terminal may be unavailable).
  bool ok() const { return saved_ >= 0; }

  // Puts the descriptor back and returns everything written to it meanwhile.
  std::string finish() {
    restore();
    return file_ != nullptr ? read_file() : read_terminal();
  }

 private:
  void flush() const { std::fflush(fd_ == 1 ? stdout : stderr); }

  void restore() {
    if (saved_ < 0) return;
    flush();
    dup2(saved_, fd_);
    close(saved_);
    saved_ = -1;
  }

  void open_terminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const char* name = ptsname(master_);
    if (name == nullptr) return;
    terminal_ = open(name, O_RDWR | O_NOCTTY);
    if (terminal_ < 0) return;
    // Raw, so that the terminal does not turn line feeds into carriage return and line feed.
    termios mode{};
    tcgetattr(terminal_, &mode);
    cfmakeraw(&mode);
    tcsetattr(terminal_, TCSANOW, &mode);
    target_ = terminal_;
  }

  std::string read_file() {
    std::string text;
    std::rewind(file_);
    for (int c = std::getc(file_); c != EOF; c = std::getc(file_))
      text.push_back(static_cast<char>(c));
    return text;
  }

  // Reads until the terminal has had nothing more to give for a moment.
  std::string read_terminal() {
    std::string text;
    pollfd waiting{master_, POLLIN, 0};
    char chunk[512];
    while (master_ >= 0 && poll(&waiting, 1, 200) > 0) {
      ssize_t got = read(master_, chunk, sizeof(chunk));
      if (got <= 0) break;
      text.append(chunk, static_cast<std::size_t>(got));
    }
    return text;
  }

  int fd_;
  int saved_ = -1;
  int target_ = -1;
  std::FILE* file_ = nullptr;
  int master_ = -1;
  int terminal_ = -1;
};

// Makes the standard input read `text` and then end, while the object lives.
class InputFeed {
 public:
  explicit InputFeed(const std::string& text) {
    int ends[2];
    if (pipe(ends) != 0) return;
    ssize_t written = write(ends[1], text.data(), text.size());
    close(ends[1]);
    if (written != static_cast<ssize_t>(text.size())) {
      close(ends[0]);
      return;
    }
    saved_ = dup(0);
    dup2(ends[0], 0);
    close(ends[0]);
    std::clearerr(stdin);
  }
  ~InputFeed() {
    if (saved_ < 0) return;
    dup2(saved_, 0);
    close(saved_);
    std::clearerr(stdin);
  }
  InputFeed(const InputFeed&) = delete;
  InputFeed& operator=(const InputFeed&) = delete;

  bool ok() const { return saved_ >= 0; }

 private:
  int saved_ = -1;
};

}  // namespace dbcommon_testing
