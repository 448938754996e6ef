#include "platform/JackMidiPorts.h"

#include <jack/midiport.h>

namespace sonvel {
namespace {

// Room for several seconds of dense playing between two periods.
constexpr size_t QUEUE_BYTES = 4096 * sizeof(uint32_t);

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
  std::lock_guard guard(writeLock_);
  if (!queue_ || jack_ringbuffer_write_space(queue_) < sizeof message) return;
  jack_ringbuffer_write(queue_, reinterpret_cast<const char*>(&message), sizeof message);
}

void JackMidiOutPort::process(jack_nframes_t frames) {
  void* buffer = jack_port_get_buffer(port_, frames);
  jack_midi_clear_buffer(buffer);
  uint32_t message = 0;
  while (jack_ringbuffer_read_space(queue_) >= sizeof message) {
    jack_ringbuffer_read(queue_, reinterpret_cast<char*>(&message), sizeof message);
    const jack_midi_data_t bytes[3] = {static_cast<jack_midi_data_t>(message & 0xFF),
                                       static_cast<jack_midi_data_t>((message >> 8) & 0x7F),
                                       static_cast<jack_midi_data_t>((message >> 16) & 0x7F)};
    jack_midi_event_write(buffer, 0, bytes, shortMessageSize(message));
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
  for (jack_nframes_t i = 0; i < count; ++i) {
    jack_midi_event_t event;
    if (jack_midi_event_get(&event, buffer, i) != 0) continue;
    if (event.size == 0 || event.size > 3) continue;  // short messages only
    uint32_t message = 0;
    for (size_t b = 0; b < event.size; ++b) message |= uint32_t{event.buffer[b]} << (8 * b);
    receiver_(message);
  }
}

}  // namespace sonvel
