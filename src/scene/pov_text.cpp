/*
 * Turns names and paths into text that POV-Ray's scene parser and INI reader take back unchanged,
 * and maps a declaration kind to the identifiers used in generated scenes. The quoting functions
 * never fail, so the two bool checks have to be asked separately whether a name can be expressed.
 */
#include "scene/pov_text.h"

std::string povIncludeName(std::string_view path) {
  std::string quoted = "\"";
  for (char c : path) {
    if (c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

bool isIncludeQuotable(std::string_view path) {
  std::size_t backslashes = 0;
  for (char c : path) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) return false;
    // An odd run breaks the quoting: a\"b would become a\\"b, where the two backslashes pair up
    // and the quote ends the string early.
    if (c == '"' && backslashes % 2 != 0) return false;
    backslashes = c == '\\' ? backslashes + 1 : 0;
  }
  return backslashes % 2 == 0;
}

std::string iniFileValue(std::string_view name) {
  bool bare = !name.empty();
  for (char c : name)
    bare &= (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '_' || c == '-' || c == '.';
  // An empty name is not bare, so it comes out as a pair of double quotes.
  if (bare) return std::string(name);
  const char quote = name.find('"') == std::string_view::npos ? '"' : '\'';
  return quote + std::string(name) + quote;
}

bool isIniNameable(std::string_view name) {
  for (char c : name)
    if (static_cast<unsigned char>(c) < 32 || c == 127 || c == '\\') return false;
  return name.find('"') == std::string_view::npos || name.find('\'') == std::string_view::npos;
}

std::string povString(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

const SceneWords& sceneWords(DeclarationKind kind) {
  static const SceneWords kWords[] = {
      {"TextureNr", "TexturesCount", "TextureFile", "TextureName", "texture", "Texture"},
      {"ColorNr", "ColorsCount", "ColorFile", "ColorName", "color", "Color"},
      {"PigmentNr", "PigmentsCount", "PigmentFile", "PigmentName", "pigment", "Pigment"},
      {"FinishNr", "FinishesCount", "FinishFile", "FinishName", "finish", "Finish"},
      {"NormalNr", "NormalsCount", "NormalFile", "NormalName", "normal", "Normal"},
      {"MaterialNr", "MaterialsCount", "MaterialFile", "MaterialName", "material", "Material"},
  };
  // The enumerator's value is the row index, so rows and DeclarationKind must keep the same order.
  return kWords[static_cast<int>(kind)];
}
