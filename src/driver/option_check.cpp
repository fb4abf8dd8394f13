/*
 * Goes through the command-line words in order and composes a message for a word that was probably
 * meant differently. checkWords hands them to a WordChecker, whose run checks a word first and
 * then applies it to a running RunSettings, so a word is judged against the settings left by those
 * before it. Whether a word was misread is found by applying it, and the suggested spelling, to
 * copies of those settings and comparing the results. Suggestions come from the knownOptions
 * table, searched by long name with editDistance allowing for typing slips.
 */
#include "driver/option_check.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/declaration_kind.h"
#include "base/run_settings.h"
#include "base/text_helpers.h"
#include "driver/command_line.h"

namespace {

// The words beginning with "--" that the program takes as they are. A new
// option has its "--" word here, its letter in kOptionLetters and the switch
// of WordChecker::check, and its long names in knownOptions().
constexpr std::string_view kLongWords[] = {"--help", "--version", "--gallery", kYesOption,
                                           kNoClobberOption};
// Includes the "=", so a bare "--kind" falls through to the long-name search and is answered with
// "--kind=" and a value.
constexpr std::string_view kKindPrefix = "--kind=";
// The second characters of the words that applyWord takes as options, in
// lower case.
constexpr std::string_view kOptionLetters = "?1234mrpgakbwhnot";

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The blank-separated long names of |option|.
std::vector<std::string_view> namesOf(const KnownOption& option) {
  std::vector<std::string_view> names;
  std::string_view rest = option.names;
  while (!rest.empty()) {
    // Both clamps to rest.size() serve the last name, where find returns npos. For "output
    // outputfile" the first round takes 6 letters and drops 7; the second takes 10 and drops 10,
    // which ends the loop.
    std::size_t end = std::min(rest.find(' '), rest.size());
    names.push_back(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return names;
}

// The option whose long name is |name|: exactly, or with |typos| allowed a
// few letters off (one for short names, two for longer ones).
const KnownOption* findByName(std::string_view name, bool typos) {
  const KnownOption* best = nullptr;
  std::size_t bestDistance = SIZE_MAX;
  for (const KnownOption& option : knownOptions()) {
    for (std::string_view candidate : namesOf(option)) {
      std::size_t distance = editDistance(name, candidate);
      std::size_t allowed = !typos ? 0 : candidate.size() <= 5 ? 1 : 2;
      // The strict < keeps the earlier entry of knownOptions() on a tie. Without the length test a
      // two-letter word such as "es" would match "yes", one edit away.
      if (distance <= allowed && distance < bestDistance && name.size() >= 3) {
        best = &option;
        bestDistance = distance;
      }
    }
  }
  return best;
}

// Applies |word| as the command line would, including the words the parser
// takes before applyWord sees them.
void applyAny(std::string_view word, RunSettings& settings, FileSystem& fs) {
  // Has to agree with the parser, because changesNothing and sameEffect judge words by what this
  // function does to the settings.
  if (word == kYesOption) {
    settings.presetAnswer = 'a';
  } else if (word == kNoClobberOption) {
    settings.presetAnswer = 'n';
  } else {
    if (word == "--version") settings.showVersion = true;
    applyWord(word, settings, fs);
  }
}

bool isNumberInRange(std::string_view text) {
  std::int64_t number;
  // |number| has no initial value, so the range tests must stay behind readNumber, whose failure
  // skips them.
  return readNumber(text, number) && number >= 1 && number <= kMaxDimension;
}

// The list of kind words for messages: "textures, colors, ...".
std::string kindList() {
  std::string list;
  // Relies on the enumerators running from 0 without gaps and on Material being the last; a kind
  // added after it would be left out.
  for (int k = 0; k <= static_cast<int>(DeclarationKind::Material); ++k) {
    if (!list.empty()) list += ", ";
    list += toLowerAscii(kindWords(static_cast<DeclarationKind>(k)).option);
  }
  return list;
}

// Good for one run, which moves the messages out and leaves state_ changed. The words and the file
// system are held by reference and must outlive the object.
class WordChecker {
 public:
  WordChecker(const std::vector<std::string>& words, FileSystem& fs) : words_(words), fs_(fs) {}

  std::vector<std::string> run() {
    for (index_ = 1; index_ < words_.size(); ++index_) {
      const std::string& word = words_[index_];
      if (word == kEndOfOptions) break;
      // Must come before applyAny: in "/Oa" "/O" the second word is checked while state_ still
      // holds the output name "a", which marks it as a cancellation rather than a forgotten name.
      check(word);
      applyAny(word, state_, fs_);
    }
    return std::move(messages_);
  }

 private:
  // The next word, when it is a plain word that was probably meant as the
  // value of the word being checked.
  std::optional<std::string_view> nextPlainWord() const {
    if (index_ + 1 >= words_.size()) return std::nullopt;
    const std::string& next = words_[index_ + 1];
    // An option word or one beginning with "@" has a meaning of its own, so it is not offered as a
    // missing value.
    if (next.empty() || next == kEndOfOptions || next[0] == '@' || isOptionWord(next, fs_))
      return std::nullopt;
    return next;
  }

  // |option| with the value the user gave or the next word, or the
  // placeholder.
  std::string suggestion(const KnownOption& option, std::optional<std::string_view> value) const {
    std::string text(option.form);
    if (option.value == OptionValue::None) return text;
    // A value typed after "=" wins over the next word, and the placeholder comes last: "-width"
    // before "640" gives "-W640", but at the end of the line "-Wn".
    if (!value) value = nextPlainWord();
    return text + std::string(value ? *value : option.placeholder);
  }

  void say(std::string text) { messages_.push_back(std::move(text)); }

  void unknown(std::string_view word, const std::string& better) {
    say("unknown option " + quoted(word) +
        (better.empty() ? "" : "; did you mean " + quoted(better) + "?"));
  }

  bool changesNothing(std::string_view word) const {
    RunSettings after = state_;
    applyAny(word, after, fs_);
    return after == state_;
  }

  bool sameEffect(std::string_view a, std::string_view b) const {
    RunSettings first = state_, second = state_;
    applyAny(a, first, fs_);
    applyAny(b, second, fs_);
    return first == second;
  }

  // A long name after "--" or a single "-": |option| was meant.
  void longName(std::string_view word, const KnownOption& option,
                std::optional<std::string_view> value) {
    const std::string better = suggestion(option, value);
    if (sameEffect(word, better)) return;  // "-recurse" is "-R" anyway
    // A single-dash word that took effect is explained by how it was read: "-output" sets the
    // output name "utput", so calling it unknown would mislead.
    if (changesNothing(word) || word.starts_with("--")) {
      unknown(word, better);
    } else {
      say(quoted(word) + " is read as " + quoted(word.substr(0, 2)) + " followed by " +
          quoted(word.substr(2)) + "; did you mean " + quoted(better) + "?");
    }
  }

  // An option letter whose value is missing: "-O textures".
  void missingValue(std::string_view word, std::string_view what, std::string_view example,
                    bool cancels) {
    // Looked at before |cancels|: "/O" followed by "textures" is reported even if an output name
    // was set earlier, while "/O" at the end of the line then passes in silence.
    if (std::optional<std::string_view> next = nextPlainWord()) {
      say(quoted(word) + " is missing its " + std::string(what) + "; did you mean " +
          quoted(std::string(word) + std::string(*next)) + "?");
    } else if (!cancels) {
      say(quoted(word) + " is missing its " + std::string(what) + ", as in " +
          quoted(std::string(word) + std::string(example)));
    }
  }

  // "/PIGMENTS", "-materials": a kind word typed without its "K" is read as
  // another option ("/P" and its ignored letters, "-M" with modifier text)
  // or as none. /COLORS is an option of its own and is not meant here.
  bool kindWithoutK(std::string_view word, std::string_view body) {
    DeclarationKind kind;
    // Color has to fall through so that "-colors" reaches the long-name search, finds "/COLORS"
    // there and stays silent when both have the same effect.
    if (!kindFromOptionWord(body, kind) || kind == DeclarationKind::Color) return false;
    const std::string better = std::string(1, word[0]) + "K" + std::string(word.substr(1));
    if (changesNothing(word)) {
      unknown(word, better);
    } else {
      say(quoted(word) + " is read as " + quoted(word.substr(0, 2)) + " followed by " +
          quoted(word.substr(2)) + "; did you mean " + quoted(better) + "?");
    }
    return true;
  }

  void checkNumber(std::string_view word, std::string_view rest) {
    if (rest.empty()) {
      std::optional<std::string_view> next = nextPlainWord();
      // The next word is suggested only if it would be accepted as the number. As it is known to
      // exist, missingValue does not get to use the empty example.
      if (next && isNumberInRange(*next)) {
        missingValue(word, "number", "", false);
      } else {
        say(quoted(word) + " is missing its number, as in " + quoted(std::string(word) + "640"));
      }
    } else if (!isNumberInRange(rest)) {
      say(quoted(word) + " needs a number from 1 to " + std::to_string(kMaxDimension));
    }
  }

  void checkLongWord(std::string_view word) {
    if (std::find(std::begin(kLongWords), std::end(kLongWords), word) != std::end(kLongWords))
      return;
    if (word.starts_with(kKindPrefix)) {
      checkKind(word, word.substr(kKindPrefix.size()));
      return;
    }
    std::string_view body = word.substr(2);
    std::optional<std::string_view> value;
    // Cuts at the first "=", so "--output=a=b" is looked up as "output" with the value "a=b".
    if (std::size_t equals = body.find('='); equals != std::string_view::npos) {
      value = body.substr(equals + 1);
      body = body.substr(0, equals);
    }
    DeclarationKind kind;
    // Near misses count here whatever the first letter, unlike in check: "--verison" is one swap
    // away from "version".
    if (const KnownOption* option = findByName(toLowerAscii(body), true)) {
      longName(word, *option, value);
    } else if (!value && kindFromOptionWord(body, kind)) {
      unknown(word, std::string(kKindPrefix) + toLowerAscii(body));  // "--pigments"
    } else {
      unknown(word, "");
    }
  }

  void checkKind(std::string_view word, std::string_view kind) {
    DeclarationKind ignored;
    if (!kindFromOptionWord(kind, ignored))
      say(quoted(word) + " names no kind; the kinds are " + kindList());
  }

  void check(std::string_view word) {
    if (word.starts_with("--")) {
      checkLongWord(word);
      return;
    }
    if (word == "@") {
      missingValue(word, "list file name", "names", !state_.listPath.empty());
      return;
    }
    if (!isOptionWord(word, fs_)) return;
    const char c0 = word[0];
    // A word of one character gives '\0', which matches no case below and is not found in
    // kOptionLetters, since a string_view made from a literal leaves out the terminator.
    const char c1 = word.size() > 1 ? lowerAscii(word[1]) : '\0';
    const std::string_view rest = word.size() > 2 ? word.substr(2) : std::string_view();
    std::string body = toLowerAscii(word.substr(1));
    std::optional<std::string_view> value;
    if (std::size_t equals = body.find('='); equals != std::string::npos) {
      // Taken from |word| to keep the letter case that |body| has lost. In "-output=x" the "=" is
      // at 6 in |body| and 7 in |word|, so the value starts at 8.
      value = word.substr(1 + equals + 1);
      body.resize(equals);
    }

    // "/nosuchdir/*.inc": a path whose first directory is not there.
    if (c0 == '/' && word.find('/', 1) != std::string_view::npos && changesNothing(word)) {
      say("no such directory " + quoted(word.substr(0, word.find('/', 1))) + ", so " +
          quoted(word) + " is taken as an option");
      return;
    }
    // Has to run before the letters are looked at: "/NORMALS" would otherwise be reported as "/N"
    // with a bad number, and "/PIGMENTS" would pass unnoticed as "/P".
    if (kindWithoutK(word, body)) return;
    // After a known letter the rest may be a value, so only exact long names count: "-Otput" names
    // the file "tput", though "otput" is one edit from "output".
    const bool letterKnown = kOptionLetters.find(c1) != std::string_view::npos;
    if (const KnownOption* option = findByName(body, !letterKnown)) {
      longName(word, *option, value);
      return;
    }
    const bool minusOrSlash = c0 == '-' || c0 == '/';
    // A return ends the check; a break leads to the message after the switch, which offers the
    // same word with "-" in front.
    switch (c1) {
      case '?':
      case '1':
      case '2':
      case '3':
      case '4': return;
      case 'm':
        if (!minusOrSlash) break;
        if (rest.empty()) missingValue(word, "text", "\"scale 2\"", !state_.modifiers.empty());
        return;
      case 'r':
      case 'p':
      case 'g':
        if (!minusOrSlash) break;
        return;
      case 'a':
        if (word.size() == 2 && c0 != '/') return;
        // The inner quotes pair up with those quoted() adds, so the message offers "+A" or "-A" as
        // two separate words.
        unknown(word, "+A\" or \"-A");
        return;
      case 'k': checkKind(word, rest); return;
      case 'b':
        if (std::int64_t n; !readNumber(rest, n) || (n != 1 && n != 2))
          say(quoted(word) + " is not a backdrop; write \"-B1\" (checkered) or \"-B2\" (crackled)");
        return;
      case 'h':
        // Only a bare "-h" with no plain word after it may be a request for help; "-h" before
        // "240" goes on to checkNumber, which suggests "-h240".
        if (word.size() == 2 && !nextPlainWord()) {
          say(quoted(word) + " sets the image height, as in " + quoted(std::string(word) + "240") +
              "; \"--help\" shows the usage screen");
          return;
        }
        checkNumber(word, rest);
        return;
      case 'w':
      case 'n': checkNumber(word, rest); return;
      case 'o':
        if (rest.empty()) missingValue(word, "file name", "name", !state_.outputPath.empty());
        return;
      case 't':
        if (rest.empty()) missingValue(word, "file name", "name", !state_.templatePath.empty());
        return;
      default: unknown(word, ""); return;
    }
    // "+M", "+R" and "+P" are not options: only "-" and "/" start them.
    unknown(word, std::string("-") + static_cast<char>(word[1]) + std::string(rest));
  }

  const std::vector<std::string>& words_;
  FileSystem& fs_;
  std::size_t index_ = 1;
  // The settings as the words before index_ leave them; trial runs work on copies and must not
  // touch it.
  RunSettings state_;
  std::vector<std::string> messages_;
};

}  // namespace

// Built on the first call and kept until the program ends, so the pointers findByName returns stay
// valid.
const std::vector<KnownOption>& knownOptions() {
  static const std::vector<KnownOption> kOptions = {
      {"-O", OptionValue::Text, "name", "output outputfile"},
      {"-T", OptionValue::Text, "name", "template templatefile"},
      {"@", OptionValue::Text, "name", "list listfile"},
      {"/COLORS", OptionValue::None, "", "colors colours color colour"},
      {"--kind=", OptionValue::Text, "pigments", "kind"},
      {"-M", OptionValue::Text, "s", "modifiers modifier"},
      {"-N", OptionValue::Number, "n", "samples number"},
      {"-B", OptionValue::Number, "1", "background backdrop"},
      {"-W", OptionValue::Number, "n", "width"},
      {"-H", OptionValue::Number, "n", "height"},
      {"-R", OptionValue::None, "", "recurse recursive"},
      {"-P", OptionValue::None, "", "pause page"},
      {"+A", OptionValue::None, "", "antialias antialiasing"},
      {"--gallery", OptionValue::None, "", "gallery catalogue catalog"},
      {"--help", OptionValue::None, "", "help"},
      {"--version", OptionValue::None, "", "version"},
      {"--yes", OptionValue::None, "", "yes"},
      {"--no-clobber", OptionValue::None, "", "no-clobber noclobber"},
  };
  return kOptions;
}

std::vector<std::string> checkWords(const std::vector<std::string>& words, FileSystem& fs) {
  return WordChecker(words, fs).run();
}

std::size_t editDistance(std::string_view a, std::string_view b) {
  // Optimal string alignment over three rows of the table.
  std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
  // Row 0: making j letters out of none takes j inserts. If |a| is empty the outer loop does not
  // run and this row holds the result, 3 for "yes".
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const bool same = lowerAscii(a[i - 1]) == lowerAscii(b[j - 1]);
      current[j] =
          std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
      // Two crossed letters cost one edit on top of the row two back, which |before| holds from i
      // = 2 on. This brings "widht" against "width" to 1 instead of 2.
      if (i > 1 && j > 1 && lowerAscii(a[i - 1]) == lowerAscii(b[j - 2]) &&
          lowerAscii(a[i - 2]) == lowerAscii(b[j - 1]))
        current[j] = std::min(current[j], before[j - 2] + 1);
    }
    // Rotates the rows without copying. The finished row ends up in |previous|, where the result
    // is read; |current| gets an old row that the next round overwrites.
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return previous[b.size()];
}
