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
  transport.recording = 1;
  if (transport.inputDevice != PC_KEYBOARD_INPUT) {
    if (engine.openInput >= 0) engine.input->start();
  } else {
    transport.keyDown.fill(0);
  }
}

void recordShortMessage(MidiEngine& engine, TransportState& transport, EventArray& insertBuffer,
                        uint32_t kind, uint32_t message, uint32_t time) {
  if (kind != MIM_DATA && kind != MIM_MOREDATA) return;
  if ((message & 0xF0) == 0xF0 || (message & 0x80) == 0) return;  // system or no status byte
  // Keeps the status nibble, the first data byte and 7 bits of the second; sets the channel.
  const uint32_t forced = (message & 0x7FFFF0) + static_cast<uint32_t>(transport.recordChannel);

  std::lock_guard lock(engine.recordLock);
  if (insertBuffer.count >= insertBuffer.capacity() - 2) return;
  if (transport.echoMidiIn && engine.output) engine.output->send(forced);
  insertBuffer.appendLimited({static_cast<int32_t>(time), forced});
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
