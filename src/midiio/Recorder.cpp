/*
 * Captures MIDI input into insertBuffer while recording and otherwise echoes it live. The input
 * thread and the UI thread both append to insertBuffer, so every append and the reset hold
 * engine.recordLock. After playback ends, keepRecording closes held notes, optionally snaps the
 * times to the grid and merges the capture at offset 0.
 */
#include "midiio/Recorder.h"

#include <algorithm>
#include <array>
#include <climits>

namespace sonvel {

void startRecording(MidiEngine& engine, TransportState& transport, EventStore& store,
                    int16_t currentChannel) {
  {
    // The input callback may be appending at this moment, so the count is reset under the same
    // lock.
    std::lock_guard lock(engine.recordLock);
    store.insertBuffer.count = 0;
  }
  transport.lastMouseEventTime = 0;
  transport.recordChannel = static_cast<int16_t>(currentChannel & 0x0F);
  ++transport.recordingNumber;
  if (transport.inputDevice != PC_KEYBOARD_INPUT && engine.openInput >= 0) {
    // The port runs for live playing already; starting it again makes its time stamps count
    // from the recording's start. Until recording is set, what arrives is played live.
    engine.input->start();
  }
  // Set last, after the buffer, channel and port are ready, so the first recorded message lands in
  // an empty buffer with the new channel.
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
  // Example: 0x403C91 forced to channel 9 gives 0x403C99; the low nibble is masked to zero first,
  // so + works as OR.
  return (message & 0x7FFFF0) + static_cast<uint32_t>(channel & 0x0F);
}

}  // namespace

void recordShortMessage(MidiEngine& engine, TransportState& transport, EventArray& insertBuffer,
                        uint32_t kind, uint32_t message, uint32_t time, bool mayEcho) {
  if (!isChannelMessage(kind, message)) return;
  const uint32_t forced = onChannel(message, transport.recordChannel);

  std::lock_guard lock(engine.recordLock);
  // Checked here with the same bound as appendLimited, so a message that would be dropped is not
  // echoed either.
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

void endHeldNotes(EventArray& insertBuffer, uint32_t stopTime) {
  // Open note-ons per channel and key, in recording order.
  std::array<int32_t, size_t{16} * 128> open{};
  int32_t last = 0;
  for (const TimedMessage& event : insertBuffer) {
    last = std::max(last, event.time);
    const size_t slot =
        static_cast<size_t>(channelOf(event.message)) * 128 + (data1Of(event.message) & 0x7F);
    if (isSoundingNoteOn(event.message)) {
      ++open[slot];
    } else if (isNoteEnd(event.message) && open[slot] > 0) {
      --open[slot];
    }
  }
  // stopTime is clamped before the cast so a large value cannot turn negative, and the added ends
  // never come before a recorded time.
  const int32_t at = std::max(last, static_cast<int32_t>(std::min<uint32_t>(stopTime, INT32_MAX)));
  for (size_t slot = 0; slot < open.size(); ++slot) {
    // The full capacity bounds these ends, so the two slots appendLimited leaves free can take
    // two; further open keys get no end.
    if (open[slot] == 0 || insertBuffer.count >= insertBuffer.capacity()) continue;
    const auto channel = static_cast<uint32_t>(slot / 128);
    const auto key = static_cast<uint32_t>(slot % 128);
    insertBuffer[insertBuffer.count++] = {at, packMessage(0x80u + channel, key, 0)};
  }
}

bool keepRecording(EventStore& store, const TransportState& transport, const SongTiming& timing) {
  endHeldNotes(store.insertBuffer, transport.recordStopTime);
  if (!mergeFits(store)) return false;
  if (transport.alignRecording) alignRecordingToGrid(store.insertBuffer, timing.msPerStep);
  return mergeAtOffset(store, 0);
}

}  // namespace sonvel
