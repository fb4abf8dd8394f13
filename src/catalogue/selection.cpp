/*
 * Turns a scope and an index into a flat list of group and source positions, then narrows such a
 * list by a test on the source keys. Each step totals the names of the sources it lists.
 */
#include "catalogue/selection.h"

namespace {

void addGroup(Selection& selection, std::size_t g) {
  for (std::size_t s = 0; s < selection.catalogue->sourceCount(g); ++s)
    selection.sources.push_back({g, s});
}

}  // namespace

Selection selectSources(const TIncludesListList& catalogue, SelectionScope scope,
                        std::size_t index) {
  Selection selection;
  selection.catalogue = &catalogue;
  switch (scope) {
    case SelectionScope::OneSource:
      if (index < catalogue.sourceCount(0)) selection.sources.push_back({0, index});
      break;
    // Needs no check of its own: an empty catalogue counts zero sources for group 0.
    case SelectionScope::AllSources: addGroup(selection, 0); break;
    case SelectionScope::OneGroup:
      if (index < catalogue.groupCount()) addGroup(selection, index);
      break;
    case SelectionScope::AllGroups:
      // Groups of 2 and 1 sources give {0,0}, {0,1}, {1,0}.
      for (std::size_t g = 0; g < catalogue.groupCount(); ++g) addGroup(selection, g);
      break;
  }
  std::size_t names = 0;
  for (const SourceRef& ref : selection.sources)
    names += catalogue.nameCount(ref.group, ref.source);
  selection.nameCount = static_cast<std::uint32_t>(names);
  return selection;
}

Selection keepSources(const Selection& selection, bool (*keep)(std::string_view key),
                      std::vector<std::string_view>& dropped) {
  Selection kept;
  kept.catalogue = selection.catalogue;
  std::size_t names = 0;
  // A default Selection has a null catalogue but no sources, so the pointer is not followed.
  for (const SourceRef& ref : selection.sources) {
    const std::string_view key = selection.catalogue->sourceKey(ref.group, ref.source);
    if (!keep(key)) {
      // Adds a view, not a copy, behind what |dropped| already holds; it lasts only as long as the
      // key's text.
      dropped.push_back(key);
      continue;
    }
    kept.sources.push_back(ref);
    names += selection.catalogue->nameCount(ref.group, ref.source);
  }
  kept.nameCount = static_cast<std::uint32_t>(names);
  return kept;
}
