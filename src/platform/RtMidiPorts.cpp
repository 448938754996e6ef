/*
 * Simpler ports built on RtMidi alone, plus the device filter that the other port classes share.
 * makePort tries the ALSA sequencer, then JACK, skipping ALSA for JackOnly, and returns the first
 * one that constructs. The output opens the first device port it finds. The input maps device
 * numbers to system port indices, rebuilt on each deviceCount or open, and delivers short messages
 * under deliveryLock_ only between start() and stop().
 */
#include "platform/RtMidiPorts.h"

#include <rtmidi/RtMidi.h>

#include "midiio/TransportState.h"

namespace sonvel {
namespace {

// The default constructor throws where there is no sequencer: the APIs are named, ALSA first.
template <typename Port>
std::unique_ptr<Port> makePort(MidiService service) {
  for (const RtMidi::Api api : {RtMidi::LINUX_ALSA, RtMidi::UNIX_JACK}) {
    if (api == RtMidi::LINUX_ALSA && service == MidiService::JackOnly) continue;
    try {
      auto port = std::make_unique<Port>(api, MIDI_CLIENT_NAME);
      port->setErrorCallback([](RtMidiError::Type, const std::string&, void*) {});
      return port;
    } catch (const RtMidiError&) {
    }
  }
  return nullptr;
}

}  // namespace

bool isDevicePort(const std::string& name) {
  // Leaves out every name containing "Midi Through" and every name that begins with the client
  // name, such as the names of our own ports.
  return name.find("Midi Through") == std::string::npos && name.rfind(MIDI_CLIENT_NAME, 0) != 0;
}

RtMidiOutputPort::RtMidiOutputPort(MidiService service) : service_(service) {}
RtMidiOutputPort::~RtMidiOutputPort() {
  close();
}

bool RtMidiOutputPort::open() {
  std::lock_guard guard(lock_);
  // The RtMidi object is made once and kept; if no API constructs, open fails and a later open
  // tries again.
  if (!port_) port_ = makePort<RtMidiOut>(service_);
  if (!port_) return false;
  try {
    const unsigned count = port_->getPortCount();
    for (unsigned i = 0; i < count; ++i) {
      // Only the first device port is tried; if it does not open, the later ones are not
      // attempted.
      if (!isDevicePort(port_->getPortName(i))) continue;
      port_->openPort(i, "Sonvel Output");
      open_ = port_->isPortOpen();
      return open_;
    }
  } catch (const RtMidiError&) {
  }
  return false;
}

void RtMidiOutputPort::send(uint32_t message) {
  const unsigned char status = message & 0xFF;
  // Program change and channel pressure carry one data byte, the other channel messages two.
  const size_t size = (status & 0xE0) == 0xC0 ? 2 : 3;
  const unsigned char bytes[3] = {status, static_cast<unsigned char>((message >> 8) & 0x7F),
                                  static_cast<unsigned char>((message >> 16) & 0x7F)};
  std::lock_guard guard(lock_);
  // The bytes are built before the lock is taken; if the port was closed meanwhile, the message is
  // dropped.
  if (!open_) return;
  try {
    port_->sendMessage(bytes, size);
  } catch (const RtMidiError&) {
    // A message that cannot be sent is lost; playback goes on.
  }
}

void RtMidiOutputPort::close() {
  std::lock_guard guard(lock_);
  if (open_) port_->closePort();
  open_ = false;
}

RtMidiInputPort::RtMidiInputPort(const Clock& clock, MidiService service)
    : clock_(clock), service_(service) {}
RtMidiInputPort::~RtMidiInputPort() {
  close();
}

bool RtMidiInputPort::ensurePort() {
  if (!port_) port_ = makePort<RtMidiIn>(service_);
  return port_ != nullptr;
}

void RtMidiInputPort::refreshDevices() {
  // Both vectors are filled in step, so device number n is deviceNames_[n] at system index
  // deviceIndex_[n].
  deviceIndex_.clear();
  deviceNames_.clear();
  if (!ensurePort()) return;
  try {
    const unsigned count = port_->getPortCount();
    for (unsigned i = 0; i < count; ++i) {
      std::string name = port_->getPortName(i);
      if (!isDevicePort(name)) continue;
      deviceIndex_.push_back(i);
      deviceNames_.push_back(std::move(name));
    }
  } catch (const RtMidiError&) {
  }
}

int RtMidiInputPort::deviceCount() {
  refreshDevices();
  return static_cast<int>(deviceNames_.size());
}

std::optional<std::string> RtMidiInputPort::deviceName(int device) {
  if (device < 0 || device >= static_cast<int>(deviceNames_.size())) return std::nullopt;
  return deviceNames_[static_cast<size_t>(device)];
}

bool RtMidiInputPort::open(int device, MidiInputCallback callback) {
  close();
  refreshDevices();
  if (device < 0 || device >= static_cast<int>(deviceIndex_.size())) return false;
  try {
    // Sysex, timing and active sensing are ignored. The callback is stored with started_ false
    // before the port opens, so early messages are dropped.
    port_->ignoreTypes(true, true, true);
    {
      std::lock_guard guard(deliveryLock_);
      callback_ = std::move(callback);
      started_ = false;
    }
    port_->setCallback(&RtMidiInputPort::onMessage, this);
    port_->openPort(deviceIndex_[static_cast<size_t>(device)], "Sonvel Input");
    return port_->isPortOpen();
  } catch (const RtMidiError&) {
    return false;
  }
}

bool RtMidiInputPort::reset() {
  // Nothing is queued: messages are delivered by callback, and only while started.
  return port_ && port_->isPortOpen();
}

void RtMidiInputPort::start() {
  std::lock_guard guard(deliveryLock_);
  startTime_ = clock_.nowMs();
  started_ = true;
}

void RtMidiInputPort::stop() {
  std::lock_guard guard(deliveryLock_);
  started_ = false;
}

// callback_ is cleared only after RtMidi's callback is cancelled, and under the lock, so a
// delivery in progress finishes first.
void RtMidiInputPort::close() {
  stop();
  if (port_) {
    try {
      if (port_->isPortOpen()) port_->closePort();
      port_->cancelCallback();
    } catch (const RtMidiError&) {
    }
  }
  std::lock_guard guard(deliveryLock_);
  callback_ = nullptr;
}

void RtMidiInputPort::onMessage(double, std::vector<unsigned char>* bytes, void* self) {
  if (bytes) static_cast<RtMidiInputPort*>(self)->deliver(*bytes);
}

void RtMidiInputPort::deliver(const std::vector<unsigned char>& bytes) {
  if (bytes.empty() || bytes.size() > 3) return;  // short messages only
  uint32_t message = 0;
  for (size_t i = 0; i < bytes.size(); ++i) message |= static_cast<uint32_t>(bytes[i]) << (8 * i);
  // Packing happens before the lock is taken; the time is counted from start() on the same clock.
  std::lock_guard guard(deliveryLock_);
  if (!started_ || !callback_) return;
  callback_(MIM_DATA, message, clock_.nowMs() - startTime_);
}

}  // namespace sonvel
