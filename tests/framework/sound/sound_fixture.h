#pragma once
// A SOUND over the null sound device, whose clock the test moves, in a scratch folder with a
// fresh message log.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/platform/null/null_audio.h"
#include "framework/sound/sound.h"
#include "tests/framework/sound/wave_builder.h"
#include "tests/framework/support/support_fixture.h"

class SoundTest : public SupportTest {
 protected:
  SoundTest() {
    auto device = std::make_unique<platform::NullAudio>([this] { return now_; });
    device_ = device.get();
    sound_ = std::make_unique<SOUND>(std::move(device));
  }

  // The texts of the message log's lines, without the unit, line and trailing blank.
  static std::vector<std::string> logged_texts() {
    std::vector<std::string> texts;
    if (!std::filesystem::exists("msg.out")) return texts;
    for (const std::string& line : read_lines("msg.out")) {
      const size_t start = line.find("): ");
      std::string text = start == std::string::npos ? line : line.substr(start + 3);
      if (!text.empty() && text.back() == ' ') text.pop_back();
      texts.push_back(text);
    }
    return texts;
  }

  // The most recently created buffer of the device.
  const platform::NullBufferState& newest_buffer() const {
    return device_->buffer(device_->buffer_count() - 1);
  }

  int64_t now_ = 0;
  platform::NullAudio* device_ = nullptr;
  std::unique_ptr<SOUND> sound_;
};
