#pragma once

#include <cstdint>

#include "midiio/MidiEngine.h"
#include "midiio/TransportState.h"
#include "model/EventStore.h"
#include "model/SongTiming.h"

namespace sonvel {

// UI thread, before startPlayback. Empties insertBuffer, resets lastMouseEventTime, takes
// currentChannel as the channel of every recorded message, counts the recording, starts the
// input port again (its time stamps then count from here) unless the computer keyboard is the
// input, and sets recording. Keys held now stay held: their releases end their notes outside the
// recording.
void startRecording(MidiEngine& engine, TransportState& transport, EventStore& store,
                    int16_t currentChannel);

// The one entry of every captured message: the input port's callback (MIDI input thread) and
// the keyboard and mouse (UI thread). Ignores anything but MIM_DATA and MIM_MOREDATA channel
// messages and anything once insertBuffer is within two events of its capacity; forces the
// recording's channel, echoes when echoMidiIn is set and appends {time, message} as one step.
// Never waits longer than another append. mayEcho false keeps a message from the echo.
void recordShortMessage(MidiEngine& engine, TransportState& transport, EventArray& insertBuffer,
                        uint32_t kind, uint32_t message, uint32_t time, bool mayEcho = true);

// The input port's callback (MIDI input thread). While recording: recordShortMessage. Otherwise
// live playing: when echoMidiIn is set and an output is open, a channel message is sent at once
// on liveChannel. A message that is our own output coming straight back in is never echoed.
void receiveInputMessage(MidiEngine& engine, TransportState& transport, EventArray& insertBuffer,
                         uint32_t kind, uint32_t message, uint32_t time);

// UI thread, after a recording ended (the end stops the port): the input port runs again for
// live playing.
void resumeLiveInput(MidiEngine& engine);

// Snaps every time of the recording to the grid of msPerStep (see snapToGrid).
void alignRecordingToGrid(EventArray& insertBuffer, int32_t msPerStep);

// Gives every note the recording started and did not end a note end (0x8n kk 00) at stopTime
// (or the recording's last time, if later): a key still held at the stop would otherwise sound
// on in the song. One end per channel and key, which ends every open note-on of it.
void endHeldNotes(EventArray& insertBuffer, uint32_t stopTime);

// UI thread, after playback ended: a kept recording, its held notes ended at the stop time,
// aligned when alignRecording is set, merged into the song at offset 0. False when the merge was
// refused because
// the song would not fit; the song is then unchanged.
bool keepRecording(EventStore& store, const TransportState& transport, const SongTiming& timing);

}  // namespace sonvel
