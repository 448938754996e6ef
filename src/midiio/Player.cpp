#include "midiio/Player.h"

#include <algorithm>

namespace sonvel {

uint32_t startPlayback(MidiEngine& engine, TransportState& transport, const EventStore& store,
                       const SongTiming& timing, int32_t selectionStart) {
  // Exactly one tick at a time: a tick still alive ends (and its end runs) before the new one.
  stopPlaybackAndWait(engine, transport);

  const EventArray& buffer = store.playBuffer;
  engine.playEvents.assign(buffer.begin(), buffer.end());
  engine.playIndex = 0;
  transport.songTime = 0;

  uint32_t start = 0;
  if (!transport.recording && selectionStart > 0) {
    start = static_cast<uint32_t>(selectionStart);
    const auto count = static_cast<int32_t>(engine.playEvents.size());
    while (engine.playIndex < count &&
           static_cast<uint32_t>(engine.playEvents[engine.playIndex].time) < start) {
      ++engine.playIndex;
    }
  }

  // A song whose beat is not positive (a damaged file) gets no clicks rather than a division
  // by zero: the first click then never falls due.
  const uint32_t beat = timing.msPerBeat > 0 ? static_cast<uint32_t>(timing.msPerBeat) : 0;
  engine.msPerBeat = beat;
  transport.playing = 1;
  transport.baseTime = engine.clock->nowMs() - start;
  // The first beat boundary strictly after start: a start on a beat clicks one beat later.
  transport.nextClickTime = beat > 0 ? start + beat - start % beat : UINT32_MAX;

  engine.ticker->start(
      [&engine, &transport] { return playbackTick(engine, transport, engine.clock->nowMs()); });
  return start;
}

bool playbackTick(MidiEngine& engine, TransportState& transport, uint32_t clock) {
  if (!transport.playing) {
    endPlayback(engine, transport);
    return false;
  }
  const uint32_t now = clock - transport.baseTime;
  transport.songTime = now;

  if (transport.metronomeOn && now > transport.nextClickTime) {
    // One click per tick at most: after a stall the clicks catch up one per tick.
    transport.nextClickTime += engine.msPerBeat;
    engine.output->send(METRONOME_CLICK);
  }

  const auto count = static_cast<int32_t>(engine.playEvents.size());
  while (engine.playIndex < count &&
         static_cast<uint32_t>(engine.playEvents[engine.playIndex].time) < now) {
    engine.output->send(engine.playEvents[engine.playIndex].message);
    ++engine.playIndex;
  }

  if (!transport.recording && engine.playIndex >= count) transport.playing = 0;
  return true;
}

void endPlayback(MidiEngine& engine, TransportState& transport) {
  if (transport.recording && transport.inputDevice != PC_KEYBOARD_INPUT && engine.openInput >= 0) {
    engine.input->stop();
  }
  silenceAllChannels(*engine.output);
  engine.endPending = true;
  if (engine.uiPost) engine.uiPost->post([&engine] { finishPendingEnd(engine); });
}

void finishPendingEnd(MidiEngine& engine) {
  if (engine.endPending.exchange(false) && engine.onPlaybackEnded) engine.onPlaybackEnded();
}

void stopPlaybackAndWait(MidiEngine& engine, TransportState& transport) {
  requestStop(transport);
  if (engine.ticker) engine.ticker->join();
  finishPendingEnd(engine);
}

uint32_t songTimeNow(const MidiEngine& engine, const TransportState& transport) {
  return engine.clock->nowMs() - transport.baseTime;
}

void silenceAllChannels(MidiOutput& output) {
  for (uint32_t ch = 0; ch < 16; ++ch) {
    output.send(0x78B0 + ch);  // all sound off
    output.send(0x7BB0 + ch);  // all notes off
    output.send(0x79B0 + ch);  // reset all controllers
  }
}

void sendChannelPrograms(MidiOutput& output, const ChannelPrograms& programs) {
  for (uint32_t ch = 0; ch < 16; ++ch) {
    output.send(packMessage(0xC0 + ch, static_cast<uint32_t>(programs[ch]) & 0x7F, 0));
  }
}

}  // namespace sonvel
