/*
 * Lists the system's MIDI input ports and hands the chosen one's short messages to the engine's
 * callback. refreshDevices rebuilds devices_ on every call: sequencer ports first, then other
 * programs' JACK output ports, then the virtual entry. open picks an entry by its number in that
 * list. An ALSA port is opened on alsa_, a JACK port is connected to our own JACK input, and the
 * virtual choice takes whatever reaches our own ports. Every path ends in deliver, which drops
 * messages unless start() has run and stamps the rest relative to startTime_.
 */
#include "platform/PortInput.h"

#include <rtmidi/RtMidi.h>

#include <cstdint>

#include "midiio/TransportState.h"

namespace sonvel {

PortInput::PortInput(const Clock& clock, OwnPorts& ports) : clock_(clock), ports_(ports) {}

PortInput::~PortInput() {
  close();
}

// Made only when the service includes the sequencer, and only once; if construction throws, alsa_
// stays null and the next call tries again. ignoreTypes drops system exclusive, timing and active
// sensing messages.
bool PortInput::ensureAlsaPort() {
  if (ports_.service() != MidiService::SequencerAndJack) return false;
  if (alsa_) return true;
  try {
    alsa_ = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, MIDI_CLIENT_NAME);
    alsa_->setErrorCallback([](RtMidiError::Type, const std::string&, void*) {});
    alsa_->ignoreTypes(true, true, true);
  } catch (const RtMidiError&) {
    alsa_.reset();
  }
  return alsa_ != nullptr;
}

void PortInput::refreshDevices() {
  ports_.open();  // a JACK server started since is joined now
  devices_.clear();
  if (ensureAlsaPort()) {
    try {
      const unsigned count = alsa_->getPortCount();
      for (unsigned i = 0; i < count; ++i) {
        const std::string name = alsa_->getPortName(i);
        // The entry keeps the sequencer's own index, which openPort needs; the shown name drops
        // the port numbers, and isLost compares against this stripped name.
        if (isDevicePort(name)) devices_.push_back({withoutPortNumbers(name), Kind::Alsa, i});
      }
    } catch (const RtMidiError&) {
    }
  }
  // JackPortIsOutput selects other programs' ports that send MIDI, which are the ones that can
  // feed our input.
  for (const std::string& name : ports_.jack().otherMidiPorts(JackPortIsOutput)) {
    devices_.push_back({name, Kind::Jack});
  }
  if (ports_.haveVirtualInput()) devices_.push_back({VIRTUAL_PORT_NAME, Kind::Virtual});
}

int PortInput::deviceCount() {
  refreshDevices();
  return static_cast<int>(devices_.size());
}

std::optional<std::string> PortInput::deviceName(int device) {
  if (device < 0 || device >= static_cast<int>(devices_.size())) return std::nullopt;
  return devices_[static_cast<size_t>(device)].name;
}

// The number refers to the list as rebuilt here. The callback is stored with started_ false, so
// nothing reaches it before start(); a failed open is undone by close(), which clears it again.
bool PortInput::open(int device, MidiInputCallback callback) {
  close();
  refreshDevices();
  if (device < 0 || device >= static_cast<int>(devices_.size())) return false;
  {
    std::lock_guard guard(deliveryLock_);
    callback_ = std::move(callback);
    started_ = false;
  }
  if (openEntry(devices_[static_cast<size_t>(device)])) return true;
  close();
  return false;
}

bool PortInput::openEntry(const Entry& entry) {
  // A JACK message carries the moment of its own frame.
  auto receive = [this](uint32_t message, uint64_t atUs) {
    deliver(message, static_cast<uint32_t>(atUs / 1000));
  };
  switch (entry.kind) {
    case Kind::Alsa:
      try {
        alsa_->setCallback(&PortInput::onAlsaMessage, this);
        alsa_->openPort(entry.alsaIndex, "Sonvel Input");
        if (!alsa_->isPortOpen()) return false;
      } catch (const RtMidiError&) {
        return false;
      }
      break;
    case Kind::Jack:
      // The connection runs from the chosen port to our JACK input and is remembered so that
      // close() removes only this connection.
      if (!ports_.jack().connect(entry.name, ports_.jackIn().fullName())) return false;
      jackConnection_ = entry.name;
      ports_.jackIn().setReceiver(receive);
      break;
    case Kind::Virtual:
      // Whatever a patchbay wires to our input ports comes in.
      ports_.jackIn().setReceiver(receive);
      if (RtMidiIn* virtualIn = ports_.alsaVirtualIn()) {
        try {
          virtualIn->setCallback(&PortInput::onAlsaMessage, this);
        } catch (const RtMidiError&) {
        }
      }
      break;
    case Kind::None:
      return false;
  }
  kind_ = entry.kind;
  name_ = entry.name;
  return true;
}

bool PortInput::reset() {
  // Nothing is queued: messages are delivered as they come, and only while started.
  return kind_ != Kind::None;
}

void PortInput::start() {
  std::lock_guard guard(deliveryLock_);
  startTime_ = clock_.nowMs();
  started_ = true;
}

void PortInput::stop() {
  std::lock_guard guard(deliveryLock_);
  started_ = false;
}

// stop() runs first so deliveries end before the port goes; callback_ is cleared last, under the
// lock, so a delivery already inside the callback finishes before it is dropped.
void PortInput::close() {
  stop();
  switch (kind_) {
    case Kind::Alsa:
      try {
        if (alsa_->isPortOpen()) alsa_->closePort();
        alsa_->cancelCallback();
      } catch (const RtMidiError&) {
      }
      break;
    case Kind::Jack:
      ports_.jackIn().setReceiver(nullptr);
      ports_.jack().disconnect(jackConnection_, ports_.jackIn().fullName());
      jackConnection_.clear();
      break;
    case Kind::Virtual:
      ports_.jackIn().setReceiver(nullptr);
      if (RtMidiIn* virtualIn = ports_.alsaVirtualIn()) {
        try {
          virtualIn->cancelCallback();
        } catch (const RtMidiError&) {
        }
      }
      break;
    case Kind::None:
      break;
  }
  kind_ = Kind::None;
  name_.clear();
  std::lock_guard guard(deliveryLock_);
  callback_ = nullptr;
}

// A sequencer port counts as lost when no port of that name is listed now, or when listing throws.
bool PortInput::isLost() {
  switch (kind_) {
    case Kind::Alsa: {
      try {
        const unsigned count = alsa_->getPortCount();
        for (unsigned i = 0; i < count; ++i) {
          if (withoutPortNumbers(alsa_->getPortName(i)) == name_) return false;
        }
      } catch (const RtMidiError&) {
      }
      return true;
    }
    case Kind::Jack:
      return !ports_.jackOpen() ||
             !jack_port_by_name(ports_.jack().handle(), jackConnection_.c_str());
    case Kind::Virtual:
      return !ports_.haveVirtualInput();
    case Kind::None:
      return false;
  }
  return false;
}

// RtMidi's own time stamp is unused; deliverBytes stamps the message with the clock when it
// arrives.
void PortInput::onAlsaMessage(double, std::vector<unsigned char>* bytes, void* self) {
  if (bytes) static_cast<PortInput*>(self)->deliverBytes(*bytes);
}

void PortInput::deliverBytes(const std::vector<unsigned char>& bytes) {
  if (bytes.empty() || bytes.size() > 3) return;  // short messages only
  uint32_t message = 0;
  // Bytes are packed low first: note-on 0x90, 60, 100 becomes 0x643C90.
  for (size_t i = 0; i < bytes.size(); ++i) message |= static_cast<uint32_t>(bytes[i]) << (8 * i);
  deliver(message, clock_.nowMs());
}

void PortInput::deliver(uint32_t message, uint32_t atMs) {
  std::lock_guard guard(deliveryLock_);
  if (!started_ || !callback_) return;
  // A message stamped just before start() counts as arriving at the start.
  const uint32_t since = atMs - startTime_;
  callback_(MIM_DATA, message, since > UINT32_MAX / 2 ? 0 : since);
}

}  // namespace sonvel
