// The least work that a scan of a tree can take, to measure swatcher against:
//   floor DIR [THREADS]
// lists every ".inc" file below DIR (subdirectories first, names sorted,
// dot-files skipped, as "swatcher 'DIR/*.inc' -R" visits them), reads each
// with one read() loop into a 64 KB buffer, scanning each piece as it comes,
// on THREADS threads (default: one per processor, at most 8) and prints each file with texture
// declarations and their names in swatcher's listing format. It follows the same comment and
// declaration rules, but leaves out the line cut, the empty-line limit and the catalogue.
//   floor --replace DIR N [--sync]
// creates N small files in DIR the way an output file replaces its target:
// written under a temporary name, then renamed over it; with --sync each
// file is written through to the disk before its rename.
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

void walk(const std::string& dir, std::vector<std::string>& files) {
  DIR* handle = ::opendir(dir.c_str());
  if (!handle) return;
  std::vector<std::string> subdirectories, here;
  while (dirent* entry = ::readdir(handle)) {
    std::string_view name(entry->d_name);
    if (name.empty() || name[0] == '.') continue;
    if (entry->d_type == DT_DIR)
      subdirectories.emplace_back(name);
    else if (name.size() > 4 && name.substr(name.size() - 4) == ".inc")
      here.emplace_back(name);
  }
  ::closedir(handle);
  std::sort(subdirectories.begin(), subdirectories.end());
  std::sort(here.begin(), here.end());
  for (const std::string& sub : subdirectories) walk(dir + "/" + sub, files);
  for (const std::string& name : here) files.push_back(dir + "/" + name);
}

bool isWord(unsigned char c) { return std::isalnum(c) || c == '_'; }

// The first '/', '*' or '#' from |p| on.
const char* nextStop(const char* p, const char* end) {
  typedef char Bytes __attribute__((vector_size(16)));
  const Bytes slash = Bytes{} + '/', star = Bytes{} + '*', hash = Bytes{} + '#';
  for (; end - p >= 16; p += 16) {
    Bytes block;
    std::memcpy(&block, p, 16);
    Bytes hit = (block == slash) | (block == star) | (block == hash);
    unsigned long long halves[2];
    std::memcpy(halves, &hit, 16);
    if (halves[0]) return p + __builtin_ctzll(halves[0]) / 8;
    if (halves[1]) return p + 8 + __builtin_ctzll(halves[1]) / 8;
  }
  while (p < end && *p != '/' && *p != '*' && *p != '#') ++p;
  return p;
}

// Skips blanks and line ends; then a word, or nothing.
std::string_view word(const char*& p, const char* end) {
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')) ++p;
  const char* start = p;
  while (p < end && isWord(static_cast<unsigned char>(*p))) ++p;
  return {start, static_cast<std::size_t>(p - start)};
}

// What a scan carries from one read to the next.
struct ScanState {
  long depth = 0;              // comment nesting
  bool inLineComment = false;  // inside a "//" comment whose line end is still to come
};

// Appends "  NAME\n" for each "#declare NAME = texture" outside comments in
// [p, end). Returns where it stopped: |end|, or, unless |last|, the start of
// a mark or declaration that runs into |end| and is looked at again once more
// bytes are read behind it.
const char* scan(const char* p, const char* end, bool last, ScanState& state,
                 std::string& listing) {
  if (state.inLineComment) {
    p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (!p) return end;
    state.inLineComment = false;
  }
  while ((p = nextStop(p, end)) < end) {
    const char* const mark = p;
    const char c = *p++;
    if (p == end && !last) return mark;
    const char next = p < end ? *p : '\0';
    if (c == '/' && next == '/') {
      p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (!p) {
        state.inLineComment = !last;
        return end;
      }
    } else if (c == '/' && next == '*') {
      ++state.depth;
      ++p;
    } else if (c == '*' && next == '/') {
      --state.depth;
      ++p;
    } else if (c == '#' && state.depth == 0) {
      // Any step of the declaration that meets the end of the bytes read may
      // have been cut short by the read.
      const char* q = p;
      while (q < end && (*q == ' ' || *q == '\t')) ++q;
      const std::string_view declare = word(q, end);
      if (q == end && !last) return mark;
      if (declare != "declare") continue;
      const std::string_view name = word(q, end);
      if (q == end && !last) return mark;
      if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) continue;
      while (q < end && std::isspace(static_cast<unsigned char>(*q))) ++q;
      if (q == end && !last) return mark;
      if (q == end || *q++ != '=') continue;
      const std::string_view type = word(q, end);
      if (q == end && !last) return mark;
      if (type != "texture") continue;
      listing.append("  ").append(name).push_back('\n');
      p = q;
    }
  }
  return end;
}

// Reads the file in pieces that stay in the processor's cache, scanning each
// as it comes; bytes a scan could not decide on move to the front and are
// scanned again with the next piece.
std::string scanFile(const std::string& path, std::vector<char>& buffer) {
  std::string listing;
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return listing;
  ScanState state;
  std::size_t kept = 0;
  for (;;) {
    if (kept == buffer.size()) buffer.resize(buffer.size() * 2);
    const ssize_t got = ::read(fd, buffer.data() + kept, buffer.size() - kept);
    const bool last = got <= 0;
    const std::size_t used = kept + static_cast<std::size_t>(last ? 0 : got);
    const char* const begin = buffer.data();
    const char* const stop = scan(begin, begin + used, last, state, listing);
    if (last) break;
    kept = static_cast<std::size_t>(begin + used - stop);
    std::memmove(buffer.data(), stop, kept);
  }
  ::close(fd);
  return listing;
}

}  // namespace

int replaceFiles(const std::string& dir, long count, bool sync) {
  const std::string text(600, 'x');
  for (long n = 0; n < count; ++n) {
    const std::string target = dir + "/file" + std::to_string(n) + ".pov";
    const std::string temp = dir + "/.file" + std::to_string(n) + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, text.data(), text.size()) < 0 || (sync && ::fsync(fd) != 0) ||
        ::close(fd) != 0 || ::rename(temp.c_str(), target.c_str()) != 0)
      return 1;
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc >= 4 && std::string_view(argv[1]) == "--replace")
    return replaceFiles(argv[2], std::atol(argv[3]),
                        argc >= 5 && std::string_view(argv[4]) == "--sync");
  if (argc < 2) {
    std::fprintf(stderr, "usage: floor DIR [THREADS] | --replace DIR N [--sync]\n");
    return 2;
  }
  std::string root = argv[1];
  if (root[0] != '/') {
    char cwd[4096];
    if (!::getcwd(cwd, sizeof cwd)) return 1;
    root = std::string(cwd) + "/" + root;
  }
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  unsigned threads = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 0;
  if (threads == 0) {
    cpu_set_t allowed;
    threads = ::sched_getaffinity(0, sizeof allowed, &allowed) == 0
                  ? static_cast<unsigned>(CPU_COUNT(&allowed))
                  : std::thread::hardware_concurrency();
    threads = std::clamp(threads, 1u, 8u);
  }

  std::vector<std::string> files;
  walk(root, files);
  std::vector<std::string> listings(files.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    std::vector<char> buffer(1 << 16);
    for (std::size_t k; (k = next++) < files.size();) listings[k] = scanFile(files[k], buffer);
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& thread : pool) thread.join();

  std::string out;
  for (std::size_t k = 0; k < files.size(); ++k) {
    if (listings[k].empty()) continue;
    out.append(files[k]).push_back('\n');
    out.append(listings[k]);
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
