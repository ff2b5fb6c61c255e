/*
 * Holds the process-wide state of sending: the installed transport, the texts of the last failure
 * and the stream hooks. Messages leave through transmit, which turns a missing transport and a
 * failed send into the same result, 0 with the texts prepared.
 */
#include "framework/network/screen_transport.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "framework/network/screen_transmission.h"

namespace {

constexpr const char* framework_version = "3.9.53 RC2";

// Not owned: whoever installs a transport must keep it alive until another one or null is
// installed.
ScreenTransport* installed_transport = nullptr;
SendFailure failure;
ScreenStreamHooks hooks;

// "v<version> <name>.<extension> <line>", the extension with its leading dot as the path
// splitter gives it.
std::string debug_info(const SourcePlace& where) {
  const std::filesystem::path file(where.file);
  char text[512];
  // The output is bounded by the buffer, so a very long file name is cut short.
  std::snprintf(text, sizeof text, "v%s %s.%s %d", framework_version, file.stem().string().c_str(),
                file.extension().string().c_str(), where.line);
  return text;
}

void prepare_failure(const SourcePlace& where) {
  failure.title = "Network Error";
  failure.text = "Unable to send data.\nDebug Info: <" + debug_info(where) +
                 " - File debug info>\nThe Server PC is has probably quit the game";
}

}  // namespace

ScreenTransport* screen_transport() {
  return installed_transport;
}

void set_screen_transport(ScreenTransport* transport) {
  installed_transport = transport;
}

const SendFailure& last_send_failure() {
  return failure;
}

void set_screen_stream_hooks(const ScreenStreamHooks& installed) {
  hooks = installed;
}

const ScreenStreamHooks& screen_stream_hooks() {
  return hooks;
}

int transmit(int player, const NETWORK_MSG& message, SourcePlace where) {
  // With no transport installed this counts as a failed send. A later success leaves the earlier
  // failure texts in place.
  const int sent = installed_transport ? installed_transport->send(player, message.message()) : 0;
  if (sent > 0) return sent;
  prepare_failure(where);
  return 0;
}
