/*
 * Prints the opening part of a built-in scene: header comment, standard includes, lights, sample
 * counters and the includes of the selected sources. For a grid it also declares the geometry and
 * opens two nested loops, which it leaves open on purpose. The selection block and sample object
 * are written inside them, and writeSampleObject supplies the matching #end lines. The image count
 * computed here also serves the other scene writers, so clock, frames and sample numbers agree.
 */
#include "scene/scene_preamble.h"

#include <string>

#include "platform/platform.h"
#include "scene/pov_text.h"

namespace {

constexpr std::string_view kStarLine =
    "// **********************************************************************";

// Columns, rows and the gaps between tiles. The gaps are kept as text because they are only copied
// into the scene.
struct GridConstants {
  int xCount;
  std::string_view dX;
  int yCount;
  std::string_view dY;
};

GridConstants gridFor(LayoutMode layout) {
  switch (layout) {
    case LayoutMode::Grid7x5: return {7, "0.7", 5, "1"};
    case LayoutMode::Grid12x9: return {12, "0.4", 9, "0.4"};
    // Also answers for Single, where the values go unused because nothing is written from them
    // without a grid.
    default: return {4, "0.75", 3, "0.75"};
  }
}

}  // namespace

// Rounds up, so a partly filled last image counts: 30 samples at 12 per image give 2 and a
// remainder, hence 3. Testing the remainder avoids the overflow that adding before dividing could
// cause. Zero samples per image gives 0 instead of a division by zero.
std::uint32_t imageCountFor(std::uint32_t sampleCount, std::uint32_t samplesPerImage) {
  if (samplesPerImage == 0) return 0;
  return sampleCount / samplesPerImage + (sampleCount % samplesPerImage != 0 ? 1 : 0);
}

void writeScenePreamble(std::ostream& out, std::string_view settingsPath,
                        const RunSettings& settings, const Selection& selection,
                        std::string_view date) {
  const std::uint32_t sampleCount = selection.nameCount;
  const SceneWords& w = sceneWords(settings.kind);
  const std::uint32_t imageCount = imageCountFor(sampleCount, settings.samplesPerImage);
  const bool grid = settings.layout != LayoutMode::Single;
  const GridConstants g = gridFor(settings.layout);

  out << kStarLine << '\n';
  out << "// This file was created on " << date << " by SWATCHER for rendering\n";
  out << "// " << sampleCount << ' ' << w.kind << " samples on " << imageCount
      << (imageCount < 2 ? " image" : " images") << " with ";
  if (grid)
    out << g.xCount << 'x' << g.yCount << " samples";
  else
    out << "1 sample";
  out << " per image.\n";
  out << "//\n";
  out << "// Note: For rendering all the images please use the file \""
      << platform::splitPath(settingsPath).name << ".ini\".\n";
  out << kStarLine << "\n\n";
  out << "// Perhaps you have to delete one or more of\n";
  out << "// the following include lines if they conflict\n";
  out << "// with the read " << w.kind << " includes.\n";
  out << "#version 3.0\n";
  for (std::string_view include :
       {"colors", "textures", "metals", "glass", "woods", "stones", "stoneold"})
    out << "#include \"" << include << ".inc\"\n";
  out << '\n';
  // Offset shared by lights, sample, backdrop and camera; whatever is added to the scene has to
  // carry it too, or it ends up far out of view.
  out << "#declare ScenePos = 10000\n";
  out << "#declare Width = 6.5\n";
  out << "#declare SphereRadius = 2\n\n";
  out << "light_source {<0, 0, -50>+ScenePos color rgb <0.658824, 0.658824, 0.658824> }\n";
  out << "light_source {<75, 25, -100>+ScenePos color rgb <1, 1, 1> }\n\n";
  // With #ifndef, a value declared before this point takes precedence over the computed one, for
  // the count as for the sample number below.
  out << "#ifndef (" << w.count << ")\n";
  out << "  #declare " << w.count << " = " << sampleCount << '\n';
  out << "#end\n";
  out << "#ifndef (" << w.nr << ")\n";
  // The multiplication is left to POV-Ray. For 3 images of 12 samples, clock 1/3 gives int(12+1.5)
  // = 13, the first sample of the second image.
  out << "  #declare " << w.nr << " = int(clock*" << imageCount << '*' << settings.samplesPerImage
      << "+1.5)\n";
  out << "#end\n\n\n";
  out << "// The following includes would be needed to render the scene.\n";
  for (const SourceRef& ref : selection.sources)
    out << "#include " << povIncludeName(selection.catalogue->sourceKey(ref.group, ref.source))
        << '\n';
  out << '\n';
  // A single sample needs no geometry and no loops, and writeSampleObject closes none for it.
  if (!grid) return;
  out << "#declare XCount = " << g.xCount << '\n';
  out << "#declare dX = " << g.dX << "\n\n";
  out << "#declare YCount = " << g.yCount << '\n';
  out << "#declare dY = " << g.dY << "\n\n";
  // Centre of the top left tile in a grid centred on the origin. For 4 columns the total width is
  // 4*6.5+3*0.75 = 28.25, so FirstX is -14.125+3.25 = -10.875 and the last column lies at +10.875.
  out << "#declare FirstX =  -(XCount*Width + (XCount-1)*dX)/2 + Width/2\n";
  out << "#declare FirstY =  (YCount*Width + (YCount-1)*dY)/2 - Width/2\n\n";
  out << "#declare j = 0\n";
  // Both loops also stop once the sample number passes the count, so the last image may stay
  // partly empty: 5 samples fill one row of four and one tile of the next.
  out << "#while ( j < YCount & " << w.nr << " <= " << w.count << ")\n";
  out << "  #declare i = 0\n";
  out << "  #while ( i < XCount & " << w.nr << " <= " << w.count << ")\n\n";
}
