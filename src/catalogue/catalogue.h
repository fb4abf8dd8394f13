// The ordered, three-level catalogue of found names: groups (one per list
// file, or the one scan group ""), each with sources (files), each with names.
// Every level keeps the order of first insertion.
#ifndef SWATCHER_CATALOGUE_CATALOGUE_H_
#define SWATCHER_CATALOGUE_CATALOGUE_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// An ordered list of owned texts, stored back to back in blocks. Stored
// texts never move, so the views it hands out stay valid until clear().
class TStringList {
 public:
  TStringList() = default;
  TStringList(TStringList&&) = default;
  TStringList& operator=(TStringList&&) = default;

  // Attaches a copy of |text| behind the last one; returns the stored copy.
  std::string_view append(std::string_view text);
  std::size_t count() const { return texts_.size(); }
  // The text at |k|, counted from 0; |k| must be below count().
  std::string_view at(std::size_t k) const { return texts_[k]; }
  void clear();

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t blockSize_ = 0;
  std::size_t blockUsed_ = 0;
  std::vector<std::string_view> texts_;
};

// A hash of every byte of |text| under a key drawn once per run, so that
// texts chosen to collide in a known hash function do not collide here and
// the indexes below stay linear whatever names a file holds.
std::uint64_t keyedHash(std::string_view text);

// The longest text that TShortHash takes.
constexpr std::size_t kShortHashBytes = 256;

// A keyed hash of texts of at most kShortHashBytes, far cheaper than
// keyedHash, for tables that hold a bounded number of texts: the sum, modulo
// 2^64, of the text's length and its 4-byte pieces (zero-padded; for a text
// of 8 to 16 bytes, those of its first and last eight bytes) each times a
// 64-bit key drawn once per run, of which the upper 32 bits are taken. Two
// different texts share a value with a chance of 2^-32 whatever the texts,
// as the key is unknown to whoever chose them.
class TShortHash {
 public:
  // The hash of the run.
  static const TShortHash& instance();

  // |text| holds at most kShortHashBytes.
  std::uint32_t operator()(std::string_view text) const {
    const char* p = text.data();
    std::size_t left = text.size();
    std::uint64_t sum = key_[0] + key_[1] * left;
    if (left >= 8 && left <= 16) {
      // Most names: their first and last eight bytes, which overlap, tell
      // texts of one length apart as well as their pieces would.
      sum += keyedPair(load8(p), key_ + 2) + keyedPair(load8(p + left - 8), key_ + 4);
      return static_cast<std::uint32_t>(sum >> 32);
    }
    const std::uint64_t* key = key_ + 2;
    for (; left >= 8; p += 8, left -= 8, key += 2) sum += keyedPair(load8(p), key);
    if (left != 0) sum += keyedPair(tail(p, left, text.size()), key);
    return static_cast<std::uint32_t>(sum >> 32);
  }

 private:
  TShortHash();
  static std::uint64_t load8(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
  }
  static std::uint64_t load4(const char* p) {
    std::uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
  }
  // The last |left| (1 to 7) bytes of a text of |size| bytes, from |p| on,
  // as a word whose other bytes are 0. Each byte is read where it is; the
  // loads overlap rather than go past the text.
  static std::uint64_t tail(const char* p, std::size_t left, std::size_t size) {
    if constexpr (std::endian::native == std::endian::little) {
      if (size >= 8) return load8(p + left - 8) >> (8 * (8 - left));
      if (left >= 4) return load4(p) | load4(p + left - 4) << (8 * (left - 4));
      const auto byte = [p](std::size_t i) {
        return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
      };
      return byte(0) | byte(left / 2) | byte(left - 1);
    } else {
      std::uint64_t word = 0;
      std::memcpy(&word, p, left);
      return word;
    }
  }
  static std::uint64_t keyedPair(std::uint64_t word, const std::uint64_t* key) {
    return key[0] * (word & 0xFFFFFFFFu) + key[1] * (word >> 32);
  }
  // The constant term, the length's factor, then one per 4-byte piece.
  std::uint64_t key_[2 + kShortHashBytes / 4];
};

// keyedHash for the standard containers.
struct KeyedHash {
  std::size_t operator()(const std::string& text) const {
    return static_cast<std::size_t>(keyedHash(text));
  }
};

// The most bytes the names of one set hold together; a set that would grow
// beyond them ends the program as a failed allocation does.
constexpr std::size_t kNameSetBytes = 0xFFFFFFFFu;

// Unique texts in order of first insertion, stored back to back in one
// text, with an open-addressing index over them once there are more than a
// few: each slot holds a text's hash in its upper half and its number + 1 in
// its lower half (0: empty). Texts compare exactly. The index can be let go
// once the set is complete; the next insert() builds it again.
class TNameSet {
 public:
  // Adds |name| unless present; true when it was added.
  bool insert(std::string_view name);
  std::size_t count() const { return ends_.size(); }
  std::string_view at(std::size_t k) const {
    const std::size_t start = k == 0 ? 0 : ends_[k - 1];
    return std::string_view(text_).substr(start, ends_[k] - start);
  }
  // Makes room for |names| more names of |bytes| bytes in all, so that
  // adding them allocates nothing and (up to a bounded number of names)
  // never rebuilds the index.
  void reserve(std::size_t names, std::size_t bytes);
  // Frees the index, which a complete set no longer needs, and most of the
  // room reserved but left unused.
  void releaseIndex();
  // Makes the set the names held back to back in |text|, name k ending at
  // |ends|[k], with no index. The names must differ from one another: for a
  // caller that has told repeats apart already.
  void assignDistinct(std::string text, std::vector<std::uint32_t> ends);

 private:
  // Places every name in an index of |size| slots (a power of two).
  void buildIndex(std::size_t size);
  // Puts |name| behind the names held.
  void append(std::string_view name);
  std::string text_;
  std::vector<std::uint32_t> ends_;  // where each name ends in text_
  std::vector<std::uint64_t> slots_;
  std::size_t roomFor_ = 0;  // the names reserve() made room for
};

// Names gathered in order, repeats included, to be made into a set once
// their number is known, so that the set is sized once.
class TNameCollector {
 public:
  void add(std::string_view name) {
    text_.append(name);
    ends_.push_back(text_.size());
  }
  std::size_t count() const { return ends_.size(); }
  // The names gathered, each once in order of first addition, as a set
  // without its index. The collector is left empty, keeping its memory for
  // the next names.
  TNameSet takeSet();

 private:
  std::string text_;
  std::vector<std::size_t> ends_;
};

// Turns a key into the form in which keys are compared: unchanged, or with
// ASCII letters folded when keys ignore case.
std::string catalogueKey(std::string_view key, bool foldCase);

// The sources of one group, each with its unique names.
class TIncludesList {
 public:
  explicit TIncludesList(bool foldKeys) : foldKeys_(foldKeys) {}

  // Adds |name| to the source |sourceKey|, creating the source behind the
  // last one when no source has an equal key. A name already present in that
  // source (exact comparison) is not added again.
  void addName(std::string_view sourceKey, std::string_view name);
  // As addName for each of |names| in turn. A new source takes the key and
  // the set as they are.
  void addNames(std::string sourceKey, TNameSet&& names);

  std::size_t count() const { return sources_.size(); }
  const std::string& sourceKey(std::size_t s) const { return sources_[s].key; }
  std::size_t nameCount(std::size_t s) const { return sources_[s].names.count(); }
  std::string_view nameAt(std::size_t s, std::size_t k) const { return sources_[s].names.at(k); }
  std::size_t totalNames() const { return totalNames_; }
  void clear();

 private:
  struct Source {
    Source(std::string&& sourceKey, TNameSet&& sourceNames)
        : key(std::move(sourceKey)), names(std::move(sourceNames)) {}
    std::string key;
    TNameSet names;
  };
  // The source with |sourceKey|, created behind the last one when missing,
  // with *|key| (moved) or else a copy of |sourceKey| as its key, and with
  // *|names| (moved) when given; |created| tells which.
  Source& sourceFor(std::string_view sourceKey, std::string* key, TNameSet* names, bool& created);
  // Puts a new source behind the last one, as sourceFor creates it.
  Source& addSource(std::string_view sourceKey, std::string* key, TNameSet* names);
  bool foldKeys_;
  std::size_t totalNames_ = 0;
  std::size_t last_ = 0;  // the source that took the latest name
  std::deque<Source> sources_;
  // The hash of |key| in the index.
  std::uint32_t keyHash(std::string_view key) const;
  // Places the source |s| in the index.
  void indexSource(std::size_t s, std::uint32_t hash);
  // An index over sources_ by key, laid out as in TNameSet: a map of
  // strings would cost a node and a copy of the key per source. While keys
  // arrive in increasing order (as a walk of sorted directories gives them)
  // a new key is known to be new without it, so it is built only once a key
  // comes out of order.
  std::vector<std::uint64_t> slots_;
  bool indexed_ = false;
};

// The whole catalogue. Lookups by index are constant time; counts for a
// missing group or source are 0.
class TIncludesListList {
 public:
  // |foldKeys|: group and source keys compare ignoring ASCII letter case.
  explicit TIncludesListList(bool foldKeys);

  void addName(std::string_view groupKey, std::string_view sourceKey, std::string_view name);
  // As addName for each of |names| in turn.
  void addNames(std::string_view groupKey, std::string sourceKey, TNameSet&& names);

  std::size_t groupCount() const { return groups_.size(); }
  const std::string& groupKey(std::size_t g) const { return groups_[g].key; }
  std::size_t sourceCount(std::size_t g) const;
  const std::string& sourceKey(std::size_t g, std::size_t s) const;
  std::size_t nameCount(std::size_t g, std::size_t s) const;
  std::string_view nameAt(std::size_t g, std::size_t s, std::size_t k) const;
  std::size_t groupNameCount(std::size_t g) const;
  std::size_t totalNameCount() const { return totalNames_; }
  void clear();

 private:
  struct Group {
    std::string key;
    TIncludesList sources;
  };
  // The group with |groupKey|, created behind the last one when missing.
  TIncludesList& groupFor(std::string_view groupKey);
  bool foldKeys_;
  std::size_t totalNames_ = 0;
  std::size_t last_ = 0;  // the group that took the latest name
  std::deque<Group> groups_;
  std::unordered_map<std::string, std::size_t, KeyedHash> byKey_;
};

#endif  // SWATCHER_CATALOGUE_CATALOGUE_H_
