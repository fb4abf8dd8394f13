// The "#switch" block that selects the texture (colour, pigment, ...) of the
// current sample number, with one "#case" per name and two trace lines.
#ifndef SWATCHER_SCENE_SELECTION_BLOCK_H_
#define SWATCHER_SCENE_SELECTION_BLOCK_H_

#include <cstdint>
#include <ostream>
#include <string_view>

#include "base/declaration_kind.h"
#include "catalogue/selection.h"

// Writes the five lines of one case. |terminate| ends the colour declaration
// with ";" (needed where the template's newer language version is in force).
void writeSampleCase(std::ostream& out, std::string_view sourcePath, std::string_view name,
                     DeclarationKind kind, std::string_view blockIndent, std::uint32_t caseNumber,
                     bool terminate);

// Writes the whole block for the names of |selection|.
void writeSelectionBlock(std::ostream& out, const Selection& selection, DeclarationKind kind,
                         std::string_view blockIndent, bool terminate);

#endif  // SWATCHER_SCENE_SELECTION_BLOCK_H_
