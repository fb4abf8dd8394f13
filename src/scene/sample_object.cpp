/*
 * Prints the closing part of a built-in scene as POV-Ray source, in the order the parser needs it.
 * The sample and its label come first, inside whatever loops the preamble opened; then the loops
 * are closed, and the backdrop, camera and grey plane follow once per image. The text relies on
 * identifiers declared earlier in the scene, such as Width, ScenePos, the loop counters and the
 * current sample with its file and name. Layout decides indentation, placement and camera, while
 * the declaration kind decides how the sample is applied.
 */
#include "scene/sample_object.h"

#include <string_view>

#include "scene/pov_text.h"

namespace {

// Layout-dependent pieces of scene text. They are views of string literals, so copying the struct
// is cheap and nothing can dangle.
struct LayoutLook {
  std::string_view indent;
  std::string_view placement;
  std::string_view cameraZ;
  std::string_view right;
};

LayoutLook lookFor(LayoutMode layout) {
  constexpr std::string_view kGridPlacement =
      "  translate <FirstX+i*(Width+dX), FirstY-j*(Width+dY), 0>+ScenePos";
  switch (layout) {
    case LayoutMode::Single: return {"", "  translate ScenePos", "-8.7", "  right     1*x"};
    case LayoutMode::Grid7x5: return {"    ", kGridPlacement, "-51", "  right     4/3*x"};
    case LayoutMode::Grid12x9: return {"    ", kGridPlacement, "-85", "  right     4/3*x"};
    default: return {"    ", kGridPlacement, "-29", "  right     4/3*x"};
  }
}

// Writes one label line. |identifier| is a scene variable, not the text itself, so POV-Ray looks
// up the string for each sample. |shift| is only a sign: empty moves the text into the upper half
// of the box, "-" into the lower.
void writeLabelText(std::ostream& out, std::string_view p, std::string_view identifier,
                    std::string_view shift, std::string_view pigment) {
  out << p << "    text {\n";
  out << p << "      ttf \"COURBD.TTF\",\n";
  out << p << "      " << identifier << ",\n";
  out << p << "      0.1, 0\n";
  // Counts 0.6 units per character, so half the text width is strlen*0.3. This must agree with the
  // 0.6 in the TextBoxWidth formula, or the text leaves its box.
  out << p << "      translate <-strlen(" << identifier << ")*0.3, -0.6/2, -0.1>\n";
  out << p << "      scale FontScale\n";
  out << p << "      translate " << shift << "TextBoxHeight/4*y\n";
  out << p << "      pigment { color rgb " << pigment << " }\n";
  out << p << "      finish { ambient 1 diffuse 0 }\n";
  out << p << "    }\n";
}

// The lines that dress the tile and the sphere in the current sample, before
// the modifiers: the texture, material or pigment it is or stands on.
void writeSampleLook(std::ostream& out, std::string_view p, DeclarationKind kind) {
  constexpr std::string_view kNeutralPigment = "      pigment { color rgb <0.8, 0.8, 0.8> }\n";
  const bool material = kind == DeclarationKind::Material;
  // The block opened here stays open, so that writeSampleObject can add the modifiers and the
  // translate before it writes the closing brace.
  out << p << (material ? "    material {\n" : "    texture {\n");
  switch (kind) {
    case DeclarationKind::Pigment: out << p << "      pigment { Pigment } scale 2\n"; break;
    case DeclarationKind::Finish:
      out << p << kNeutralPigment << p << "      finish { Finish } scale 2\n";
      break;
    case DeclarationKind::Normal:
      out << p << kNeutralPigment << p << "      normal { Normal } scale 2\n";
      break;
    case DeclarationKind::Material: out << p << "      Material scale 2\n"; break;
    default: out << p << "      Texture scale 2\n"; break;
  }
}

// Writes one half of the label's background. Ambient 1 with diffuse 0 shows the plain colour
// whatever the lights do, as for the text on it.
void writeLabelBox(std::ostream& out, std::string_view p, std::string_view corners,
                   std::string_view pigment) {
  out << p << "    box {\n";
  out << p << "      " << corners << '\n';
  out << p << "      pigment { color rgb " << pigment << " }\n";
  out << p << "      finish { ambient 1 diffuse 0 }\n";
  out << p << "    }\n";
}

}  // namespace

void writeSampleObject(std::ostream& out, const RunSettings& settings) {
  const SceneWords& w = sceneWords(settings.kind);
  const LayoutLook look = lookFor(settings.layout);
  const std::string_view p = look.indent;

  out << p << "union {\n";
  out << p << "  merge {\n";
  out << p << "    box     { <-Width/2, -Width/2, 0>, <Width/2, Width/2, 0.2> }\n";
  out << p << "    sphere  { <0, 0.75, 0>, SphereRadius }\n";
  // A colour is applied as a bare pigment without a block to extend, so the modifiers are not
  // written for this kind.
  if (settings.kind == DeclarationKind::Color) {
    out << p << "    pigment { color Color }\n";
  } else {
    writeSampleLook(out, p, settings.kind);
    if (!settings.modifiers.empty()) {
      out << p << "      // Next line contains self defined modifiers\n";
      out << p << "      " << settings.modifiers << '\n';
    }
    // Comes after the scaling and the modifiers, so the finished pattern is moved as a whole to
    // the sphere's centre at y 0.75.
    out << p << "      translate 0.75*y\n";
    out << p << "    }\n";
  }
  out << p << "    hollow\n";
  out << p << "  }\n";
  out << '\n';
  out << p << "  #declare FontScale = 0.7\n";
  out << p << "  #declare TextBoxWidth = max(strlen(" << w.file << ")*0.6*FontScale+0.2, strlen("
      << w.name << ")*0.6*FontScale+0.2)\n";
  // Shrinks the font when the longer label would not fit the tile. With Width 6.5, 20 characters
  // need 20*0.6*0.7+0.2 = 8.6, more than 6.1, so FontScale becomes 6.1/8.6*0.7, about 0.5. The
  // height is derived afterwards and shrinks along.
  out << p << "  #if (TextBoxWidth > Width-0.4)\n";
  out << p << "    #declare FontScale = (Width-0.4)/(TextBoxWidth)*FontScale\n";
  out << p << "    #declare TextBoxWidth = Width-0.4\n";
  out << p << "  #end\n";
  out << p << "  #declare TextBoxHeight = 2.4*FontScale\n";
  out << p << "  union {\n";
  // The lower half is white and takes the black name; the upper half is black and takes the white
  // file name.
  writeLabelBox(out, p, "<-TextBoxWidth/2, -TextBoxHeight/2, 0>, <TextBoxWidth/2, 0, 0.1>",
                "<1, 1, 1>");
  writeLabelBox(out, p, "<-TextBoxWidth/2, 0, 0>, <TextBoxWidth/2, TextBoxHeight/2, 0.1>",
                "<0, 0, 0>");
  writeLabelText(out, p, w.file, "", "<1, 1, 1>");
  writeLabelText(out, p, w.name, "-", "<0, 0, 0 >");
  // Leaves 0.2 between the label and the tile's lower edge at any font size, and puts the label
  // just in front of the tile. At full size the height is 1.68, the centre lies at -2.21 and the
  // bottom at -3.05, against -3.25 for the tile.
  out << p << "    translate <0, -(Width-TextBoxHeight)/2+0.2, -0.1>\n";
  out << p << "  }\n";
  out << p << look.placement << '\n';
  out << p << "}\n";

  // Closes the two #while loops that writeScenePreamble opens for a grid; both functions must test
  // the layout alike or the #end lines will not balance. The sample number advances here, once per
  // tile, and both loop conditions test it.
  if (settings.layout != LayoutMode::Single) {
    out << "    #declare " << w.nr << " = " << w.nr << " + 1\n";
    out << "    #declare i = i + 1\n";
    out << "  #end\n";
    out << "  #declare j = j + 1\n";
    out << "#end\n";
    out << '\n';
  }
  out << '\n';

  if (settings.background == BackgroundKind::Checkered) {
    out << "plane {\n";
    out << "  z, 15\n";
    out << "  texture {\n";
    out << "    pigment { checker color red 0.5 green 0.5 blue 0.5 color red 0.847059 green "
           "0.847059 blue 0.74902 }\n";
    out << "    scale 1.5\n";
    out << "  }\n";
    out << "\trotate <15, 10, 0>\n";
    out << "  translate ScenePos\n";
    out << "  hollow\n";
    out << "}\n";
  } else {
    out << "plane {\n";
    out << "  z, 15\n";
    out << "  texture {\n";
    out << "    pigment {\n";
    out << "      crackle\n";
    out << "      turbulence 0.2\n";
    out << "      colour_map {\n";
    out << "        [0.00 color rgb<0.322, 0.235, 0.063>*1.2]\n";
    out << "        [0.05 color rgb<0.322, 0.235, 0.063>*1.2]\n";
    out << "        [0.08 color rgb<0.824, 0.784, 0.655>*1.25]\n";
    out << "        [0.10 color rgb<0.824, 0.784, 0.655>*1.25]\n";
    out << "        [1.00 color rgb<0.596, 0.529, 0.357>*1.25]\n";
    out << "       }\n";
    out << "     }\n";
    out << "     scale 2.5\n";
    // Seeding with the sample number shifts the stone pattern from image to image, yet rendering
    // the same image again gives the same backdrop.
    out << "     translate rand(seed(" << w.nr << "))*100\n";
    out << "  }\n";
    out << "  rotate <15, 10, 0>\n";
    out << "  translate ScenePos\n";
    out << "  hollow\n";
    out << "}\n";
  }
  out << '\n';
  out << "camera {\n";
  out << "  location  <0, 0, " << look.cameraZ << ">\n";
  out << "  direction <0, 0,  1.35>\n";
  out << look.right << '\n';
  out << "  look_at   0\n";
  out << "  translate ScenePos\n";
  out << "}\n";
  out << '\n';
  // Lies behind the camera in every layout, as the farthest one stands at -85.
  out << "plane { z, -100 pigment { rgb 0.5 } translate ScenePos hollow }\n";
}
