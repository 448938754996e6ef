#pragma once

#include <cstdint>

#include "midiio/MidiEngine.h"
#include "midiio/TransportState.h"
#include "model/EventStore.h"
#include "model/SongTiming.h"

namespace sonvel {

// The metronome click: note-on, channel 10, note 37, velocity 96. No note-off follows it.
inline constexpr uint32_t METRONOME_CLICK = 0x602599;

// UI thread. Ends any playback still running (as stopPlaybackAndWait), copies playBuffer into
// the player's own array and starts the tick. Starts at selectionStart when it is greater than 0
// and no recording runs, else at 0. Returns the start position in ms (the play line's row).
uint32_t startPlayback(MidiEngine& engine, TransportState& transport, const EventStore& store,
                       const SongTiming& timing, int32_t selectionStart);

// One tick, with clockUs the clock's reading in microseconds. Sends the click when due and
// every event whose time is before the song time, in order; an event at exactly the song time
// waits for the next tick. Clears playing after the last event unless recording. Returns the
// wait until the next event or click falls due, at most TICK_PERIOD_MS. A tick that finds
// playing clear runs endPlayback and returns nothing: the tick is over. Tick thread.
TickWait playbackTick(MidiEngine& engine, TransportState& transport, uint64_t clockUs);

// Tick thread: stops the input port of a recording, silences every channel, then hands the
// rest of the end (keep-or-discard, repaint) to the UI thread.
void endPlayback(MidiEngine& engine, TransportState& transport);

// UI thread: runs the UI-thread part of an ended playback if it has not run yet.
void finishPendingEnd(MidiEngine& engine);

// UI thread. Clears playing, waits until the tick has ended playback and runs the UI-thread
// part of the end at once, so that a command that follows finds the channels silenced, the
// input port stopped and the recording kept or discarded. Does nothing more when idle.
void stopPlaybackAndWait(MidiEngine& engine, TransportState& transport);

// Any thread: asks the tick to end playback; it ends within one tick period.
inline void requestStop(TransportState& transport) {
  transport.playing = 0;
}

// Song time now: clock - baseTime, unsigned. Any thread.
uint32_t songTimeNow(const MidiEngine& engine, const TransportState& transport);

// Channels 0-15 in order: all sound off, all notes off, reset all controllers (48 messages).
void silenceAllChannels(MidiOutput& output);
// A program change per channel 0-15 in order, from the channel program table.
void sendChannelPrograms(MidiOutput& output, const ChannelPrograms& programs);

}  // namespace sonvel
