#include "catalogue/catalogue.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <iterator>
#include <new>
#include <random>

namespace {

// A name set of at most this many names has no index.
constexpr std::size_t kUnindexedNames = 8;
// The most names a name set's index makes room for ahead of them.
constexpr std::size_t kIndexedAhead = 1 << 16;

// Blocks start small, since most lists are short, and grow up to this size.
constexpr std::size_t kFirstBlock = 256;
constexpr std::size_t kLargestBlock = 1 << 16;

// SipHash-1-3: one round per 8-byte word, three to finish.
struct SipState {
  std::uint64_t v0, v1, v2, v3;
  static std::uint64_t rotate(std::uint64_t x, int bits) {
    return (x << bits) | (x >> (64 - bits));
  }
  void round() {
    v0 += v1;
    v1 = rotate(v1, 13) ^ v0;
    v0 = rotate(v0, 32);
    v2 += v3;
    v3 = rotate(v3, 16) ^ v2;
    v0 += v3;
    v3 = rotate(v3, 21) ^ v0;
    v2 += v1;
    v1 = rotate(v1, 17) ^ v2;
    v2 = rotate(v2, 32);
  }
  void take(std::uint64_t word) {
    v3 ^= word;
    round();
    v0 ^= word;
  }
};

struct HashKey {
  std::uint64_t k0, k1;
};

HashKey drawKey() {
  HashKey key{0, 0};
  try {
    std::random_device device;
    key.k0 ^= (static_cast<std::uint64_t>(device()) << 32) | device();
    key.k1 ^= (static_cast<std::uint64_t>(device()) << 32) | device();
  } catch (const std::exception&) {
    // No source of randomness: the address of the key, which varies from
    // run to run where the system randomises addresses, has to do.
    key.k0 ^= reinterpret_cast<std::uintptr_t>(&key);
  }
  return key;
}

// Moves an index of slots that hold a hash in their upper half and a number
// + 1 in their lower half (0: empty) into |size| slots (a power of two, more
// than it holds), placing every slot anew.
void resizeSlots(std::vector<std::uint64_t>& slots, std::size_t size) {
  std::vector<std::uint64_t> grown(size, 0);
  const std::size_t mask = grown.size() - 1;
  for (std::uint64_t slot : slots) {
    if (slot == 0) continue;
    std::size_t i = static_cast<std::size_t>(slot >> 32) & mask;
    while (grown[i] != 0) i = (i + 1) & mask;
    grown[i] = slot;
  }
  slots.swap(grown);
}

// Doubles such an index.
void growSlots(std::vector<std::uint64_t>& slots) {
  resizeSlots(slots, slots.empty() ? 16 : slots.size() * 2);
}

// The size of an index that holds |count| entries at most half full.
std::size_t slotsFor(std::size_t count) {
  std::size_t size = 16;
  while (size < count * 2) size *= 2;
  return size;
}

}  // namespace

std::uint64_t keyedHash(std::string_view text) {
  static const HashKey key = drawKey();
  SipState s{key.k0 ^ 0x736f6d6570736575ULL, key.k1 ^ 0x646f72616e646f6dULL,
             key.k0 ^ 0x6c7967656e657261ULL, key.k1 ^ 0x7465646279746573ULL};
  const char* p = text.data();
  std::size_t left = text.size();
  for (; left >= 8; p += 8, left -= 8) {
    std::uint64_t word = 0;
    for (int i = 0; i < 8; ++i)
      word |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    s.take(word);
  }
  std::uint64_t last = static_cast<std::uint64_t>(text.size()) << 56;
  for (std::size_t i = 0; i < left; ++i)
    last |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
  s.take(last);
  s.v2 ^= 0xff;
  s.round();
  s.round();
  s.round();
  return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

TShortHash::TShortHash() {
  // keyedHash of a counter gives as many key words as needed from the key
  // drawn for the run.
  for (std::uint64_t k = 0; k < std::size(key_); ++k) {
    char counter[sizeof k];
    std::memcpy(counter, &k, sizeof k);
    key_[k] = keyedHash(std::string_view(counter, sizeof counter));
  }
}

const TShortHash& TShortHash::instance() {
  static const TShortHash hash;
  return hash;
}

std::string_view TStringList::append(std::string_view text) {
  if (blockUsed_ + text.size() > blockSize_ || blocks_.empty()) {
    std::size_t size = blocks_.empty() ? kFirstBlock : std::min(blockSize_ * 2, kLargestBlock);
    if (size < text.size()) size = text.size();
    blocks_.emplace_back(new char[size > 0 ? size : 1]);
    blockSize_ = size;
    blockUsed_ = 0;
  }
  char* stored = blocks_.back().get() + blockUsed_;
  if (!text.empty()) std::memcpy(stored, text.data(), text.size());
  blockUsed_ += text.size();
  texts_.emplace_back(stored, text.size());
  return texts_.back();
}

void TStringList::clear() {
  blocks_.clear();
  texts_.clear();
  blockSize_ = blockUsed_ = 0;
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

// Orders keys by their bytes, with ASCII letters folded when |foldCase|:
// negative, 0 or positive as |a| comes before, equals or follows |b|.
int compareKeys(std::string_view a, std::string_view b, bool foldCase) {
  if (!foldCase) return a.compare(b);
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 'a' + 'A');
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

}  // namespace

TIncludesList::Source& TIncludesList::sourceFor(std::string_view sourceKey, std::string* key,
                                                TNameSet* names, bool& created) {
  created = false;
  if (indexed_) {
    // Names mostly arrive source by source: try the last source first.
    if (sameKey(sources_[last_].key, sourceKey, foldKeys_)) return sources_[last_];
  } else {
    // Every key so far came in increasing order, so the newest (which also
    // took the latest name) is the greatest: a key beyond it is new.
    const int order = sources_.empty() ? 1 : compareKeys(sourceKey, sources_.back().key, foldKeys_);
    if (order == 0) {
      last_ = sources_.size() - 1;
      return sources_[last_];
    }
    if (order > 0) {
      created = true;
      return addSource(sourceKey, key, names);
    }
    indexed_ = true;
    slots_.assign(slotsFor(sources_.size() + 1), 0);
    for (std::size_t s = 0; s < sources_.size(); ++s) indexSource(s, keyHash(sources_[s].key));
  }
  const std::uint32_t hash = keyHash(sourceKey);
  if ((sources_.size() + 1) * 2 > slots_.size()) growSlots(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask; slots_[i] != 0; i = (i + 1) & mask) {
    const std::size_t s = static_cast<std::uint32_t>(slots_[i]) - 1;
    if (static_cast<std::uint32_t>(slots_[i] >> 32) == hash &&
        sameKey(sources_[s].key, sourceKey, foldKeys_)) {
      last_ = s;
      return sources_[last_];
    }
  }
  created = true;
  Source& source = addSource(sourceKey, key, names);
  indexSource(last_, hash);
  return source;
}

TIncludesList::Source& TIncludesList::addSource(std::string_view sourceKey, std::string* key,
                                                TNameSet* names) {
  std::string ownKey = key ? std::move(*key) : std::string(sourceKey);
  if (names)
    sources_.emplace_back(std::move(ownKey), std::move(*names));
  else
    sources_.emplace_back(std::move(ownKey), TNameSet());
  last_ = sources_.size() - 1;
  return sources_[last_];
}

std::uint32_t TIncludesList::keyHash(std::string_view key) const {
  return static_cast<std::uint32_t>(
      (foldKeys_ ? keyedHash(catalogueKey(key, true)) : keyedHash(key)) >> 32);
}

void TIncludesList::indexSource(std::size_t s, std::uint32_t hash) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i] != 0) i = (i + 1) & mask;
  slots_[i] = (static_cast<std::uint64_t>(hash) << 32) | static_cast<std::uint32_t>(s + 1);
}

void TIncludesList::addName(std::string_view sourceKey, std::string_view name) {
  bool created;
  if (sourceFor(sourceKey, nullptr, nullptr, created).names.insert(name)) ++totalNames_;
}

void TIncludesList::addNames(std::string sourceKey, TNameSet&& names) {
  if (names.count() == 0) return;
  bool created;
  const std::size_t taken = names.count();
  Source& source = sourceFor(sourceKey, &sourceKey, &names, created);
  if (created) {
    totalNames_ += taken;
    source.names.releaseIndex();
    return;
  }
  for (std::size_t k = 0; k < names.count(); ++k)
    if (source.names.insert(names.at(k))) ++totalNames_;
}

bool TNameSet::insert(std::string_view name) {
  if (slots_.empty() && count() < kUnindexedNames) {
    // A few names are quicker compared one by one than hashed.
    for (std::size_t k = 0; k < count(); ++k)
      if (at(k) == name) return false;
    append(name);
    return true;
  }
  // Keep the index at most half full. Once it outgrows what it was made
  // ready for, so many distinct names have come that it goes straight to
  // the size for every name room was made for.
  if ((count() + 1) * 2 > slots_.size()) {
    if (slots_.empty() && count() != 0)
      buildIndex(slotsFor(count() + 1));
    else
      resizeSlots(slots_, std::max(slots_.empty() ? 16 : slots_.size() * 2, slotsFor(roomFor_)));
  }
  const std::uint32_t hash = static_cast<std::uint32_t>(keyedHash(name) >> 32);
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  for (; slots_[i] != 0; i = (i + 1) & mask) {
    if (static_cast<std::uint32_t>(slots_[i] >> 32) == hash &&
        at(static_cast<std::uint32_t>(slots_[i]) - 1) == name)
      return false;
  }
  append(name);
  slots_[i] = (static_cast<std::uint64_t>(hash) << 32) | static_cast<std::uint32_t>(count());
  return true;
}

void TNameSet::append(std::string_view name) {
  if (name.size() > kNameSetBytes - text_.size()) throw std::bad_alloc();
  text_.append(name);
  ends_.push_back(static_cast<std::uint32_t>(text_.size()));
}

void TNameSet::reserve(std::size_t names, std::size_t bytes) {
  text_.reserve(text_.size() + bytes);
  ends_.reserve(count() + names);
  if (count() + names <= kUnindexedNames) return;
  // The index, which is written all over, is made ready for a bounded number
  // of names only: so many names may be mostly repeats.
  roomFor_ = count() + names;
  const std::size_t size = slotsFor(count() + std::min(names, kIndexedAhead));
  if (size <= slots_.size()) return;
  if (slots_.empty())
    buildIndex(size);
  else
    resizeSlots(slots_, size);
}

void TNameSet::releaseIndex() {
  std::vector<std::uint64_t>().swap(slots_);
  roomFor_ = 0;
  // Room reserved for names that were repeats is given back.
  if (ends_.capacity() > 2 * ends_.size()) ends_.shrink_to_fit();
  if (text_.capacity() > 2 * text_.size()) text_.shrink_to_fit();
}

void TNameSet::assignDistinct(std::string text, std::vector<std::uint32_t> ends) {
  text_ = std::move(text);
  ends_ = std::move(ends);
  std::vector<std::uint64_t>().swap(slots_);
  roomFor_ = 0;
}

void TNameSet::buildIndex(std::size_t size) {
  slots_.assign(size, 0);
  const std::size_t mask = size - 1;
  for (std::size_t k = 0; k < count(); ++k) {
    const std::uint32_t hash = static_cast<std::uint32_t>(keyedHash(at(k)) >> 32);
    std::size_t i = hash & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = (static_cast<std::uint64_t>(hash) << 32) | static_cast<std::uint32_t>(k + 1);
  }
}

TNameSet TNameCollector::takeSet() {
  TNameSet set;
  set.reserve(count(), text_.size());
  std::size_t start = 0;
  for (const std::size_t end : ends_) {
    set.insert(std::string_view(text_).substr(start, end - start));
    start = end;
  }
  set.releaseIndex();
  text_.clear();
  ends_.clear();
  return set;
}

void TIncludesList::clear() {
  sources_.clear();
  last_ = 0;
  slots_.clear();
  indexed_ = false;
  totalNames_ = 0;
}

TIncludesListList::TIncludesListList(bool foldKeys) : foldKeys_(foldKeys) {}

TIncludesList& TIncludesListList::groupFor(std::string_view groupKey) {
  if (groups_.empty() || !sameKey(groups_[last_].key, groupKey, foldKeys_)) {
    std::string key = catalogueKey(groupKey, foldKeys_);
    auto found = byKey_.find(key);
    if (found == byKey_.end()) {
      found = byKey_.emplace(std::move(key), groups_.size()).first;
      groups_.push_back(Group{std::string(groupKey), TIncludesList(foldKeys_)});
    }
    last_ = found->second;
  }
  return groups_[last_].sources;
}

void TIncludesListList::addName(std::string_view groupKey, std::string_view sourceKey,
                                std::string_view name) {
  TIncludesList& sources = groupFor(groupKey);
  const std::size_t before = sources.totalNames();
  sources.addName(sourceKey, name);
  totalNames_ += sources.totalNames() - before;
}

void TIncludesListList::addNames(std::string_view groupKey, std::string sourceKey,
                                 TNameSet&& names) {
  if (names.count() == 0) return;
  TIncludesList& sources = groupFor(groupKey);
  const std::size_t before = sources.totalNames();
  sources.addNames(std::move(sourceKey), std::move(names));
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

std::string_view TIncludesListList::nameAt(std::size_t g, std::size_t s, std::size_t k) const {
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
