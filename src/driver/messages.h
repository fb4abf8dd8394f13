// Every message a run shows about its files: the listing of sources and list
// files, the overwrite questions, the errors, the "Written ..." lines and the
// refusals. ConsoleReporter puts the stages' reports on the console.
#ifndef SWATCHER_DRIVER_MESSAGES_H_
#define SWATCHER_DRIVER_MESSAGES_H_

#include <array>
#include <cstdint>
#include <string_view>

#include "base/reporter.h"
#include "driver/console.h"

class ConsoleReporter : public Reporter {
 public:
  // |pagePerScreen|: listings stop behind the page prompt after each screen.
  ConsoleReporter(Console& console, bool pagePerScreen)
      : console_(console), pagePerScreen_(pagePerScreen) {}

  void sourceListed(std::string_view path, std::string_view listing) override;
  void listFileRead(std::string_view path) override;
  bool mayReplace(FileKind kind, std::string_view path, std::string_view linkTarget) override;
  bool replacesWithoutAsking(FileKind kind) override;
  void fileFailed(FileKind kind, FileFailure failure, std::string_view path,
                  std::string_view reason) override;
  void fileWritten(FileKind kind, std::string_view path) override;
  void templateMissing(std::string_view path) override;
  void pairRefused(PairRefusal why, std::string_view outputPath) override;
  void readFailed(std::string_view path, std::string_view reason) override;
  void openFailed(std::string_view path, std::string_view reason) override;
  void listLineSkipped(std::string_view path, std::uint32_t line, std::string_view name) override;
  void sourceLeftOut(FileKind kind, std::string_view path, std::string_view outputPath) override;
  void sceneNotNameable(std::string_view scenePath) override;

  // Every overwrite question gets |answer| ('a' or 'n') without asking;
  // '\0' asks.
  void setPresetAnswer(char answer) { presetAnswer_ = answer; }
  // True once a file could not be read, created or written.
  bool anyFileFailed() const { return anyFileFailed_; }

 private:
  // Shows |question| and asks; an "all" answer holds for every later file of
  // |kind|, which is then replaced without asking. |blankLineFirst| ends the
  // current line before the question.
  bool askOverwrite(FileKind kind, std::string_view question, bool blankLineFirst);

  Console& console_;
  bool pagePerScreen_;
  std::array<bool, 4> replaceAll_{};
  char presetAnswer_ = '\0';
  bool anyFileFailed_ = false;
};

// The refusal shown when an output's render settings file would be the
// configuration file.
void printNameRefusal(std::string_view outputPath, Console& console);

// The refusal shown when an output would replace the template.
void printTemplateRefusal(Console& console);

// The refusal shown when an output or list path names a directory only, so
// that its file would have no name.
void printNoNameRefusal(std::string_view path, Console& console);

// The refusal shown when a path of the command line is longer than the
// system takes.
void printPathTooLong(std::string_view path, Console& console);

#endif  // SWATCHER_DRIVER_MESSAGES_H_
