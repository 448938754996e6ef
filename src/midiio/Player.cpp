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
  const uint64_t clockUs = engine.clock->nowUs();
  engine.playOriginUs = clockUs - uint64_t{start} * 1000;
  transport.baseTime = static_cast<uint32_t>(clockUs / 1000) - start;
  // The first beat boundary strictly after start: a start on a beat clicks one beat later.
  transport.nextClickTime = beat > 0 ? start + beat - start % beat : UINT32_MAX;

  engine.ticker->start(
      [&engine, &transport] { return playbackTick(engine, transport, engine.clock->nowUs()); });
  return start;
}

namespace {

// A song time in ms as microseconds, unsigned like every song time.
uint64_t toUs(uint32_t ms) {
  return uint64_t{ms} * 1000;
}
uint64_t eventUs(const TimedMessage& event) {
  return toUs(static_cast<uint32_t>(event.time));
}

// The wait from song time nowUs until the tick that sends the next event or click: one
// microsecond past its time, since an event is sent once the song time has passed it. Waits are
// at most one period while a recording runs (mouse-made messages are stamped with the song time
// of the latest tick) and while a click that fell behind in a stall catches up (one per period,
// not in a burst); at most IDLE_TICK_MS otherwise. Once playing is cleared, the next tick, one
// period later, ends playback.
std::chrono::microseconds waitForNextDue(const MidiEngine& engine, const TransportState& transport,
                                         uint64_t nowUs) {
  const uint64_t period = toUs(TICK_PERIOD_MS);
  if (!transport.playing) return std::chrono::microseconds(period);
  uint64_t next = nowUs + (transport.recording ? period : toUs(IDLE_TICK_MS));
  if (engine.playIndex < static_cast<int32_t>(engine.playEvents.size())) {
    next = std::min(next, eventUs(engine.playEvents[engine.playIndex]) + 1);
  }
  if (transport.metronomeOn) {
    const uint64_t clickUs = toUs(transport.nextClickTime);
    next = std::min(next, clickUs >= nowUs ? clickUs + 1 : nowUs + period);
  }
  return std::chrono::microseconds(next - nowUs);
}

}  // namespace

TickWait playbackTick(MidiEngine& engine, TransportState& transport, uint64_t clockUs) {
  if (!transport.playing) {
    endPlayback(engine, transport);
    return std::nullopt;
  }
  const uint64_t now = clockUs - engine.playOriginUs;
  transport.songTime = static_cast<uint32_t>(now / 1000);

  if (transport.metronomeOn && now > toUs(transport.nextClickTime)) {
    // One click per tick at most: after a stall the clicks catch up one per tick.
    engine.output->sendAt(METRONOME_CLICK, engine.playOriginUs + toUs(transport.nextClickTime));
    transport.nextClickTime += engine.msPerBeat;
  }

  const auto count = static_cast<int32_t>(engine.playEvents.size());
  while (engine.playIndex < count && eventUs(engine.playEvents[engine.playIndex]) < now) {
    const TimedMessage& event = engine.playEvents[engine.playIndex];
    engine.output->sendAt(event.message, engine.playOriginUs + eventUs(event));
    ++engine.playIndex;
  }

  if (!transport.recording && engine.playIndex >= count) transport.playing = 0;
  return waitForNextDue(engine, transport, now);
}

void endPlayback(MidiEngine& engine, TransportState& transport) {
  transport.recordStopTime = engine.clock->nowMs() - transport.baseTime;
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
