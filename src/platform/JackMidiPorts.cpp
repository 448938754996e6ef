#include "platform/JackMidiPorts.h"

#include <jack/midiport.h>

#include <algorithm>
#include <chrono>

namespace sonvel {
namespace {

struct QueuedMessage {
  uint64_t dueUs;  // steady clock
  uint32_t message;
  uint32_t unused;
};

// Room for more than a period of the densest playing.
constexpr size_t QUEUE_BYTES = 4096 * sizeof(QueuedMessage);

int64_t steadyNowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Steady-clock microseconds minus the JACK clock's, read now.
int64_t steadyMinusJackUs() {
  const int64_t steady = steadyNowUs();
  return steady - static_cast<int64_t>(jack_get_time());
}

// Program change and channel pressure carry one data byte, the other channel messages two.
size_t shortMessageSize(uint32_t message) {
  return (message & 0xE0) == 0xC0 ? 2 : 3;
}

}  // namespace

JackMidiOutPort::JackMidiOutPort(JackClient& client, std::string shortName)
    : client_(client), shortName_(std::move(shortName)) {}

JackMidiOutPort::~JackMidiOutPort() {
  close();
}

bool JackMidiOutPort::open() {
  if (port_) return true;
  port_ = client_.registerMidiPort(shortName_, /*input=*/false);
  if (!port_) return false;
  queue_ = jack_ringbuffer_create(QUEUE_BYTES);
  hook_ = client_.addProcessHook([this](jack_nframes_t frames) { process(frames); });
  return true;
}

void JackMidiOutPort::close() {
  if (!port_) return;
  client_.removeProcessHook(hook_);
  client_.unregisterPort(port_);
  port_ = nullptr;
  std::lock_guard guard(writeLock_);
  jack_ringbuffer_free(queue_);
  queue_ = nullptr;
}

void JackMidiOutPort::send(uint32_t message) {
  sendAt(message, static_cast<uint64_t>(steadyNowUs()));
}

void JackMidiOutPort::sendAt(uint32_t message, uint64_t dueUs) {
  const QueuedMessage queued{dueUs, message, 0};
  std::lock_guard guard(writeLock_);
  if (!queue_ || jack_ringbuffer_write_space(queue_) < sizeof queued) return;
  jack_ringbuffer_write(queue_, reinterpret_cast<const char*>(&queued), sizeof queued);
}

// How late a sender may be and still have its message placed at its own frame: the player wakes
// for a due moment a fraction of a millisecond late, and without this margin a message due just
// before a period starts would miss that period and be written at the start of the next one.
constexpr int64_t SEND_MARGIN_US = 2000;

// This period plays what fell due during the margin-shifted previous one, each message at the
// frame that lies as far into this period as its due time lay into that one.
void JackMidiOutPort::process(jack_nframes_t frames) {
  void* buffer = jack_port_get_buffer(port_, frames);
  jack_midi_clear_buffer(buffer);
  jack_nframes_t cycleFrames = 0;
  jack_time_t cycleUs = 0, nextCycleUs = 0;
  float periodUs = 0;
  const bool timed = jack_get_cycle_times(client_.handle(), &cycleFrames, &cycleUs, &nextCycleUs,
                                          &periodUs) == 0 &&
                     nextCycleUs > cycleUs;
  const int64_t thisPeriodUs = static_cast<int64_t>(cycleUs);
  // The previous period as it was timed then, so that consecutive periods tile the clock without
  // gap or overlap while the server's estimate of the period length drifts.
  int64_t previousPeriodUs = previousPeriodUs_;
  if (previousPeriodUs <= 0 || previousPeriodUs >= thisPeriodUs) {
    previousPeriodUs = thisPeriodUs - static_cast<int64_t>(nextCycleUs - cycleUs);
  }
  previousPeriodUs_ = timed ? thisPeriodUs : 0;
  const int64_t span = timed ? thisPeriodUs - previousPeriodUs : 1;
  const int64_t shift = steadyMinusJackUs();
  jack_nframes_t frame = 0;
  QueuedMessage queued{};
  while (jack_ringbuffer_read_space(queue_) >= sizeof queued) {
    jack_ringbuffer_peek(queue_, reinterpret_cast<char*>(&queued), sizeof queued);
    // On the JACK clock, and as late as the margin, which every message shares.
    const int64_t due = static_cast<int64_t>(queued.dueUs) - shift + SEND_MARGIN_US;
    if (timed && due >= thisPeriodUs) break;  // due during this period: it goes in the next
    jack_ringbuffer_read_advance(queue_, sizeof queued);
    if (timed) {
      const int64_t at = (due - previousPeriodUs) * static_cast<int64_t>(frames) / span;
      frame = static_cast<jack_nframes_t>(
          std::clamp<int64_t>(at, frame, static_cast<int64_t>(frames) - 1));
    }
    const uint32_t message = queued.message;
    const jack_midi_data_t bytes[3] = {static_cast<jack_midi_data_t>(message & 0xFF),
                                       static_cast<jack_midi_data_t>((message >> 8) & 0x7F),
                                       static_cast<jack_midi_data_t>((message >> 16) & 0x7F)};
    jack_midi_event_write(buffer, frame, bytes, shortMessageSize(message));
  }
}

JackMidiInPort::JackMidiInPort(JackClient& client, std::string shortName)
    : client_(client), shortName_(std::move(shortName)) {}

JackMidiInPort::~JackMidiInPort() {
  close();
}

bool JackMidiInPort::open() {
  if (port_) return true;
  port_ = client_.registerMidiPort(shortName_, /*input=*/true);
  if (!port_) return false;
  hook_ = client_.addProcessHook([this](jack_nframes_t frames) { process(frames); });
  return true;
}

void JackMidiInPort::close() {
  if (!port_) return;
  client_.removeProcessHook(hook_);
  client_.unregisterPort(port_);
  port_ = nullptr;
}

void JackMidiInPort::setReceiver(Receiver receiver) {
  std::lock_guard guard(receiverLock_);
  receiver_ = std::move(receiver);
}

void JackMidiInPort::process(jack_nframes_t frames) {
  void* buffer = jack_port_get_buffer(port_, frames);
  std::lock_guard guard(receiverLock_);
  if (!receiver_) return;
  const jack_nframes_t count = jack_midi_get_event_count(buffer);
  const jack_nframes_t firstFrame = jack_last_frame_time(client_.handle());
  const int64_t shift = steadyMinusJackUs();
  for (jack_nframes_t i = 0; i < count; ++i) {
    jack_midi_event_t event;
    if (jack_midi_event_get(&event, buffer, i) != 0) continue;
    if (event.size == 0 || event.size > 3) continue;  // short messages only
    uint32_t message = 0;
    for (size_t b = 0; b < event.size; ++b) message |= uint32_t{event.buffer[b]} << (8 * b);
    const auto at =
        static_cast<int64_t>(jack_frames_to_time(client_.handle(), firstFrame + event.time));
    receiver_(message, static_cast<uint64_t>(at + shift));
  }
}

}  // namespace sonvel
