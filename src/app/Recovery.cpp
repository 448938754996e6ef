/*
 * Keeps a crash copy of the unsaved song. RecoveryCopies holds an exclusive flock on its own lock
 * file for the whole run, and tick compares fingerprints to post write or removal jobs. A single
 * writer thread runs the queued jobs in order, turning each snapshot taken on the UI thread into a
 * song file and a drum file and keeping its messages. At start-up, orphans collects lock files no
 * one holds, and offerRecovery opens and adopts the first one the user accepts.
 */
#include "app/Recovery.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <utility>

#include "app/AppState.h"
#include "app/OpenCommand.h"
#include "app/SongDocument.h"
#include "app/UserInterface.h"
#include "drums/DrumFile.h"
#include "edit/Clipboard.h"
#include "midifile/MidiFileWriter.h"
#include "model/SafeFile.h"

namespace sonvel {

// What the writer thread needs of the song, copied on the UI thread so that editing goes on.
struct RecoverySnapshot {
  explicit RecoverySnapshot(int32_t capacity) : store(capacity) {}
  EventStore store;
  SongTiming timing;
  ChannelPrograms programs{};
  DrumBank bank{};
};

namespace {

constexpr const char* LOCK_SUFFIX = ".lock";

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// Clears the target first, so the result holds only the source's entries, in the source's order.
void copyTexts(const TextEventList& from, TextEventList& to) {
  to.clear();
  for (const TextEvent* node = from.head(); node; node = node->next) {
    to.append(node->time)->setText(node->textView());
  }
}

// Runs on the UI thread; the writer thread then reads only the snapshot and never app, so editing
// can go on while the copy is written.
std::unique_ptr<RecoverySnapshot> snapshotOf(const AppState& app) {
  const EventArray& events = app.store.songEvents;
  // Only the song array is written; the store's work arrays are never touched, so they cost
  // address space only.
  auto snapshot = std::make_unique<RecoverySnapshot>(events.count + 3);
  snapshot->store.songEvents.copyFrom(events);
  copyTexts(app.store.trackNameList, snapshot->store.trackNameList);
  copyTexts(app.store.lyricList, snapshot->store.lyricList);
  snapshot->timing = app.timing;
  snapshot->programs = app.channelPrograms;
  snapshot->bank = app.drumBank;
  return snapshot;
}

bool makeFolders(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return false;
  ::chmod(folder.c_str(), 0700);
  return std::filesystem::is_directory(folder, error);
}

// A name no other program picks: the process id and a random number.
std::string uniqueName() {
  std::random_device random;
  return "sonvel-" + std::to_string(::getpid()) + "-" + std::to_string(random());
}

// Compares the device and inode of the open descriptor with whatever now has that name, so a lock
// file unlinked or renamed over since it was opened reads as different.
bool sameFile(int fd, const std::string& path) {
  struct stat opened {
  }, named{};
  return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

std::string timeText(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// The writer's messages, kept for later rather than shown over the user's work.
class KeptMessages : public MessageSink {
 public:
  explicit KeptMessages(std::vector<UserMessage>& kept) : kept_(kept) {}
  void showMessage(const UserMessage& message) override { kept_.push_back(message); }

 private:
  std::vector<UserMessage>& kept_;
};

}  // namespace

std::string recoveryFolder() {
  std::string state = environment("XDG_STATE_HOME");
  if (state.empty() || state.front() != '/') state = environment("HOME") + "/.local/state";
  return state + "/sonvel/recovery";
}

std::chrono::milliseconds autosaveInterval() {
  const std::string text = environment("SONVEL_AUTOSAVE_SECONDS");
  char* end = nullptr;
  const double seconds = std::strtod(text.c_str(), &end);
  // The whole text must be a number: "90" gives 90000 ms and "1.5" gives 1500 ms, while "", "abc",
  // "10s", zero, negatives, NaN and anything over a day fall back to 60 seconds.
  if (text.empty() || *end != '\0' || !(seconds > 0) || seconds > 86400) {
    return std::chrono::seconds(60);
  }
  return std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000));
}

// ---------------------------------------------------------------------------------------------
// A copy left behind

OrphanCopy::OrphanCopy(std::string base, int lockFd, std::chrono::system_clock::time_point written)
    : base_(std::move(base)), lockFd_(lockFd), written_(written) {}

OrphanCopy::OrphanCopy(OrphanCopy&& other) noexcept
    : base_(std::move(other.base_)), lockFd_(other.lockFd_), written_(other.written_) {
  other.lockFd_ = -1;
}

OrphanCopy& OrphanCopy::operator=(OrphanCopy&& other) noexcept {
  if (this != &other) {
    if (lockFd_ >= 0) ::close(lockFd_);
    base_ = std::move(other.base_);
    lockFd_ = std::exchange(other.lockFd_, -1);
    written_ = other.written_;
  }
  return *this;
}

// Closing the descriptor releases the flock, so a dropped orphan can be found again by any
// program, this one included.
OrphanCopy::~OrphanCopy() {
  if (lockFd_ >= 0) ::close(lockFd_);
}

// The lock file goes last and the flock is held until the end, so no other program can take the
// copy while its files are being deleted.
void OrphanCopy::remove() {
  ::unlink(songPath().c_str());
  ::unlink(drumsPath().c_str());
  ::unlink((base_ + LOCK_SUFFIX).c_str());
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
}

// ---------------------------------------------------------------------------------------------
// This program's copy

RecoveryCopies::RecoveryCopies(std::string folder)
    : folder_(std::move(folder)), base_(folder_ + "/" + uniqueName()) {
  // The writer starts at once and waits for jobs; start may still fail, and write then posts
  // nothing because lockFd_ stays -1.
  writer_ = std::thread([this] { run(); });
}

// stopping_ is set under the mutex so the writer cannot miss it between testing its predicate and
// sleeping; jobs still queued run before the writer returns.
RecoveryCopies::~RecoveryCopies() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // Joining before closing the lock means the writer's last job is on disk before the flock frees
  // the copy for other programs.
  if (writer_.joinable()) writer_.join();
  if (lockFd_ >= 0) ::close(lockFd_);
}

bool RecoveryCopies::start() {
  if (!makeFolders(folder_)) return false;
  // The lock file appears under its name already locked, so that no other program ever finds
  // it unlocked and takes it for the remains of a program that is gone.
  const std::string temporary = base_ + ".new";
  const int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
      ::rename(temporary.c_str(), (base_ + LOCK_SUFFIX).c_str()) != 0) {
    ::unlink(temporary.c_str());
    ::close(fd);
    return false;
  }
  lockFd_ = fd;
  return true;
}

// Skips this program's own lock. Each orphan keeps its descriptor and flock inside the returned
// OrphanCopy, so no other program can claim it until it is removed or destroyed.
std::vector<OrphanCopy> RecoveryCopies::orphans() const {
  std::vector<OrphanCopy> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
    const std::string path = entry.path().string();
    if (!path.ends_with(LOCK_SUFFIX) || path == base_ + LOCK_SUFFIX) continue;
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) continue;
    // Locked: its program runs. A file deleted or replaced since it was opened: another
    // program dealt with it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !sameFile(fd, path)) {
      ::close(fd);
      continue;
    }
    // The base is the path without ".lock": folder/sonvel-12-34.lock gives folder/sonvel-12-34;
    // written_ stays empty until the song file's time is known.
    OrphanCopy orphan(path.substr(0, path.size() - std::char_traits<char>::length(LOCK_SUFFIX)), fd,
                      {});
    struct stat song {};
    if (::stat(orphan.songPath().c_str(), &song) != 0) {
      orphan.remove();  // a program that ended without a copy
      continue;
    }
    orphan.written_ = std::chrono::system_clock::from_time_t(song.st_mtime);
    found.push_back(std::move(orphan));
  }
  std::sort(found.begin(), found.end(),
            [](const OrphanCopy& a, const OrphanCopy& b) { return a.written() > b.written(); });
  return found;
}

// Waiting first keeps a pending write or removal from landing on the files being moved in;
// resetting copied_ makes the next tick with changes write a fresh copy.
void RecoveryCopies::adopt(OrphanCopy& orphan) {
  wait();
  ::rename(orphan.songPath().c_str(), songPath().c_str());
  ::rename(orphan.drumsPath().c_str(), drumsPath().c_str());
  orphan.remove();
  copied_.reset();
}

// Example: an edit moves the fingerprint from saved S to F, so a copy is written and copied_
// becomes F; later ticks at F write nothing; undoing back to S removes the copy once.
void RecoveryCopies::tick(const AppState& app) {
  const DocumentState& document = app.document;
  if (songChanged(document)) {
    if (copied_ != document.fingerprint) write(app);
  } else if (copied_) {
    remove();
  }
}

void RecoveryCopies::write(const AppState& app) {
  if (lockFd_ < 0) return;
  copied_ = app.document.fingerprint;
  post(Job{snapshotOf(app)});
}

// An empty Job is the removal request; queued behind pending writes, it keeps the order, so an
// earlier write cannot recreate the copy after it.
void RecoveryCopies::remove() {
  copied_.reset();
  post(Job{});
}

void RecoveryCopies::close() {
  remove();
  wait();
  if (lockFd_ < 0) return;
  ::unlink((base_ + LOCK_SUFFIX).c_str());
  ::close(lockFd_);
  lockFd_ = -1;
}

// Both conditions are needed: the queue empties when the writer pops a job, but busy_ stays true
// until that job has finished.
void RecoveryCopies::wait() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

std::vector<UserMessage> RecoveryCopies::messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

void RecoveryCopies::post(Job job) {
  {
    std::lock_guard lock(mutex_);
    // A copy still waiting is out of date: the newer one replaces it.
    if (job.snapshot && !jobs_.empty() && jobs_.back().snapshot) jobs_.pop_back();
    jobs_.push_back(std::move(job));
  }
  wake_.notify_all();
}

void RecoveryCopies::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    // Awake with an empty queue only when stopping_ is set, so the thread ends only after every
    // queued job has run.
    if (jobs_.empty()) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    if (job.snapshot) {
      writeNow(*job.snapshot);
    } else {
      removeNow();
    }
    job.snapshot.reset();
    lock.lock();
    busy_ = false;
    idle_.notify_all();
  }
}

// Messages collect in a local list and join messages_ under the mutex in one step; a failed song
// write still lets the drum file be attempted.
void RecoveryCopies::writeNow(const RecoverySnapshot& snapshot) {
  std::vector<UserMessage> kept;
  KeptMessages sink(kept);
  const std::vector<uint8_t> bytes =
      buildMidiFile(snapshot.store, snapshot.timing, snapshot.programs, sink);
  const SaveResult song = saveFileAtomically(songPath(), bytes);
  if (!song.ok) sink.showMessage(midiSaveFailedMessage(song.reason()));
  saveDrumFile(drumsPath(), snapshot.bank, sink);
  std::lock_guard lock(mutex_);
  messages_.insert(messages_.end(), kept.begin(), kept.end());
}

void RecoveryCopies::removeNow() {
  ::unlink(songPath().c_str());
  ::unlink(drumsPath().c_str());
}

// ---------------------------------------------------------------------------------------------
// The offer at start-up

void offerRecovery(AppState& app, UserInterface& ui, RecoveryCopies& copies) {
  // orphans keeps every found copy locked through the loop; those not reached after a Yes are
  // released when the vector is destroyed at return, to be offered on a later start.
  for (OrphanCopy& orphan : copies.orphans()) {
    const std::string question = "An unsaved song from " + timeText(orphan.written()) +
                                 " was not closed properly.\nDo you want to restore it?";
    if (!ui.askYesNo(question, "Restore Unsaved Song")) {
      orphan.remove();
      continue;
    }
    openSong(app, ui, orphan.songPath());
    loadDrumFile(orphan.drumsPath(), app.drumBank, ui);
    copies.adopt(orphan);
    selectInRectangle(app.store, app.selection);
    ui.refreshChannelPicker();
    refreshSongStatus(app, ui);
    ui.repaintView();
    return;
  }
}

}  // namespace sonvel
