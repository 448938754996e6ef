#pragma once

// Recovery copies of a song with unsaved changes, so that a crash or a killed program loses at
// most the last interval of work. Each running program writes one copy (the song as Save as
// writes it and the drum bank as its file) into the recovery folder, beside a lock file it holds
// for its whole run: a second program sees the lock and neither takes nor deletes that copy.
// The next start offers the copies whose program is gone.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "model/Messages.h"

namespace sonvel {

struct AppState;
class UserInterface;
struct RecoverySnapshot;

// $XDG_STATE_HOME/sonvel/recovery, else $HOME/.local/state/sonvel/recovery.
std::string recoveryFolder();

// The interval between copies: SONVEL_AUTOSAVE_SECONDS when it holds a positive number,
// else 60 seconds.
std::chrono::milliseconds autosaveInterval();

// A copy left by a program that is no longer running. Held (its lock taken) while it exists.
class OrphanCopy {
 public:
  OrphanCopy(std::string base, int lockFd, std::chrono::system_clock::time_point written);
  OrphanCopy(OrphanCopy&& other) noexcept;
  OrphanCopy& operator=(OrphanCopy&& other) noexcept;
  ~OrphanCopy();

  std::string songPath() const { return base_ + ".mid"; }
  std::string drumsPath() const { return base_ + ".vdr"; }
  std::chrono::system_clock::time_point written() const { return written_; }
  // Deletes the copy and its lock.
  void remove();

 private:
  friend class RecoveryCopies;
  std::string base_;  // the folder and the copy's name without extension
  int lockFd_;
  std::chrono::system_clock::time_point written_;
};

// This program's copy. The writing runs on a thread of its own from a snapshot taken on the
// caller's thread; requests run in order, and a newer copy replaces one still waiting.
// Every method: UI thread.
class RecoveryCopies {
 public:
  explicit RecoveryCopies(std::string folder);
  ~RecoveryCopies();  // waits for the writer; the copy and the lock stay (see close)
  RecoveryCopies(const RecoveryCopies&) = delete;
  RecoveryCopies& operator=(const RecoveryCopies&) = delete;

  // Creates the folder and takes this program's lock. False (nothing will be written) when the
  // folder cannot be made.
  bool start();

  // Copies left by programs that are gone, newest first, each locked by this program now.
  std::vector<OrphanCopy> orphans() const;
  // Makes an orphan this program's copy (the song restored from it is still unsaved).
  void adopt(OrphanCopy& orphan);

  // One timer tick: writes a copy when the song changed and differs from the last copy; removes
  // the copy when the song is unchanged again.
  void tick(const AppState& app);
  // Writes a copy of the song as it is now.
  void write(const AppState& app);
  // Removes this program's copy once the writes before it are done.
  void remove();
  // Clean exit: removes the copy and the lock, after the writer is done.
  void close();
  // Waits until every request so far is done (tests, shut-down).
  void wait();

  std::string songPath() const { return base_ + ".mid"; }
  std::string drumsPath() const { return base_ + ".vdr"; }
  // What the writer would have shown; never shown in a box while the user works.
  std::vector<UserMessage> messages() const;

 private:
  struct Job {
    std::unique_ptr<RecoverySnapshot> snapshot;  // null: remove the copy
  };
  void post(Job job);
  void run();
  void writeNow(const RecoverySnapshot& snapshot);
  void removeNow();

  std::string folder_;
  std::string base_;
  int lockFd_ = -1;
  std::optional<uint64_t> copied_;  // fingerprint of the last copy requested, if any stands

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  std::vector<UserMessage> messages_;
  std::thread writer_;
};

// Start-up, after the device messages: offers each copy left by a program that is gone, newest
// first, with the time it was written. Yes opens it as an unsaved song (and stops offering);
// No deletes it.
void offerRecovery(AppState& app, UserInterface& ui, RecoveryCopies& copies);

}  // namespace sonvel
