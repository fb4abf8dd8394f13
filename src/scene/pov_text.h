// Texts shared by the scene writers: quoting for POV-Ray and the identifiers
// of each declaration kind.
#ifndef SWATCHER_SCENE_POV_TEXT_H_
#define SWATCHER_SCENE_POV_TEXT_H_

#include <string>
#include <string_view>

#include "base/declaration_kind.h"

// The 64-character comment line that frames inserted code.
constexpr std::string_view kAsteriskLine =
    "// *************************************************************";

// A file name for an #include directive, in double quotes. POV-Ray reads a
// backslash there together with the character after it: "\\"" stands for a
// double quote, every other pair for itself. So only a double quote is
// escaped, and isIncludeQuotable tells whether that is enough.
std::string povIncludeName(std::string_view path);

// True when povIncludeName(|path|) reads back as |path| and nothing else: no
// control character, and no double quote or end of the path behind an odd
// number of backslashes (there the pair would swallow the quote).
bool isIncludeQuotable(std::string_view path);

// The value of an INI option that names the file |name|: bare when it holds
// only letters, digits, '_', '-' and '.', else in double quotes (in single
// quotes when it holds a double quote).
std::string iniFileValue(std::string_view name);

// True when iniFileValue(|name|) names the file: POV-Ray's INI reader takes
// a backslash as the start of an escape that it never decodes, and a value
// holds only one kind of quote; control characters would break the line.
bool isIniNameable(std::string_view name);

// A POV-Ray string literal, in double quotes, with backslashes and double
// quotes escaped.
std::string povString(std::string_view text);

// The identifiers of one kind: "Texture...", "Color...", "Pigment..." and
// so on.
struct SceneWords {
  std::string_view nr;      // TextureNr / ColorNr / PigmentNr ...
  std::string_view count;   // TexturesCount / ColorsCount / FinishesCount ...
  std::string_view file;    // TextureFile / ColorFile ...
  std::string_view name;    // TextureName / ColorName ...
  std::string_view kind;    // texture / color ... (in header comments)
  std::string_view sample;  // Texture / Color ...: the current sample, and the trace word
};

const SceneWords& sceneWords(DeclarationKind kind);

#endif  // SWATCHER_SCENE_POV_TEXT_H_
