/*
 * Carries text to the output stream, directly or through a block, and reads keys and answers in
 * between. Text that write() cannot put into the block comes to writeOnward, and writeToStream is
 * the last step for both ways. Whatever bypasses the block, such as the page prompt or the notice
 * stream, has to send the block first, or the output would appear out of order.
 */
#include "driver/console.h"

#include <cstring>
#include <iostream>

#include "platform/platform.h"

Console::Console(std::ostream& out, std::istream& in, bool interactive,
                 const PageKeyboard* keyboard, std::ostream* notices)
    : out_(out), in_(in), interactive_(interactive), keyboard_(keyboard), notices_(notices) {}

Console& Console::standard() {
  static const bool terminal = platform::stdoutIsTerminal();
  // Static because the console keeps only its address; being built before the console, it is also
  // destroyed after it.
  static const PageKeyboard keyboard{platform::consoleBottomRow, platform::waitForKey};
  static Console console(std::cout, std::cin, terminal,
                         terminal && platform::openKeyboard() ? &keyboard : nullptr,
                         platform::noticesOnErrorStream() ? &std::cerr : nullptr);
  static const bool ready = [] {
    console.setEchoQuestions(!terminal && platform::posixConventions() &&
                             platform::terminalAttached());
    console.setBlockWrites(true);
    return true;
  }();
  (void)ready;
  return console;
}

void Console::writeOnward(std::string_view text) {
  if (!blockWrites_) {
    writeToStream(text);
    return;
  }
  // The older text must leave first to keep the order. With 65000 bytes gathered and 1000 to come,
  // the 65000 go out and the 1000 start the new block.
  sendBlock();
  if (text.size() >= block_.size()) {
    writeToStream(text);
    return;
  }
  std::memcpy(block_.data(), text.data(), text.size());
  used_ = text.size();
}

// Console text goes straight to the stream's buffer: nothing here tests the
// stream's state, and the formatted insertions cost more than the text.
void Console::writeToStream(std::string_view text) {
  out_.rdbuf()->sputn(text.data(), static_cast<std::streamsize>(text.size()));
  if (interactive_) out_.flush();
}

void Console::pauseAfterLine(bool counting) {
  if (!counting || !keyboard_) return;
  // The count starts at 1, so with a bottom row of 25 the prompt comes after 24 counted lines,
  // which leaves the last row for it.
  ++pageLines_;
  if (pageLines_ < keyboard_->bottomRow()) return;
  sendBlock();
  out_ << kPagePrompt;
  out_.flush();
  keyboard_->waitForKey();
  out_ << kPromptBlanking;
  out_.flush();
  pageLines_ = 1;
}

char Console::readAnswer() {
  flush();
  for (;;) {
    // An int, so that the end of the input stays distinct from every character.
    int c = in_.get();
    if (c == std::char_traits<char>::eof()) return 'n';
    switch (c) {
      case 'y':
      case 'Y': return 'y';
      case 'n':
      case 'N': return 'n';
      case 'a':
      case 'A': return 'a';
      default: break;  // white space and every other character are dropped
    }
  }
}

char Console::askOverwrite(std::string_view question, char preset) {
  constexpr std::string_view kPrompt = "    Overwrite (y)es/(n)o/(a)ll ? ";
  line(question);
  write(kPrompt);
  // A preset answer is printed where the user's would be typed, and the input is left unread.
  if (preset != '\0') {
    line(std::string_view(&preset, 1));
    return preset;
  }
  if (echoQuestions_ && notices_) {
    flush();
    *notices_ << question << '\n' << kPrompt;
    notices_->flush();
  }
  return readAnswer();
}

void Console::notice(std::string_view text) {
  if (notices_) {
    // What stands on the console so far comes first on a shared terminal.
    flush();
    *notices_ << "swatcher: " << text << '\n';
    notices_->flush();
    return;
  }
  write(">>> ");
  line(text);
}

void Console::diagnostic(std::string_view text) {
  if (!notices_) return;
  flush();
  *notices_ << "swatcher: " << text << '\n';
  notices_->flush();
}
