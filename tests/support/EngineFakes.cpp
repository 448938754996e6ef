/*
 * Implements the test doubles: an output port that records messages, an input port that hands
 * injected messages to its callback, a tick driver stepped by hand, and a queue of tasks meant for
 * the user interface thread. CapturePort, FakeInput and QueuePost guard their state with a mutex,
 * since the code under test may call them from other threads while the test reads them.
 * ManualTickDriver takes no lock and runs each tick on the thread that calls it. Result flags set
 * by the test script each outcome, and the counters show how often each call happened.
 */
#include "support/EngineFakes.h"

#include <cstdio>

namespace sonvel::test {

bool CapturePort::open() {
  std::lock_guard guard(lock_);
  ++opens;
  isOpen = openResult;
  // openResult alone decides success; a successful open takes the first offered name, and the name
  // stays empty on failure or when no name is offered.
  openedName = isOpen && !names.empty() ? names[0] : "";
  return openResult;
}

bool CapturePort::openNamed(const std::string& name) {
  // close() is called before the lock is taken because it locks too; so every openNamed call also
  // counts one close.
  close();
  std::lock_guard guard(lock_);
  ++opens;
  bool known = false;
  for (const std::string& n : names) known = known || n == name;
  // A name opens only if it is in names and not in failingNames.
  for (const std::string& n : failingNames) known = known && n != name;
  isOpen = known;
  openedName = known ? name : "";
  return known;
}

bool CapturePort::setSoundFont(const std::string& path) {
  // The path is kept only when soundFontResult lets the call succeed.
  if (soundFontResult) soundFont = path;
  return soundFontResult;
}

void CapturePort::send(uint32_t message) {
  std::lock_guard guard(lock_);
  // The message is recorded even while closed, so a test sees both what was sent and that the port
  // was closed at the time.
  if (!isOpen) sendWhileClosed_ = true;
  sent_.push_back(message);
}

void CapturePort::close() {
  std::lock_guard guard(lock_);
  ++closes;
  isOpen = false;
}

std::vector<uint32_t> CapturePort::sent() const {
  std::lock_guard guard(lock_);
  return sent_;
}

size_t CapturePort::sentCount() const {
  std::lock_guard guard(lock_);
  return sent_.size();
}

void CapturePort::clear() {
  std::lock_guard guard(lock_);
  sent_.clear();
}

std::string CapturePort::text() const {
  std::string out;
  char buf[16];
  // sent() copies under the lock, so formatting runs without it. The status byte is the lowest:
  // 0x643C90 prints as "90 3C 64".
  for (uint32_t m : sent()) {
    std::snprintf(buf, sizeof buf, "%s%02X %02X %02X", out.empty() ? "" : ", ", m & 0xFF,
                  (m >> 8) & 0xFF, (m >> 16) & 0xFF);
    out += buf;
  }
  return out;
}

bool CapturePort::sentWhileClosed() const {
  std::lock_guard guard(lock_);
  return sendWhileClosed_;
}

std::optional<std::string> FakeInput::deviceName(int device) {
  if (device < 0 || device >= deviceCount()) return std::nullopt;
  return names[static_cast<size_t>(device)];
}

bool FakeInput::open(int device, MidiInputCallback callback) {
  std::lock_guard guard(lock_);
  ++opens;
  if (!openResult) return false;
  openedDevice = device;
  callback_ = std::move(callback);
  started_ = false;
  return true;
}

void FakeInput::start() {
  std::lock_guard guard(lock_);
  ++starts;
  started_ = true;
}

void FakeInput::stop() {
  std::lock_guard guard(lock_);
  ++stops;
  started_ = false;
}

void FakeInput::close() {
  std::lock_guard guard(lock_);
  ++closes;
  openedDevice = -1;
  callback_ = nullptr;
  started_ = false;
}

bool FakeInput::inject(uint32_t message, uint32_t time, uint32_t kind) {
  // Held for the whole delivery, as a real port's stop() waits for a running callback.
  std::lock_guard guard(lock_);
  // The callback exists only between open and close, and started_ is true only between start and
  // stop.
  if (!callback_ || !started_) return false;
  callback_(kind, message, time);
  return true;
}

void ManualTickDriver::start(std::function<TickWait()> tick) {
  // Any tick left from an earlier start is run to its end first.
  join();
  ++starts;
  tick_ = std::move(tick);
}

void ManualTickDriver::join() {
  while (step()) {
  }
}

bool ManualTickDriver::step() {
  if (!tick_) return false;
  lastWait = tick_();
  // A false TickWait means the tick has ended; dropping it turns running() false.
  if (lastWait) return true;
  tick_ = nullptr;
  return false;
}

void QueuePost::post(std::function<void()> task) {
  std::lock_guard guard(lock_);
  tasks_.push_back(std::move(task));
}

int QueuePost::drain() {
  std::deque<std::function<void()>> tasks;
  {
    std::lock_guard guard(lock_);
    // Swapping under the lock and running outside it lets a task post further tasks without
    // deadlock; those wait for the next drain().
    tasks.swap(tasks_);
  }
  for (auto& task : tasks) task();
  return static_cast<int>(tasks.size());
}

size_t QueuePost::pending() const {
  std::lock_guard guard(lock_);
  return tasks_.size();
}

}  // namespace sonvel::test
