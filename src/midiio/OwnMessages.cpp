/*
 * Keeps a ring of the last 256 messages sent, each with its send time, so that the input echo can
 * recognise a message returning from our own output. LoggingOutput fills the ring and takeOwn uses
 * up matches.
 */
#include "midiio/OwnMessages.h"

namespace sonvel {

void SentMessageLog::noteSent(uint32_t message, uint32_t nowMs) {
  std::lock_guard guard(lock_);
  // Only the lower 24 bits, the status and two data bytes, are kept. The oldest entry is
  // overwritten once the ring is full.
  entries_[next_] = {message & 0xFFFFFF, nowMs, true};
  next_ = (next_ + 1) % entries_.size();
}

bool SentMessageLog::takeOwn(uint32_t message, uint32_t nowMs) {
  message &= 0xFFFFFF;
  std::lock_guard guard(lock_);
  for (Entry& entry : entries_) {
    // Unsigned subtraction keeps the age right across the clock's wrap: a message sent at
    // 0xFFFFFFF0 and seen at 0x10 is 32 ms old.
    if (entry.pending && entry.message == message && nowMs - entry.time <= WINDOW_MS) {
      entry.pending = false;
      return true;
    }
  }
  return false;
}

void LoggingOutput::send(uint32_t message) {
  // The message is logged before it is passed on, so a loop that returns it at once already finds
  // its entry.
  log_.noteSent(message, clock_.nowMs());
  inner_.send(message);
}

void LoggingOutput::sendAt(uint32_t message, uint64_t dueUs) {
  log_.noteSent(message, clock_.nowMs());
  inner_.sendAt(message, dueUs);
}

}  // namespace sonvel
