/*
 * Holds the program's own MIDI ports: the JACK client with its out and in ports, and ALSA virtual
 * ports when the service includes the sequencer. open() may run again after the server went,
 * rebuilding the JACK side and keeping ALSA ports already made. Each sent message goes to the JACK
 * out port, which times it, and to the ALSA output at once.
 */
#include "platform/OwnPorts.h"

#include <rtmidi/RtMidi.h>

#include <cctype>

namespace sonvel {

bool isDevicePort(const std::string& name) {
  return name.find("Midi Through") == std::string::npos && name.rfind(MIDI_CLIENT_NAME, 0) != 0;
}

std::string withoutPortNumbers(const std::string& name) {
  // " <client>:<port>" at the end, digits on both sides.
  size_t end = name.size();
  auto skipDigits = [&](size_t at) {
    while (at > 0 && std::isdigit(static_cast<unsigned char>(name[at - 1]))) --at;
    return at;
  };
  const size_t portStart = skipDigits(end);
  if (portStart == end || portStart == 0 || name[portStart - 1] != ':') return name;
  const size_t clientStart = skipDigits(portStart - 1);
  if (clientStart == portStart - 1 || clientStart == 0 || name[clientStart - 1] != ' ') return name;
  return name.substr(0, clientStart - 1);
}

void sendShortMessage(RtMidiOut& port, uint32_t message) {
  const unsigned char status = message & 0xFF;
  // Program change and channel pressure carry one data byte, the other channel messages two.
  const size_t size = (status & 0xE0) == 0xC0 ? 2 : 3;
  // Data bytes keep seven bits. For status 0xC5, 0xC5 & 0xE0 is 0xC0, so two bytes go out.
  const unsigned char bytes[3] = {status, static_cast<unsigned char>((message >> 8) & 0x7F),
                                  static_cast<unsigned char>((message >> 16) & 0x7F)};
  try {
    port.sendMessage(bytes, size);
  } catch (const RtMidiError&) {
    // A message that cannot be sent is lost; playback goes on.
  }
}

OwnPorts::OwnPorts(MidiService service)
    : service_(service), jack_(MIDI_CLIENT_NAME), jackOut_(jack_, "out"), jackIn_(jack_, "in") {}

OwnPorts::~OwnPorts() {
  close();
}

void OwnPorts::open() {
  openJack();
  if (service_ == MidiService::SequencerAndJack) openAlsa();
}

void OwnPorts::openJack() {
  if (jackOpen()) return;
  // A server that went leaves a client and ports that are only forgotten.
  jackOut_.close();
  jackIn_.close();
  jack_.close();
  if (!jack_.open()) return;
  jack_.setShutdownHandler([this] {
    if (serverLost_) serverLost_();
  });
  jackOut_.open();
  jackIn_.open();
}

void OwnPorts::openAlsa() {
  try {
    if (!alsaOut_) {
      auto out = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, MIDI_CLIENT_NAME);
      out->setErrorCallback([](RtMidiError::Type, const std::string&, void*) {});
      out->openVirtualPort(MIDI_CLIENT_NAME);
      // Stored only after the virtual port opened, so a throw leaves the pointer null and a later
      // open() tries again.
      alsaOut_ = std::move(out);
    }
    if (!alsaIn_) {
      auto in = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, MIDI_CLIENT_NAME);
      in->setErrorCallback([](RtMidiError::Type, const std::string&, void*) {});
      in->ignoreTypes(true, true, true);
      in->openVirtualPort(MIDI_CLIENT_NAME);
      alsaIn_ = std::move(in);
    }
  } catch (const RtMidiError&) {
    // No sequencer here: the JACK ports are the only ones of ours.
  }
}

void OwnPorts::close() {
  // Ports close before the client, so their hooks are removed and they are unregistered while the
  // client is still there.
  jackOut_.close();
  jackIn_.close();
  jack_.close();
  alsaOut_.reset();
  alsaIn_.reset();
}

bool OwnPorts::haveVirtualOutput() const {
  return jackOpen() || alsaOut_ != nullptr;
}

bool OwnPorts::haveVirtualInput() const {
  return (jack_.isOpen() && jackIn_.isOpen()) || alsaIn_ != nullptr;
}

void OwnPorts::sendVirtual(uint32_t message) {
  // The JACK port drops the message itself while closed, so only the ALSA side needs a check.
  jackOut_.send(message);
  if (!alsaOut_) return;
  std::lock_guard guard(alsaSendLock_);
  sendShortMessage(*alsaOut_, message);
}

void OwnPorts::sendVirtualAt(uint32_t message, uint64_t dueUs) {
  jackOut_.sendAt(message, dueUs);
  if (!alsaOut_) return;
  std::lock_guard guard(alsaSendLock_);
  // ALSA gets no due time: the message goes out at once.
  sendShortMessage(*alsaOut_, message);
}

void OwnPorts::setServerLostHandler(std::function<void()> handler) {
  serverLost_ = std::move(handler);
}

}  // namespace sonvel
