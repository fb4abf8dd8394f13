#include "catalogue/catalogue.h"

const std::string& TStringList::append(std::string_view text) {
  texts_.emplace_back(text);
  return texts_.back();
}

std::string catalogueKey(std::string_view key, bool foldCase) {
  std::string folded(key);
  if (foldCase) {
    for (char& c : folded)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return folded;
}

namespace {

bool sameKey(std::string_view a, std::string_view b, bool foldCase) {
  if (a.size() != b.size()) return false;
  if (!foldCase) return a == b;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

void TIncludesList::addName(std::string_view sourceKey, std::string_view name) {
  // Names mostly arrive source by source: try the last source first.
  if (sources_.empty() || !sameKey(sources_[last_].key, sourceKey, foldKeys_)) {
    std::string key = catalogueKey(sourceKey, foldKeys_);
    auto found = byKey_.find(key);
    if (found == byKey_.end()) {
      found = byKey_.emplace(std::move(key), sources_.size()).first;
      sources_.push_back(Source{std::string(sourceKey), TStringList(), {}});
    }
    last_ = found->second;
  }
  Source& source = sources_[last_];
  if (source.index.count(name)) return;
  source.index.insert(source.names.append(name));
  ++totalNames_;
}

void TIncludesList::clear() {
  sources_.clear();
  last_ = 0;
  byKey_.clear();
  totalNames_ = 0;
}

TIncludesListList::TIncludesListList(bool foldKeys) : foldKeys_(foldKeys) {}

void TIncludesListList::addName(std::string_view groupKey, std::string_view sourceKey,
                                std::string_view name) {
  if (groups_.empty() || !sameKey(groups_[last_].key, groupKey, foldKeys_)) {
    std::string key = catalogueKey(groupKey, foldKeys_);
    auto found = byKey_.find(key);
    if (found == byKey_.end()) {
      found = byKey_.emplace(std::move(key), groups_.size()).first;
      groups_.push_back(Group{std::string(groupKey), TIncludesList(foldKeys_)});
    }
    last_ = found->second;
  }
  TIncludesList& sources = groups_[last_].sources;
  std::size_t before = sources.totalNames();
  sources.addName(sourceKey, name);
  totalNames_ += sources.totalNames() - before;
}

std::size_t TIncludesListList::sourceCount(std::size_t g) const {
  return g < groups_.size() ? groups_[g].sources.count() : 0;
}

const std::string& TIncludesListList::sourceKey(std::size_t g, std::size_t s) const {
  return groups_[g].sources.sourceKey(s);
}

std::size_t TIncludesListList::nameCount(std::size_t g, std::size_t s) const {
  if (g >= groups_.size() || s >= groups_[g].sources.count()) return 0;
  return groups_[g].sources.nameCount(s);
}

const std::string& TIncludesListList::nameAt(std::size_t g, std::size_t s, std::size_t k) const {
  return groups_[g].sources.nameAt(s, k);
}

std::size_t TIncludesListList::groupNameCount(std::size_t g) const {
  return g < groups_.size() ? groups_[g].sources.totalNames() : 0;
}

void TIncludesListList::clear() {
  groups_.clear();
  last_ = 0;
  byKey_.clear();
  totalNames_ = 0;
}
