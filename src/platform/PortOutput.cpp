/*
 * Holds one output at a time, chosen from a list rebuilt on each use: the built-in synthesizer
 * first, then sequencer ports, other programs' JACK input ports and, when present, the virtual
 * entry. open and openNamed close the current output first. openEntry then opens the chosen one
 * and only afterwards publishes kind_ and name_ under sendLock_. send and sendAt dispatch on kind_
 * while holding the same lock. close swaps kind_ to None under that lock before the port is torn
 * down, so a sender finds either a working output or none.
 */
#include "platform/PortOutput.h"

#include <jack/jack.h>
#include <rtmidi/RtMidi.h>

namespace sonvel {

PortOutput::PortOutput(OwnPorts& ports, std::vector<std::string> audioDrivers)
    : ports_(ports), synth_(std::move(audioDrivers)) {}

PortOutput::~PortOutput() {
  close();
}

// Lazy and retried like the input's sequencer port; without the sequencer service the list holds
// no ALSA ports.
bool PortOutput::ensureAlsaLister() {
  if (ports_.service() != MidiService::SequencerAndJack) return false;
  if (alsa_) return true;
  try {
    alsa_ = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, MIDI_CLIENT_NAME);
    alsa_->setErrorCallback([](RtMidiError::Type, const std::string&, void*) {});
  } catch (const RtMidiError&) {
    alsa_.reset();
  }
  return alsa_ != nullptr;
}

std::vector<PortOutput::Entry> PortOutput::entries() {
  ports_.open();  // a JACK server started since is joined now
  std::vector<Entry> list{{BUILT_IN_SYNTH_NAME, Kind::Synth}};
  if (ensureAlsaLister()) {
    try {
      const unsigned count = alsa_->getPortCount();
      for (unsigned i = 0; i < count; ++i) {
        const std::string name = alsa_->getPortName(i);
        if (isDevicePort(name)) list.push_back({withoutPortNumbers(name), Kind::Alsa, i});
      }
    } catch (const RtMidiError&) {
    }
  }
  for (const std::string& name : ports_.jack().otherMidiPorts(JackPortIsInput)) {
    list.push_back({name, Kind::Jack});
  }
  if (ports_.haveVirtualOutput()) list.push_back({VIRTUAL_PORT_NAME, Kind::Virtual});
  return list;
}

std::vector<std::string> PortOutput::outputNames() {
  std::vector<std::string> names;
  for (const Entry& entry : entries()) names.push_back(entry.name);
  return names;
}

bool PortOutput::open() {
  close();
  const std::vector<Entry> list = entries();
  // Example: the list is synth, ALSA port A, JACK port B. If the synthesizer fails, A is tried; if
  // A also fails, open returns false without trying B.
  for (const Entry& entry : list) {
    if (entry.kind == Kind::Virtual) continue;  // the default is something that sounds
    if (openEntry(entry)) return true;
    // The default is the first port, not whichever port happens to open.
    if (entry.kind != Kind::Synth) return false;
  }
  return false;
}

bool PortOutput::openNamed(const std::string& name) {
  close();
  for (const Entry& entry : entries()) {
    // The first entry with that name is the one opened; if no entry matches, the result is false
    // and nothing is open.
    if (entry.name == name) return openEntry(entry);
  }
  return false;
}

bool PortOutput::openEntry(const Entry& entry) {
  switch (entry.kind) {
    case Kind::Synth:
      if (!synth_.open()) return false;
      break;
    case Kind::Alsa:
      try {
        alsa_->openPort(entry.alsaIndex, "Sonvel Output");
        if (!alsa_->isPortOpen()) return false;
      } catch (const RtMidiError&) {
        return false;
      }
      break;
    case Kind::Jack:
      if (!ports_.jack().connect(ports_.jackOut().fullName(), entry.name)) return false;
      jackConnection_ = entry.name;
      break;
    case Kind::Virtual:
    case Kind::None:
      break;
  }
  // kind_ and name_ change only after the port is ready, so a sender never reaches a port that is
  // still being opened.
  std::lock_guard guard(sendLock_);
  name_ = entry.name;
  kind_ = entry.kind;
  return true;
}

void PortOutput::send(uint32_t message) {
  std::lock_guard guard(sendLock_);
  sendNow(message);
}

void PortOutput::sendNow(uint32_t message) {
  switch (kind_.load()) {
    case Kind::Synth:
      synth_.send(message);
      break;
    case Kind::Alsa:
      sendShortMessage(*alsa_, message);
      break;
    case Kind::Jack:
      ports_.jackOut().send(message);
      break;
    case Kind::Virtual:
      ports_.sendVirtual(message);
      break;
    case Kind::None:
      break;
  }
}

// Only JACK and the virtual ports take a due time; for the other kinds the message plays at once.
void PortOutput::sendAt(uint32_t message, uint64_t dueUs) {
  std::lock_guard guard(sendLock_);
  switch (kind_.load()) {
    case Kind::Jack:
      ports_.jackOut().sendAt(message, dueUs);
      break;
    case Kind::Virtual:
      ports_.sendVirtualAt(message, dueUs);
      break;
    case Kind::Synth:
    case Kind::Alsa:
    case Kind::None:
      sendNow(message);
      break;
  }
}

void PortOutput::close() {
  Kind was;
  {
    // Senders finish before the port goes; later ones find no output.
    std::lock_guard guard(sendLock_);
    was = kind_.exchange(Kind::None);
    name_.clear();
  }
  switch (was) {
    case Kind::Synth:
      synth_.close();
      break;
    case Kind::Alsa:
      try {
        alsa_->closePort();
      } catch (const RtMidiError&) {
      }
      break;
    case Kind::Jack:
      // Only the connection this choice made goes; a patchbay's own connections stay.
      ports_.jack().disconnect(ports_.jackOut().fullName(), jackConnection_);
      jackConnection_.clear();
      break;
    case Kind::Virtual:
    case Kind::None:
      break;
  }
}

std::string PortOutput::openName() const {
  // sendLock_ also guards name_; the cast lets this const reader take it.
  std::lock_guard guard(const_cast<std::mutex&>(sendLock_));
  return name_;
}

// Current names are stripped of port numbers to match entries(); a listing error counts as absent,
// so isLost then reports the port lost.
bool PortOutput::alsaPortPresent(const std::string& name) {
  try {
    const unsigned count = alsa_->getPortCount();
    for (unsigned i = 0; i < count; ++i) {
      if (withoutPortNumbers(alsa_->getPortName(i)) == name) return true;
    }
  } catch (const RtMidiError&) {
  }
  return false;
}

bool PortOutput::isLost() {
  switch (kind_.load()) {
    case Kind::Alsa:
      return !alsaPortPresent(openName());
    case Kind::Jack:
      return !ports_.jackOpen() ||
             !jack_port_by_name(ports_.jack().handle(), jackConnection_.c_str());
    case Kind::Virtual:
      return !ports_.haveVirtualOutput();
    // The built-in synthesizer is never reported lost.
    case Kind::Synth:
    case Kind::None:
      return false;
  }
  return false;
}

bool PortOutput::setSoundFont(const std::string& path) {
  return synth_.setSoundFont(path);
}

}  // namespace sonvel
