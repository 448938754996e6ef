#include "midiio/Recorder.h"

namespace sonvel {

void startRecording(MidiEngine& engine, TransportState& transport, EventStore& store,
                    int16_t currentChannel) {
  {
    std::lock_guard lock(engine.recordLock);
    store.insertBuffer.count = 0;
  }
  transport.lastMouseEventTime = 0;
  transport.recordChannel = static_cast<int16_t>(currentChannel & 0x0F);
  if (transport.inputDevice != PC_KEYBOARD_INPUT) {
    // The port runs for live playing already; starting it again makes its time stamps count
    // from the recording's start. Until recording is set, what arrives is played live.
    if (engine.openInput >= 0) engine.input->start();
  } else {
    transport.keyDown.fill(0);
  }
  transport.recording = 1;
}

void resumeLiveInput(MidiEngine& engine) {
  if (engine.openInput >= 0) engine.input->start();
}

namespace {

bool isChannelMessage(uint32_t kind, uint32_t message) {
  if (kind != MIM_DATA && kind != MIM_MOREDATA) return false;
  return (message & 0xF0) != 0xF0 && (message & 0x80) != 0;  // not system, has a status byte
}

// Keeps the status nibble, the first data byte and 7 bits of the second; sets the channel.
uint32_t onChannel(uint32_t message, int16_t channel) {
  return (message & 0x7FFFF0) + static_cast<uint32_t>(channel & 0x0F);
}

}  // namespace

void recordShortMessage(MidiEngine& engine, TransportState& transport, EventArray& insertBuffer,
                        uint32_t kind, uint32_t message, uint32_t time, bool mayEcho) {
  if (!isChannelMessage(kind, message)) return;
  const uint32_t forced = onChannel(message, transport.recordChannel);

  std::lock_guard lock(engine.recordLock);
  if (insertBuffer.count >= insertBuffer.capacity() - 2) return;
  if (mayEcho && transport.echoMidiIn && engine.output) engine.output->send(forced);
  insertBuffer.appendLimited({static_cast<int32_t>(time), forced});
}

void receiveInputMessage(MidiEngine& engine, TransportState& transport, EventArray& insertBuffer,
                         uint32_t kind, uint32_t message, uint32_t time) {
  const bool ownComingBack = engine.clock && engine.sentLog.takeOwn(message, engine.clock->nowMs());
  if (transport.recording) {
    recordShortMessage(engine, transport, insertBuffer, kind, message, time, !ownComingBack);
    return;
  }
  if (ownComingBack || !transport.echoMidiIn || !transport.devicesReady || !engine.output) return;
  if (!isChannelMessage(kind, message)) return;
  engine.output->send(onChannel(message, transport.liveChannel));
}

void alignRecordingToGrid(EventArray& insertBuffer, int32_t msPerStep) {
  for (TimedMessage& event : insertBuffer) event.time = snapToGrid(event.time, msPerStep);
}

bool keepRecording(EventStore& store, const TransportState& transport, const SongTiming& timing) {
  if (!mergeFits(store)) return false;
  if (transport.alignRecording) alignRecordingToGrid(store.insertBuffer, timing.msPerStep);
  return mergeAtOffset(store, 0);
}

}  // namespace sonvel
