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
    case SelectionScope::AllSources: addGroup(selection, 0); break;
    case SelectionScope::OneGroup:
      if (index < catalogue.groupCount()) addGroup(selection, index);
      break;
    case SelectionScope::AllGroups:
      for (std::size_t g = 0; g < catalogue.groupCount(); ++g) addGroup(selection, g);
      break;
  }
  std::size_t names = 0;
  for (const SourceRef& ref : selection.sources)
    names += catalogue.nameCount(ref.group, ref.source);
  selection.nameCount = static_cast<std::uint32_t>(names);
  return selection;
}
