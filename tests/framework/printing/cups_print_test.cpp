// Printing through a real CUPS server that the test starts itself: its own configuration,
// spool and port on 127.0.0.1, and queues whose device keeps each job as a file. It needs root,
// as cupsd does; elsewhere the test is skipped.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "framework/printing/print_lines.h"
#include "tests/framework/printing/printing_fixture.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that cupsd inherits
// the test's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// A port on 127.0.0.1 that nothing listens on right now.
int free_loopback_port() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  // The address still has port 0, which lets the kernel choose a free one; getsockname then reads
  // it back. If either call fails, the result stays 0. Closing the socket leaves the port for
  // cupsd to bind.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  close(fd);
  return port;
}

// Whether something accepts connections on the port, which is how start learns that cupsd is up.
bool answers(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

// The device of both queues: each job's document, written whole, then named job-N.pdf in the
// folder that the device URI gives.
constexpr const char* keep_job_backend = R"(#!/bin/sh
[ $# -eq 0 ] && exit 0
folder=${DEVICE_URI#kitfile:}
cat "${6:--}" > "$folder/.job-$1" && mv "$folder/.job-$1" "$folder/job-$1.pdf"
)";

// Runs one cupsd from a folder tree of its own. Call start first, since it picks the port that
// address reports; the destructor ends the process. A positive pid_ means a child that has not
// been reaped yet.
class ScratchPrintServer {
 public:
  explicit ScratchPrintServer(const fs::path& root) : root_(root) {}
  ~ScratchPrintServer() {
    // Zero means that no child is left, and kill with pid 0 would signal the test's whole process
    // group.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }

  // Starts cupsd with a default queue "kitdefault" and a second queue "office". Empty when it
  // runs; otherwise why not.
  std::string start() {
    port_ = free_loopback_port();
    if (port_ == 0) return "no free port on 127.0.0.1";
    for (const char* folder : {"conf", "spool", "cache", "state", "tmp", "log", "bin/backend",
                               "out/kitdefault", "out/office"})
      fs::create_directories(root_ / folder);
    // ServerBin points at the scratch bin folder, so cupsd reaches the system's helper programs
    // through this link and finds the kitfile backend beside it.
    fs::create_directory_symlink("/usr/lib/cups/daemon", root_ / "bin/daemon");
    const fs::path backend = root_ / "bin/backend/kitfile";
    // The script fills a hidden file and renames it when complete, so wait_for_job, which looks
    // for the .pdf extension, never picks up half a document.
    testing_support::write_file(backend, keep_job_backend);
    // Root alone may run it, so cupsd runs it as root and it may write into the scratch folder.
    chmod(backend.c_str(), 0700);
    write_configuration();
    std::string server_config = (root_ / "conf/cupsd.conf").string();
    std::string files_config = (root_ / "conf/cups-files.conf").string();
    // The -f option keeps cupsd in the foreground, so pid_ stays the server's own process id and
    // can be signalled and waited for.
    std::vector<char*> argv = {const_cast<char*>(CUPSD),
                               const_cast<char*>("-f"),
                               const_cast<char*>("-c"),
                               server_config.data(),
                               const_cast<char*>("-s"),
                               files_config.data(),
                               nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string output = (root_ / "log/cupsd.out").string();
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Takes effect after the open above, so errors join the same file, which start quotes if cupsd
    // ends early.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int spawned = posix_spawn(&pid_, CUPSD, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number rather than -1, and leaves the pid unspecified on
    // failure, so it is set back to 0 for the destructor.
    if (spawned != 0) {
      pid_ = 0;
      return "cupsd could not be started";
    }
    // 100 tries with 100 ms between them make up the 10 seconds reported below. In that case pid_
    // stays set, and the destructor still stops the server.
    for (int tries = 0; tries < 100; ++tries) {
      if (answers(port_)) return "";
      // With WNOHANG this equals the pid only when the child has ended. It is reaped by then, so
      // its id must not be signalled later.
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = 0;
        return "cupsd ended at once: " + testing_support::read_file(output);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "cupsd did not answer within 10 seconds";
  }

  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  fs::path output(const std::string& queue) const { return root_ / "out" / queue; }

 private:
  void write_configuration() const {
    const std::string r = root_.string();
    testing_support::write_file(root_ / "conf/cupsd.conf",
                                "Listen 127.0.0.1:" + std::to_string(port_) +
                                    "\nBrowsing No\nWebInterface No\nLogLevel warn\n"
                                    "<Location />\n  Order allow,deny\n  Allow from 127.0.0.1\n"
                                    "</Location>\n");
    testing_support::write_file(root_ / "conf/cups-files.conf",
                                "ServerRoot " + r + "/conf\nServerBin " + r + "/bin\nRequestRoot " +
                                    r + "/spool\nCacheDir " + r + "/cache\nStateDir " + r +
                                    "/state\nTempDir " + r + "/tmp\nErrorLog " + r +
                                    "/log/error_log\nAccessLog " + r + "/log/access_log\nPageLog " +
                                    r + "/log/page_log\nPrintcap " + r + "/printcap\n");
    // cupsd reads its queues from this file under ServerRoot; DefaultPrinter marks the one that
    // takes jobs sent without a queue name.
    testing_support::write_file(root_ / "conf/printers.conf",
                                queue("DefaultPrinter", "kitdefault") + queue("Printer", "office"));
  }

  // One entry of printers.conf. The URI scheme names the backend program, so kitfile:/x/out/office
  // runs bin/backend/kitfile, which strips the scheme to get its folder.
  std::string queue(const std::string& kind, const std::string& name) const {
    return "<" + kind + " " + name + ">\nDeviceURI kitfile:" + output(name).string() +
           "\nState Idle\nAccepting Yes\nShared No\n</" + kind + ">\n";
  }

  fs::path root_;
  int port_ = 0;
  pid_t pid_ = 0;
};

// The first job the queue kept, once it is there.
fs::path wait_for_job(const fs::path& folder) {
  for (int tries = 0; tries < 100; ++tries) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
      if (entry.path().extension() == ".pdf") return entry.path();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // An empty path tells the caller that no job came in about 10 seconds.
  return {};
}

class CupsPrintTest : public PrintingFixture {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "cupsd needs root to run";
    if (std::string(CUPSD).empty() || !fs::exists(CUPSD)) GTEST_SKIP() << "cupsd is not installed";
    const std::string failure = server_.start();
    if (!failure.empty()) GTEST_SKIP() << failure;
    // Directs the CUPS client library to the scratch server instead of the system's own.
    environment_.set("CUPS_SERVER", server_.address());
  }

  // The base class is constructed before this member and destroyed after it, so scratch_ is there
  // for the server's whole life.
  ScratchPrintServer server_{scratch_.path() / "cups"};
};

TEST_F(CupsPrintTest, PagesGoToTheDefaultQueueOrTheNamedOne) {
  // The null entry starts a new page, so the three entries print as two pages of one line each.
  const std::vector<const char*> lines = {"Round 1", nullptr, "Round 2"};
  ASSERT_EQ(print_lines(lines.data(), 3, 80), 1);
  const fs::path job = wait_for_job(server_.output("kitdefault"));
  ASSERT_FALSE(job.empty()) << message_log();
  EXPECT_EQ(pages_of(job), (std::vector<std::vector<std::string>>{{"Round 1"}, {"Round 2"}}));
  EXPECT_NE(message_log().find("sent to print queue 'kitdefault' as job"), std::string::npos);

  environment_.set("PLATESHOP_PRINTER", "office");
  // A count of 1 passes only the first line, hence a single page; PLATESHOP_PRINTER takes
  // precedence over the default queue.
  ASSERT_EQ(print_lines(lines.data(), 1, 80), 1);
  const fs::path office_job = wait_for_job(server_.output("office"));
  ASSERT_FALSE(office_job.empty()) << message_log();
  EXPECT_EQ(pages_of(office_job), (std::vector<std::vector<std::string>>{{"Round 1"}}));
  // Nothing fell back to a file.
  EXPECT_TRUE(printed_files().empty());
}

}  // namespace
