#include "scene/output_pairs.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/text_helpers.h"
#include "catalogue/selection.h"
#include "platform/platform.h"
#include "scene/pov_text.h"
#include "scene/scene_file.h"
#include "scene/scene_pair.h"

namespace {

bool includable(std::string_view key) { return isIncludeQuotable(key); }

// Opens |pair| for |all|, asking before existing files are replaced, and
// gives the sources it shows in |selection|. Returns false when nothing is
// to be written: a scene that its INI file cannot name is not written;
// sources whose path no #include line can hold are left out of it, and a
// pair of a "*" output (|ownSource|) that is left without sources is not
// written.
//
// With |deferred| not null a pair none of whose files exists yet is not
// opened: its paths are set and *|deferred| true, and createOutputPair
// makes its files later, on whatever thread writes them. |knownAbsent|
// says that is known already.
bool openPair(FileSystem& fs, TPOVFile& pair, const std::string& scenePath,
              const std::string& settingsPath, const RunSettings& settings, const Selection& all,
              bool ownSource, Reporter& reporter, Selection& selection, bool* deferred = nullptr,
              bool knownAbsent = false) {
  if (!isIniNameable(fileNameOf(scenePath)) || hasControlCharacter(fileNameOf(settingsPath))) {
    reporter.sceneNotNameable(scenePath);
    return false;
  }
  std::vector<std::string_view> dropped;
  selection = keepSources(all, includable, dropped);
  for (std::string_view key : dropped) reporter.sourceLeftOut(FileKind::Scene, key, scenePath);
  if (ownSource && selection.sources.empty()) return false;
  const std::string pagePath = settings.cataloguePage ? pagePathFor(scenePath) : std::string();
  if (deferred && (knownAbsent || outputPairAbsent(fs, scenePath, settingsPath, pagePath))) {
    pair.scenePath = scenePath;
    pair.settingsPath = settingsPath;
    pair.pagePath = pagePath;
    *deferred = true;
    return true;
  }
  return openOutputPair(fs, pair, scenePath, settingsPath, reporter, pagePath);
}

// Writes the open |pair| and tells whether it was put in place.
bool finishPair(FileSystem& fs, TPOVFile& pair, const RunSettings& settings,
                const Selection& selection, Reporter& reporter) {
  const bool written = writeSceneFile(fs, settings, selection, pair, reporter);
  closeOutputPair(pair);
  return written;
}

void count(WriteCounts& counts, const Selection& selection) {
  ++counts.files;
  counts.names += selection.nameCount;
}

// Writes |pair| for |all| (see openPair) and counts it when it was put in
// place.
void writePair(FileSystem& fs, TPOVFile& pair, const std::string& scenePath,
               const std::string& settingsPath, const RunSettings& settings, const Selection& all,
               bool ownSource, Reporter& reporter, WriteCounts& counts) {
  Selection selection;
  if (openPair(fs, pair, scenePath, settingsPath, settings, all, ownSource, reporter, selection) &&
      finishPair(fs, pair, settings, selection, reporter))
    count(counts, selection);
}

// Tells whether a file of a "*" pair would be one of the files the pairs
// must not replace (the configuration file, the template), as namesSameFile
// does. Every pair goes to the output's directory, so the links of that
// directory and of the protected files' directories are resolved once for
// the run, not for each pair; whether a pair's file and a protected one are
// one existing file is asked each time.
class ProtectedFile {
 public:
  ProtectedFile(FileSystem& fs, const std::string& path)
      : fs_(fs),
        path_(path),
        absolute_(path),
        resolved_(comparable(fs.resolvedDirectoryPath(path))) {
    if (!platform::makeAbsolute(absolute_)) absolute_.clear();
  }

  // True when |path|, whose directory's links resolved give |resolved|,
  // names this file.
  bool isNamedBy(const std::string& path, const std::string& resolved) const {
    if (path_.empty()) return false;
    if (path == path_) return true;
    std::string absolute = path;
    if (!absolute_.empty() && platform::makeAbsolute(absolute) && absolute == absolute_)
      return true;
    // The protected file first: it is most often missing, and its
    // directory smaller than the output's.
    if (fs_.sameExistingFile(path_, path)) return true;
    return comparable(resolved) == resolved_;
  }

  static std::string comparable(std::string path) {
    return platform::namesIgnoreCase() ? toLowerAscii(path) : path;
  }

 private:
  FileSystem& fs_;
  std::string path_;
  std::string absolute_;
  std::string resolved_;
};

// The files a run's "*" pairs go to, and the checks that none of them is
// the configuration file or the template.
class NamedPairs {
 public:
  NamedPairs(FileSystem& fs, const RunSettings& settings)
      : output_(platform::splitPath(settings.outputPath)),
        configuration_(fs, settings.configPath),
        template_(fs, settings.templatePath) {
    // The directory's resolved form, from that of a name in it.
    const std::string probe = platform::mergePath(output_.drive, output_.directory, "x", "");
    const std::string resolvedProbe = fs.resolvedDirectoryPath(probe);
    directoryKnown_ = resolvedProbe.ends_with('x');
    if (directoryKnown_) resolvedDirectory_ = resolvedProbe.substr(0, resolvedProbe.size() - 1);
  }

  // Opens the pair named after |name| in the output's directory (see
  // openPair), unless its render settings file would be the configuration
  // file or one of its files the template.
  bool open(FileSystem& fs, TPOVFile& pair, const std::string& name, const Selection& all,
            const RunSettings& settings, Reporter& reporter, Selection& selection,
            bool* deferred = nullptr) {
    std::string scenePath = platform::mergePath(output_.drive, output_.directory, name, ".pov");
    std::string settingsPath = platform::mergePath(output_.drive, output_.directory, name, ".ini");
    if (configuration_.isNamedBy(settingsPath, resolved(fs, settingsPath))) {
      reporter.pairRefused(PairRefusal::ConfigurationFile, settings.outputPath);
      return false;
    }
    const std::string pagePath = settings.cataloguePage ? pagePathFor(scenePath) : std::string();
    if (template_.isNamedBy(scenePath, resolved(fs, scenePath)) ||
        template_.isNamedBy(settingsPath, resolved(fs, settingsPath)) ||
        (!pagePath.empty() && template_.isNamedBy(pagePath, resolved(fs, pagePath)))) {
      reporter.pairRefused(PairRefusal::Template, settings.outputPath);
      return false;
    }
    const bool absent = deferred && knownAbsent(name, {&scenePath, &settingsPath, &pagePath});
    return openPair(fs, pair, scenePath, settingsPath, settings, all, true, reporter, selection,
                    deferred, absent);
  }

  // Lists the output's directory, so that a pair whose files are not in it
  // is known to be new without looking at each. Files that another program
  // creates later count as new: such a pair is then not put in place, as
  // when they appear while it is written.
  void listDirectory(FileSystem& fs) {
    std::vector<std::string> names;
    listed_ = fs.listEntryNames(output_.drive + output_.directory, names);
    for (const std::string& name : names) existing_.insert(toLowerAscii(name));
  }

 private:
  // |path|, a file in the output's directory, with that directory's links
  // resolved.
  std::string resolved(FileSystem& fs, const std::string& path) const {
    return directoryKnown_ ? resolvedDirectory_ + fileNameOf(path) : fs.resolvedDirectoryPath(path);
  }

  // True when the listing shows none of |paths| (empty ones aside) and no
  // earlier pair of the run had |name|. Names are compared ignoring case,
  // for file systems that do.
  bool knownAbsent(const std::string& name, std::initializer_list<const std::string*> paths) {
    if (!listed_ || !named_.insert(toLowerAscii(name)).second) return false;
    return std::none_of(paths.begin(), paths.end(), [this](const std::string* path) {
      return !path->empty() && existing_.count(toLowerAscii(fileNameOf(*path))) != 0;
    });
  }

  platform::PathParts output_;
  bool listed_ = false;
  std::unordered_set<std::string> existing_;
  std::unordered_set<std::string> named_;
  bool directoryKnown_ = false;
  std::string resolvedDirectory_;
  ProtectedFile configuration_;
  ProtectedFile template_;
};

// Reports kept to be handed on later, in the order they came.
class KeptReports : public Reporter {
 public:
  // |beforeQuestion| is called before a question is put to |real|, so that
  // everything before it is reported first.
  KeptReports(Reporter& real, std::function<void()> beforeQuestion)
      : real_(real), beforeQuestion_(std::move(beforeQuestion)) {}

  void handOn() {
    for (const auto& call : calls_) call(real_);
    calls_.clear();
  }

  bool mayReplace(FileKind kind, std::string_view path, std::string_view linkTarget) override {
    // Agreed already: nothing is shown, so nothing before need wait.
    if (real_.replacesWithoutAsking(kind)) return true;
    beforeQuestion_();
    handOn();
    return real_.mayReplace(kind, path, linkTarget);
  }
  void sourceListed(std::string_view path, std::string_view listing) override {
    keep(
        [p = std::string(path), l = std::string(listing)](Reporter& to) { to.sourceListed(p, l); });
  }
  void listFileRead(std::string_view path) override {
    keep([p = std::string(path)](Reporter& to) { to.listFileRead(p); });
  }
  void fileFailed(FileKind kind, FileFailure failure, std::string_view path,
                  std::string_view reason) override {
    keep([kind, failure, p = std::string(path), r = std::string(reason)](Reporter& to) {
      to.fileFailed(kind, failure, p, r);
    });
  }
  void fileWritten(FileKind kind, std::string_view path) override {
    keep([kind, p = std::string(path)](Reporter& to) { to.fileWritten(kind, p); });
  }
  void templateMissing(std::string_view path) override {
    keep([p = std::string(path)](Reporter& to) { to.templateMissing(p); });
  }
  void pairRefused(PairRefusal why, std::string_view outputPath) override {
    keep([why, p = std::string(outputPath)](Reporter& to) { to.pairRefused(why, p); });
  }
  void readFailed(std::string_view path, std::string_view reason) override {
    keep([p = std::string(path), r = std::string(reason)](Reporter& to) { to.readFailed(p, r); });
  }
  void openFailed(std::string_view path, std::string_view reason) override {
    keep([p = std::string(path), r = std::string(reason)](Reporter& to) { to.openFailed(p, r); });
  }
  void listLineSkipped(std::string_view path, std::uint32_t line, std::string_view name) override {
    keep([p = std::string(path), line, n = std::string(name)](Reporter& to) {
      to.listLineSkipped(p, line, n);
    });
  }
  void sourceLeftOut(FileKind kind, std::string_view path, std::string_view outputPath) override {
    keep([kind, p = std::string(path), o = std::string(outputPath)](Reporter& to) {
      to.sourceLeftOut(kind, p, o);
    });
  }
  void sceneNotNameable(std::string_view scenePath) override {
    keep([p = std::string(scenePath)](Reporter& to) { to.sceneNotNameable(p); });
  }

 private:
  void keep(std::function<void(Reporter&)> call) { calls_.push_back(std::move(call)); }

  Reporter& real_;
  std::function<void()> beforeQuestion_;
  std::vector<std::function<void(Reporter&)>> calls_;
};

// Writes the pairs of a "*" run on worker threads, a few ahead of the
// caller. The caller opens each pair in order (so the questions come in
// order, each after everything before it is reported); a worker writes it
// and puts it in place; its reports are kept and handed on once the pairs
// before it are reported, so that the console shows what a run on one
// thread shows. Creating, writing and installing files of one directory
// goes on in parallel in the file system, which makes this pay.
class PairWriters {
 public:
  // Pairs opened but not yet reported, at most.
  static constexpr std::size_t kMostAhead = 8;

  PairWriters(FileSystem& fs, const RunSettings& settings, Reporter& reporter, WriteCounts& counts,
              unsigned threads)
      : fs_(fs), settings_(settings), reporter_(reporter), counts_(counts) {
    try {
      for (unsigned t = 0; t < threads; ++t) workers_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
      // The threads started do the work; with none, the caller does.
    }
    ahead_ = std::min(kMostAhead, std::size_t{2} * std::max<std::size_t>(1, workers_.size()));
  }

  ~PairWriters() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.clear();
      stopping_ = true;
    }
    work_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }

  PairWriters(const PairWriters&) = delete;
  PairWriters& operator=(const PairWriters&) = delete;

  // Opens the next pair, named |name|, by |open|(pair, selection,
  // reporter, deferred), which returns whether there is something to write
  // (see openPair), and has it written. A pair of a name that one ahead of it has (sources of one
  // name in several directories) is opened only once those are in place,
  // so that it finds their files there, as it would on one thread; names
  // are compared ignoring case, for file systems that do.
  template <typename Open>
  void add(const std::string& name, Open open) {
    std::string key = toLowerAscii(name);
    if (std::any_of(window_.begin(), window_.end(),
                    [&key](const std::unique_ptr<Job>& job) { return job->key == key; }))
      reportAll();
    auto job = std::make_unique<Job>(reporter_, [this] { reportAll(); });
    job->key = std::move(key);
    const bool opened = open(job->pair, job->selection, job->reports, &job->deferred);
    Job* added = job.get();
    window_.push_back(std::move(job));
    if (!opened) {
      added->done = true;
    } else if (workers_.empty()) {
      write(*added);
      added->done = true;
    } else {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(added);
      }
      work_.notify_one();
    }
    while (!window_.empty() && (window_.size() > ahead_ || oldestDone())) reportOldest();
  }

  // Reports every pair added.
  void reportAll() {
    while (!window_.empty()) reportOldest();
  }

 private:
  struct Job {
    Job(Reporter& real, std::function<void()> beforeQuestion)
        : reports(real, std::move(beforeQuestion)) {}
    std::string key;
    TPOVFile pair;
    Selection selection;
    KeptReports reports;
    bool deferred = false;  // its files are yet to be created
    bool written = false;
    bool done = false;  // under the mutex once the job is queued
    std::exception_ptr failure;
  };

  void write(Job& job) {
    try {
      job.written = (!job.deferred || createOutputPair(fs_, job.pair, job.reports)) &&
                    finishPair(fs_, job.pair, settings_, job.selection, job.reports);
    } catch (...) {
      closeOutputPair(job.pair);
      job.failure = std::current_exception();
    }
  }

  void work() {
    for (;;) {
      Job* job = nullptr;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        work_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        job = queue_.front();
        queue_.pop_front();
      }
      write(*job);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        job->done = true;
      }
      done_.notify_all();
    }
  }

  bool oldestDone() {
    std::lock_guard<std::mutex> lock(mutex_);
    return window_.front()->done;
  }

  void reportOldest() {
    std::unique_ptr<Job> job = std::move(window_.front());
    window_.pop_front();
    {
      std::unique_lock<std::mutex> lock(mutex_);
      done_.wait(lock, [&job] { return job->done; });
    }
    job->reports.handOn();
    if (job->failure) std::rethrow_exception(job->failure);
    if (job->written) count(counts_, job->selection);
  }

  FileSystem& fs_;
  const RunSettings& settings_;
  Reporter& reporter_;
  WriteCounts& counts_;
  std::vector<std::thread> workers_;
  std::size_t ahead_ = 1;
  std::deque<std::unique_ptr<Job>> window_;  // the caller's only
  std::mutex mutex_;
  std::condition_variable work_, done_;
  std::deque<Job*> queue_;
  bool stopping_ = false;
};

// Threads that write "*" pairs, at most: past this the file system's
// directory updates, one at a time, set the pace.
constexpr unsigned kMostPairThreads = 4;

}  // namespace

WriteCounts writeScenes(FileSystem& fs, const RunSettings& settings,
                        const TIncludesListList& catalogue, Reporter& reporter) {
  WriteCounts counts;
  TPOVFile pair;
  if (isStarName(settings.outputPath)) {
    // One pair per source, or per list file.
    const bool perSource = !settings.inputPattern.empty();
    const std::size_t pairCount = perSource ? catalogue.sourceCount(0) : catalogue.groupCount();
    auto nameOf = [&](std::size_t i) {
      return platform::splitPath(perSource ? catalogue.sourceKey(0, i) : catalogue.groupKey(i))
          .name;
    };
    auto sourcesOf = [&](std::size_t i) {
      return selectSources(catalogue,
                           perSource ? SelectionScope::OneSource : SelectionScope::OneGroup, i);
    };
    NamedPairs pairs(fs, settings);
    const unsigned threads = std::min(platform::processorCount(), kMostPairThreads);
    if (fs.writesFromManyThreads() && threads > 1 && pairCount > 1) {
      pairs.listDirectory(fs);
      PairWriters writers(fs, settings, reporter, counts, threads);
      for (std::size_t i = 0; i < pairCount; ++i) {
        const std::string name = nameOf(i);
        writers.add(name, [&](TPOVFile& opened, Selection& selection, Reporter& reports,
                              bool* deferred) {
          return pairs.open(fs, opened, name, sourcesOf(i), settings, reports, selection, deferred);
        });
      }
      writers.reportAll();
      return counts;
    }
    for (std::size_t i = 0; i < pairCount; ++i) {
      Selection selection;
      if (pairs.open(fs, pair, nameOf(i), sourcesOf(i), settings, reporter, selection) &&
          finishPair(fs, pair, settings, selection, reporter))
        count(counts, selection);
    }
    return counts;
  }
  platform::PathParts output = platform::splitPath(settings.outputPath);
  std::string scenePath = platform::mergePath(output.drive, output.directory, output.name, ".pov");
  std::string settingsPath =
      platform::mergePath(output.drive, output.directory, output.name, ".ini");
  writePair(fs, pair, scenePath, settingsPath, settings,
            selectSources(catalogue,
                          settings.inputPattern.empty() ? SelectionScope::AllGroups
                                                        : SelectionScope::AllSources,
                          0),
            false, reporter, counts);
  return counts;
}
