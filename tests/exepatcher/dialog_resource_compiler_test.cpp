// The builder's template against the DIALOG resource a resource compiler makes of the same dialog.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "exepatcher/dialog_template.h"
#include "tests/common/test_environment.h"
#include "tests/exepatcher/dialog_layout_fixture.h"

namespace exepatcher {
namespace {

using Bytes = std::vector<std::uint8_t>;
using dialog_fixture::Control;
using dialog_fixture::Kind;

constexpr const char* kCompiler = "x86_64-w64-mingw32-windres";

// True when the resource compiler (and the preprocessor it runs) can be started.
bool compiler_available() {
  const std::string probe =
      std::string("command -v ") + kCompiler + " >/dev/null 2>&1 && command -v cpp >/dev/null 2>&1";
  return std::system(probe.c_str()) == 0;
}

// A text as a quoted resource-script string.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"')
      out += "\"\"";
    else if (c == '\\')
      out += "\\\\";
    else
      out += c;
  }
  return out + "\"";
}

// The class field and full style of a control in a resource script.
std::pair<std::string, std::uint32_t> script_class(const Control& c) {
  switch (c.kind) {
    case Kind::kPush: return {"0x0080", kPushButtonStyle};
    case Kind::kStatic: return {"0x0082", c.extra_style | kStaticTextStyle};
    case Kind::kGroup: return {"\"Button\"", c.extra_style | kGroupBoxStyle};
    case Kind::kUpDown: return {"\"msctls_updown32\"", c.extra_style | kUpDownStyle};
    case Kind::kEdit: return {"\"edit\"", c.extra_style | kEditStyle};
    case Kind::kCheck: return {"\"Button\"", c.extra_style | kCheckBoxStyle};
    case Kind::kCombo: return {"\"combobox\"", kComboBoxStyle};
  }
  return {};
}

// A resource script with one DIALOG of these controls.
std::string resource_script(std::string_view title, const std::vector<Control>& controls) {
  std::ostringstream rc;
  rc << "1 DIALOG 100, 100, 222, 102\nSTYLE 0x" << std::hex << kDialogStyle << std::dec
     << "\nCAPTION " << quoted(title) << "\nFONT 10, \"MS Shell Dlg\"\nBEGIN\n";
  for (const Control& c : controls) {
    auto [cls, style] = script_class(c);
    rc << "  CONTROL " << quoted(c.text) << ", " << c.id << ", " << cls << ", 0x" << std::hex
       << style << std::dec << ", " << c.x << ", " << c.y << ", " << c.cx << ", " << c.cy << "\n";
  }
  rc << "END\n";
  return rc.str();
}

std::uint32_t dword_at(const Bytes& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// The data of the first RT_DIALOG resource in a compiled .res file.
std::optional<Bytes> dialog_resource(const Bytes& res) {
  std::size_t at = 0;
  while (at + 8 <= res.size()) {
    const std::uint32_t data_size = dword_at(res, at);
    const std::uint32_t header_size = dword_at(res, at + 4);
    const bool dialog_type = res[at + 8] == 0xFF && res[at + 9] == 0xFF && res[at + 10] == 5;
    const std::size_t data = at + header_size;
    if (dialog_type && data + data_size <= res.size()) {
      return Bytes(res.begin() + static_cast<long>(data),
                   res.begin() + static_cast<long>(data + data_size));
    }
    at = (data + data_size + 3) & ~std::size_t{3};
  }
  return std::nullopt;
}

// Compiles a script with the resource compiler and returns its dialog's bytes.
std::optional<Bytes> compile(const std::string& script) {
  { std::ofstream("dialog.rc", std::ios::binary) << script; }
  const std::string command =
      std::string(kCompiler) +
      " --preprocessor=cpp -c 1252 -O res dialog.rc dialog.res 2>windres.err";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  std::ifstream in("dialog.res", std::ios::binary);
  return dialog_resource(Bytes(std::istreambuf_iterator<char>(in), {}));
}

// The compiler stores class names in capitals (names are not case-sensitive): do the same to
// the builder's names so that the rest can be compared byte for byte. Returns how many changed.
int capitalise_class_names(Bytes& bytes) {
  int changed = 0;
  for (std::string_view name : {"Button", "msctls_updown32", "edit", "combobox"}) {
    Bytes pattern;
    for (char c : name) pattern.insert(pattern.end(), {static_cast<std::uint8_t>(c), 0});
    pattern.insert(pattern.end(), {0, 0});
    for (auto it = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
         it != bytes.end(); it = std::search(it, bytes.end(), pattern.begin(), pattern.end())) {
      if ((it - bytes.begin()) % 2 != 0) {
        ++it;
        continue;
      }
      for (std::size_t i = 0; i < name.size(); ++i) {
        it[static_cast<long>(2 * i)] = static_cast<std::uint8_t>(std::toupper(name[i]));
      }
      ++changed;
      it += static_cast<long>(pattern.size());
    }
  }
  return changed;
}

// Number of controls whose class the template names rather than gives as an atom.
int named_class_count(const std::vector<Control>& controls) {
  int n = 0;
  for (const Control& c : controls) n += c.kind != Kind::kPush && c.kind != Kind::kStatic;
  return n;
}

// Builds, compiles and compares one dialog.
void expect_same_as_compiler(std::string_view title, const std::vector<Control>& controls) {
  testing_support::ScratchFolder folder;
  auto compiled = compile(resource_script(title, controls));
  ASSERT_TRUE(compiled) << "resource compiler failed";
  auto b = DialogTemplateBuilder::begin(100, 100, 222, 102, title, 0);
  for (const Control& c : controls) ASSERT_TRUE(dialog_fixture::add_control(*b, c));
  Bytes built(b->bytes().begin(), b->bytes().end());
  EXPECT_EQ(capitalise_class_names(built), named_class_count(controls));
  // The compiler pads the resource to four bytes; the template itself ends at the last item.
  while (built.size() < compiled->size() && built.size() % 4 != 0) built.push_back(0);
  EXPECT_EQ(built, *compiled);
}

class DialogResourceCompilerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!compiler_available()) GTEST_SKIP() << kCompiler << " (or cpp) not found";
  }
};

TEST_F(DialogResourceCompilerTest, PatcherDialogMatchesCompiledResource) {
  expect_same_as_compiler("Hollin's MG0102 patcher v3.12", dialog_fixture::patcher_controls());
}

TEST_F(DialogResourceCompilerTest, EmptyDialogMatchesCompiledResource) {
  expect_same_as_compiler("Empty", {});
}

TEST_F(DialogResourceCompilerTest, OneControlOfEachKindWithAnsiTextsAndExtraStyles) {
  const std::vector<Control> controls = {
      {Kind::kStatic, 3, 3, 40, 9, 7, "Caf\xE9 \x80 \x96 \xFC", kSsCenter},
      {Kind::kEdit, 5, 20, 30, 12, 8, "", kEsNumber},
      {Kind::kUpDown, 35, 20, 6, 12, 9, "", 0x20},
      {Kind::kGroup, 1, 40, 100, 30, 0xFFFF, "\"quoted\" \\ group", 0},
      {Kind::kCheck, 4, 50, 80, 10, 10, "Odd", 0},
      {Kind::kCombo, 4, 60, 50, 70, 11, ""},
      {Kind::kPush, 4, 80, 30, 12, 12, "Even"},
  };
  expect_same_as_compiler("T\xEEtle", controls);
}

}  // namespace
}  // namespace exepatcher
