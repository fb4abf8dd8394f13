/*
 * Writes the INI text that drives a render: optional configuration lines first, then the run's own
 * options, so that POV-Ray meets the run's values last. A read failure is carried to the end and
 * returned, and the options are written regardless.
 */
#include "scene/render_settings.h"

#include <string>

#include "base/line_reader.h"
#include "platform/platform.h"
#include "scene/pov_text.h"

std::string copyTextLines(std::istream& in, std::ostream& out) {
  LineReader reader(in);
  std::string line;
  while (reader.readLinePiece(line, kTextLineLimit)) out << line << '\n';
  return reader.failure();
}

std::string writeRenderSettings(std::ostream& out, std::string_view scenePath,
                                const RunSettings& settings, std::uint32_t imageCount,
                                std::istream* configText) {
  std::string failure;
  if (configText) {
    out << ";Values from swatcher.ini\n";
    // A configuration file that could not be read before is not read again.
    if (settings.configFailure.empty()) failure = copyTextLines(*configText, out);
    out << ";Values defined with swatcher\n";
  }
  out << "Width=" << settings.imageWidth << '\n';
  out << "Height=" << settings.imageHeight << '\n';
  out << "Antialias=" << (settings.antialias ? "On" : "Off") << '\n';
  out << "Input_File_Name=" << iniFileValue(platform::splitPath(scenePath).name + ".pov") << '\n';
  out << "Initial_Frame=1\n";
  // One frame per image. With a cyclic animation the clock stops one step short of 1: three images
  // get 0, 1/3 and 2/3, which the scene turns into its first sample number.
  out << "Final_Frame=" << imageCount << '\n';
  out << "Initial_Clock=0\n";
  out << "Final_Clock=1.00\n";
  out << "Cyclic_Animation=on\n";
  return failure;
}
