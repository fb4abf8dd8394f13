// Fuzz target: the configuration file reader.
//
// Input: a configuration file. It is read the way the program reads it
// (lines cut at 254 characters) and each line is applied in turn. Checks:
// - after every line, width, height and antialiasing equal those of a plain
//   reference reader (key: the first token, at most 39 characters; the
//   second token dropped whole; value: the third token, at most 39; "WIDTH"
//   and "HEIGHT" take a number of 1 to 65535 and ignore anything else;
//   "ANTIALIAS" is on for YES, ON or the number 1);
// - width and height always stay within 1 to 65535, and no other setting
//   changes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "driver/command_line.h"
#include "fuzz_support.h"

namespace {

// One token off the front of |line|; |limit| 0 means no limit.
std::string takeToken(std::string_view& line, std::size_t limit) {
  std::size_t i = 0;
  while (i < line.size()) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (fuzz::isWordByte(c) || (c >= 33 && c <= 127)) break;
    ++i;
  }
  std::size_t start = i;
  if (i < line.size()) {
    if (fuzz::isWordByte(static_cast<unsigned char>(line[i]))) {
      while (i < line.size() && (limit == 0 || i - start < limit) &&
             fuzz::isWordByte(static_cast<unsigned char>(line[i])))
        ++i;
    } else {
      ++i;
    }
  }
  std::string token(line.substr(start, i - start));
  line.remove_prefix(i);
  return token;
}

struct Expected {
  std::uint32_t width = 320, height = 240;
  bool antialias = true;
};

void referenceApply(std::string_view line, Expected& e) {
  std::string key = takeToken(line, 39);
  takeToken(line, 0);
  std::string value = takeToken(line, 39);
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (char& c : value)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // A value is one token, so it holds no blank and no sign before digits.
  std::size_t digits = 0;
  std::uint64_t number = 0;
  while (digits < value.size() && value[digits] >= '0' && value[digits] <= '9') {
    if (number <= 70000) number = number * 10 + static_cast<unsigned>(value[digits] - '0');
    ++digits;
  }
  const bool inRange = digits > 0 && number >= 1 && number <= 65535;
  if (key == "ANTIALIAS") {
    e.antialias = value == "YES" || value == "ON" || (digits > 0 && number == 1);
  } else if (key == "WIDTH") {
    if (inRange) e.width = static_cast<std::uint32_t>(number);
  } else if (key == "HEIGHT") {
    if (inRange) e.height = static_cast<std::uint32_t>(number);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RunSettings settings;
  Expected expected;
  fuzz::RefLines lines(text);
  while (!lines.atEnd()) {
    const std::string line = lines.cut(254);
    applyConfigLine(line, settings);
    referenceApply(line, expected);
    FUZZ_CHECK(settings.imageWidth >= 1 && settings.imageWidth <= 65535, "width within 1 to 65535");
    FUZZ_CHECK(settings.imageHeight >= 1 && settings.imageHeight <= 65535,
               "height within 1 to 65535");
    FUZZ_CHECK(settings.imageWidth == expected.width, "width as the reference reader gives");
    FUZZ_CHECK(settings.imageHeight == expected.height, "height as the reference reader gives");
    FUZZ_CHECK(settings.antialias == expected.antialias,
               "antialiasing as the reference reader gives");
  }
  const RunSettings fresh;
  FUZZ_CHECK(settings.layout == fresh.layout && settings.samplesPerImage == fresh.samplesPerImage &&
                 settings.background == fresh.background && settings.modifiers.empty() &&
                 settings.outputPath.empty() && settings.listPath.empty() &&
                 settings.templatePath.empty() && settings.kind == DeclarationKind::Texture &&
                 !settings.recurse,
             "a configuration line sets only width, height and antialiasing");
  return 0;
}
