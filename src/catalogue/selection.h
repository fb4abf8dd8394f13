// The part of the catalogue that one scene file or list file covers, resolved
// once into the sources it shows, in catalogue order.
#ifndef SWATCHER_CATALOGUE_SELECTION_H_
#define SWATCHER_CATALOGUE_SELECTION_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"

// Which part of the catalogue is meant; the single scopes take an index.
enum class SelectionScope : int {
  OneSource = 1,   // source |index| of group 0
  AllSources = 2,  // every source of group 0
  OneGroup = 3,    // every source of group |index|
  AllGroups = 4,   // the whole catalogue
};

// One source of a selection: group |group|, source |source| of the catalogue.
struct SourceRef {
  std::size_t group;
  std::size_t source;
};

struct Selection {
  const TIncludesListList* catalogue = nullptr;
  std::vector<SourceRef> sources;
  std::uint32_t nameCount = 0;  // the names of all its sources
};

// The sources of |catalogue| that |scope| and |index| cover; an index beyond
// the catalogue selects nothing. |catalogue| must outlive the result.
Selection selectSources(const TIncludesListList& catalogue, SelectionScope scope,
                        std::size_t index);

// The sources of |selection| whose key |keep| accepts, with their name count.
// The keys of the sources left out are added to |dropped|.
Selection keepSources(const Selection& selection, bool (*keep)(std::string_view key),
                      std::vector<std::string_view>& dropped);

#endif  // SWATCHER_CATALOGUE_SELECTION_H_
