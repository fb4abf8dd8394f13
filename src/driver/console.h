// The console of a run: text output with the flushing rules, the page prompt
// and the answers to overwrite questions.
#ifndef SWATCHER_DRIVER_CONSOLE_H_
#define SWATCHER_DRIVER_CONSOLE_H_

#include <cstddef>
#include <cstring>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

// How the page prompt reaches the keyboard. Without a keyboard (no terminal)
// the prompt is never shown.
struct PageKeyboard {
  std::function<int()> bottomRow;  // console's bottom row, counted from 1
  std::function<void()> waitForKey;
};

// The page prompt and the text that blanks it again afterwards.
constexpr std::string_view kPagePrompt = ">>> Press a key ";
constexpr std::string_view kPromptBlanking = "\r                \r";

// With block writes, console text is gathered into blocks of about this size
// before it goes to the stream: as much as a pipe holds.
constexpr std::size_t kConsoleBlockBytes = std::size_t{64} * 1024;

class Console {
 public:
  // |interactive|: the output is a terminal, flushed after every write;
  // otherwise it is buffered and flushed before input is read and by
  // flush(). |keyboard| may be null: no page prompts. |notices| takes the
  // messages about input passed over, as "swatcher: ..." lines; when null
  // they are console lines of their own, beginning with ">>> ".
  Console(std::ostream& out, std::istream& in, bool interactive, const PageKeyboard* keyboard,
          std::ostream* notices = nullptr);

  // The process-wide console on standard output and input.
  static Console& standard();

  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  ~Console() { sendBlock(); }

  // Gathers the text into blocks of kConsoleBlockBytes that go to the
  // stream whole, at flush() and before anything is read or told on the
  // notice stream: far fewer calls into the stream for a long listing. For
  // output that is not a terminal; a terminal sees every write at once.
  void setBlockWrites(bool on) {
    sendBlock();
    blockWrites_ = on && !interactive_;
    if (blockWrites_) block_.resize(kConsoleBlockBytes);
  }

  void write(std::string_view text) {
    // Most texts fit in the block: a copy, no call into the stream.
    if (blockWrites_ && text.size() <= block_.size() - used_) {
      std::memcpy(block_.data() + used_, text.data(), text.size());
      used_ += text.size();
      return;
    }
    writeOnward(text);
  }
  // A line feed, flushed on a terminal.
  void endLine() { write("\n"); }
  void flush() {
    sendBlock();
    out_.flush();
  }
  void line(std::string_view text) {
    write(text);
    endLine();
  }

  // Counts a line just written (when |counting|) and, once a screenful has
  // gone by, waits for a key behind the page prompt.
  void pauseAfterLine(bool counting);
  // True when pauseAfterLine(|counting|) would count lines.
  bool countsLines(bool counting) const { return counting && keyboard_ != nullptr; }

  // Reads characters, white space skipped, until one of y/Y, n/N, a/A comes,
  // and returns it in lower case. The end of the input answers 'n'.
  char readAnswer();

  // Writes the line |question| and the prompt "    Overwrite (y)es/(n)o/(a)ll
  // ? " and returns the answer: |preset| ('a' or 'n', shown behind the
  // prompt) or, when it is '\0', the user's.
  char askOverwrite(std::string_view question, char preset);

  // Whether overwrite questions are also shown on the notice stream: when
  // the output is not a terminal but someone may be waiting at one.
  void setEchoQuestions(bool echo) { echoQuestions_ = echo; }

  // Tells |text| as a line "swatcher: TEXT" on the notice stream, if there
  // is one (otherwise nowhere); standard output is flushed first, so that
  // both read in order where they meet.
  void diagnostic(std::string_view text);

  // A message about input passed over: on the notice stream as
  // "swatcher: TEXT", or without one as the console line ">>> TEXT".
  void notice(std::string_view text);

 private:
  void writeToStream(std::string_view text);
  // |text| where it does not fit in the block: the block goes first.
  void writeOnward(std::string_view text);
  // Hands the gathered block to the stream.
  void sendBlock() {
    if (used_ == 0) return;
    writeToStream(std::string_view(block_.data(), used_));
    used_ = 0;
  }

  std::ostream& out_;
  std::istream& in_;
  bool interactive_;
  const PageKeyboard* keyboard_;
  std::ostream* notices_;
  bool echoQuestions_ = false;
  int pageLines_ = 1;
  bool blockWrites_ = false;
  std::string block_;  // kConsoleBlockBytes long with block writes
  std::size_t used_ = 0;
};

#endif  // SWATCHER_DRIVER_CONSOLE_H_
