/*
 * Builds a run's settings in layers: defaults, then the configuration file's lines, then the
 * command-line words from left to right, a later value replacing an earlier one. parseSettings
 * drives this and finally derives file extensions, sample count and image height. applyWord
 * handles options and "@" words and passes the rest to applyPlainWord. A number that is missing or
 * out of range leaves the setting as it was.
 */
#include "driver/command_line.h"

#include <memory>

#include "base/line_reader.h"
#include "base/text_helpers.h"
#include "driver/config_search.h"
#include "platform/platform.h"

namespace {

// The long form of "/K": "--kind=pigments".
constexpr std::string_view kKindOption = "--kind=";

bool isPrefix(char c) { return c == '-' || c == '+' || c == '/'; }

// A width, height or sample count: 1 to 65535, else the setting stays.
void setDimension(std::string_view text, std::uint32_t& field) {
  std::int64_t number;
  if (readNumber(text, number) && number >= 1 && number <= kMaxDimension)
    field = static_cast<std::uint32_t>(number);
}

// A word starting with "/" is a path, not an option, when its first
// component names something that exists ("/usr/share/...", "/tmp/x.pov").
bool isAbsolutePathWord(std::string_view word, FileSystem& fs) {
  // A lone "/" and a word starting with "//" count as paths without a look at the file system.
  if (word.size() < 2 || word[1] == '/') return true;
  std::size_t end = word.find('/', 1);
  // For "/usr/share/x" this looks up "/usr". "/W640" has no second slash, so the whole word is
  // looked up and stays an option unless such an entry exists.
  return fs.entryExists(word.substr(0, end));
}

// Applies the file's lines one by one, straight to |settings|. A file that is not found or cannot
// be opened changes nothing.
void readConfigFile(RunSettings& settings, FileSystem& fs) {
  if (!anyFileMatches(fs, settings.configPath)) return;
  const std::unique_ptr<std::istream> in = fs.openForReading(settings.configPath);
  if (!in) return;
  LineReader reader(*in);
  std::string line;
  const RunSettings before = settings;
  while (!reader.atEnd()) {
    reader.readCutLine(line, kTextLineLimit);
    applyConfigLine(line, settings);
  }
  if (reader.failed()) {
    // A read error takes back the lines already applied, so a file counts as a whole or not at
    // all. The reason is stored after the restore, which would otherwise wipe it out.
    settings = before;
    settings.configFailure = reader.failure();
  }
}

}  // namespace

bool readNumber(std::string_view text, std::int64_t& value) {
  std::size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || (text[pos] >= '\t' && text[pos] <= '\r'))) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  std::size_t digits = pos;
  std::int64_t number = 0;
  constexpr std::int64_t kClamp = 1'000'000'000'000;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    // Once the number reaches kClamp, further digits are passed over but not added. Forty nines
    // stop at thirteen, 9,999,999,999,999, so the multiplication cannot overflow and the result is
    // still far above every accepted range.
    if (number < kClamp) number = number * 10 + (text[pos] - '0');
    ++pos;
  }
  // |value| is written only on success, so the caller's number survives a failed read.
  if (pos == digits) return false;
  value = negative ? -number : number;
  return true;
}

void applyConfigLine(std::string_view line, RunSettings& settings) {
  std::string key, value;
  nextToken(line, &key, kConfigTokenLimit + 1);
  // The middle token is dropped whatever it is. In "WIDTH 640" the 640 stands in the separator's
  // place, the value is empty and the width stays.
  nextToken(line, nullptr, 0);
  nextToken(line, &value, kConfigTokenLimit + 1);
  key = toUpperAscii(key);
  value = toUpperAscii(value);
  std::int64_t number = 0;
  bool hasNumber = readNumber(value, number);
  if (key == "ANTIALIAS") {
    // Any other value, even a missing one, switches antialiasing off rather than leaving it alone.
    settings.antialias = value == "YES" || value == "ON" || (hasNumber && number == 1);
  } else if (key == "WIDTH") {
    setDimension(value, settings.imageWidth);
  } else if (key == "HEIGHT") {
    setDimension(value, settings.imageHeight);
  }
}

void applyWord(std::string_view word, RunSettings& settings, FileSystem& fs) {
  if (word.empty()) return;
  // The long words are compared first: as options their second character is "-", which matches no
  // letter below, and they would be ignored.
  if (word == "--help") {
    settings.showHelp = true;
    return;
  }
  if (word == "--gallery") {
    settings.cataloguePage = true;
    return;
  }
  if (word.starts_with(kKindOption)) {
    kindFromOptionWord(word.substr(kKindOption.size()), settings.kind);
    return;  // an unknown kind is ignored like an unknown option
  }
  char c0 = word[0];
  if (isOptionWord(word, fs)) {
    char c1 = word.size() > 1 ? word[1] : '\0';
    std::string_view rest = word.size() > 2 ? word.substr(2) : std::string_view();
    bool minusOrSlash = c0 == '-' || c0 == '/';
    if (c1 == '?') {
      settings.showHelp = true;
    } else if (c1 >= '1' && c1 <= '4') {
      // The digit itself becomes the enum value, so the numbers of LayoutMode are part of the
      // command line.
      settings.layout = static_cast<LayoutMode>(c1 - '0');
    } else if (minusOrSlash && (c1 == 'm' || c1 == 'M')) {
      settings.modifiers = std::string(rest.substr(0, kModifierLimit));
    } else if (minusOrSlash && (c1 == 'r' || c1 == 'R')) {
      settings.recurse = true;
    } else if (minusOrSlash && (c1 == 'p' || c1 == 'P')) {
      settings.pausePerScreen = true;
    } else if (minusOrSlash && (c1 == 'g' || c1 == 'G')) {
      settings.cataloguePage = true;
    } else if (word == "-a" || word == "-A") {
      // Only the exact word counts, so "-ANTI" changes nothing.
      settings.antialias = false;
    } else if (word == "+a" || word == "+A") {
      settings.antialias = true;
    } else if (toUpperAscii(word.substr(1)) == "COLORS") {
      settings.kind = DeclarationKind::Color;
    } else if (c1 == 'k' || c1 == 'K') {
      kindFromOptionWord(rest, settings.kind);  // "/KPIGMENTS"; another word is ignored
    } else if (c1 == 'b' || c1 == 'B') {
      std::int64_t number;
      // Tested at full width before the cast: 65537 is refused, not cut down to 1.
      if (readNumber(rest, number) && (number == 1 || number == 2))
        settings.background = static_cast<BackgroundKind>(number);
    } else if (c1 == 'w' || c1 == 'W') {
      setDimension(rest, settings.imageWidth);
    } else if (c1 == 'h' || c1 == 'H') {
      setDimension(rest, settings.imageHeight);
    } else if (c1 == 'n' || c1 == 'N') {
      setDimension(rest, settings.samplesPerImage);
    } else if (c1 == 'o' || c1 == 'O') {
      // "/O" alone stores an empty name and so takes back an earlier one; "/T" and "@" alone work
      // the same way.
      settings.outputPath = std::string(rest);
    } else if (c1 == 't' || c1 == 'T') {
      settings.templatePath = std::string(rest);
    }
    return;  // an unknown option is ignored
  }
  if (c0 == '@') {
    settings.listPath = std::string(word.substr(1));
  } else {
    applyPlainWord(word, settings);
  }
}

bool isOptionWord(std::string_view word, FileSystem& fs) {
  if (word.empty() || !isPrefix(word[0])) return false;
  // The file system is asked only about "/" words, and only where a path may start that way.
  // Elsewhere each word with a prefix is an option.
  return !(word[0] == '/' && platform::slashMayStartPath() && isAbsolutePathWord(word, fs));
}

void applyPlainWord(std::string_view word, RunSettings& settings) {
  if (word.empty()) return;
  // The first plain word is the pattern whatever its extension, so "x.lst" alone names a source,
  // not a list.
  if (settings.inputPattern.empty()) {
    settings.inputPattern = std::string(word);
  } else {
    std::string extension = platform::splitPath(word).extension;
    if (equalsIgnoreCase(extension, ".pov")) {
      settings.outputPath = std::string(word);
    } else if (equalsIgnoreCase(extension, ".lst")) {
      settings.listPath = std::string(word);
    } else if (platform::shellExpandsPatterns()) {
      // Where the shell does not expand patterns, a further word with another extension is
      // dropped.
      settings.morePatterns.emplace_back(word);
    }
  }
}

void parseSettings(RunSettings& settings, const std::vector<std::string>& words, bool& nameAllowed,
                   FileSystem& fs) {
  settings = RunSettings();
  std::string programPath = words.empty() ? std::string() : words[0];
  settings.configPath = findConfigFile(programPath, fs);
  // Must come before the words are applied, so that they override the file.
  readConfigFile(settings, fs);

  const bool conventions = platform::posixConventions();
  bool optionsEnded = false;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (optionsEnded) {
      // After "--" a word such as "-x.inc" or "@x" is taken literally as a file name.
      applyPlainWord(word, settings);
      continue;
    }
    if (conventions && word == kEndOfOptions) {
      optionsEnded = true;
    } else if (conventions && word == kYesOption) {
      settings.presetAnswer = 'a';
    } else if (conventions && word == kNoClobberOption) {
      settings.presetAnswer = 'n';
    } else {
      if (word == "--version") settings.showVersion = true;
      applyWord(word, settings, fs);
    }
  }

  if (!settings.outputPath.empty())
    settings.outputPath = replaceExtension(settings.outputPath, ".pov");
  if (!settings.listPath.empty()) settings.listPath = replaceExtension(settings.listPath, ".lst");
  // A template overrides a layout digit wherever it stood among the words, and it alone leaves the
  // /N and /H values in force; the layouts below replace both.
  if (!settings.templatePath.empty()) {
    if (platform::splitPath(settings.templatePath).extension.empty())
      settings.templatePath += ".pov";
    settings.layout = LayoutMode::Template;
  } else {
    switch (settings.layout) {
      case LayoutMode::Single:
        settings.samplesPerImage = 1;
        settings.imageHeight = settings.imageWidth;
        break;
      case LayoutMode::Grid7x5:
        settings.samplesPerImage = 35;
        // Multiplying first loses less to rounding: 102 gives 306 / 4 = 76, where dividing first
        // would give 75.
        settings.imageHeight = settings.imageWidth * 3 / 4;
        break;
      case LayoutMode::Grid12x9:
        settings.samplesPerImage = 108;
        settings.imageHeight = settings.imageWidth * 3 / 4;
        break;
      default:
        settings.samplesPerImage = 12;
        settings.imageHeight = settings.imageWidth * 3 / 4;
        break;
    }
  }

  nameAllowed = true;
  if (!settings.outputPath.empty() && !isStarName(settings.outputPath)) {
    nameAllowed =
        !namesSameFile(fs, replaceExtension(settings.outputPath, ".ini"), settings.configPath);
  }
}
