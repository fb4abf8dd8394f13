#include "scene/pov_text.h"

std::string povIncludeName(std::string_view path) {
  std::string quoted = "\"";
  for (char c : path) {
    if (c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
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
  return kWords[static_cast<int>(kind)];
}
