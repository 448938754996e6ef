#pragma once

#include <cstdint>

namespace sonvel {

// One event of the song: a MIDI channel message at a time in milliseconds. Trivial on
// purpose: the event arrays are allocated without touching their pages.
struct TimedMessage {
  int32_t time;      // ms from the start of the song; never negative in songEvents
  uint32_t message;  // status in bits 0-7, data1 in bits 8-15, data2 in bits 16-23
};

inline constexpr uint32_t statusOf(uint32_t message) {
  return message & 0xFFu;
}
inline constexpr uint32_t kindOf(uint32_t message) {
  return message & 0xF0u;
}
inline constexpr int channelOf(uint32_t message) {
  return static_cast<int>(message & 0x0Fu);
}
inline constexpr int data1Of(uint32_t message) {
  return static_cast<int>((message >> 8) & 0xFFu);
}
inline constexpr int data2Of(uint32_t message) {
  return static_cast<int>((message >> 16) & 0xFFu);
}
inline constexpr uint32_t packMessage(uint32_t status, uint32_t data1, uint32_t data2) {
  return (status & 0xFFu) | ((data1 & 0xFFu) << 8) | ((data2 & 0xFFu) << 16);
}
// A note-on with a non-zero velocity: the start of a note.
inline constexpr bool isSoundingNoteOn(uint32_t message) {
  return kindOf(message) == 0x90u && data2Of(message) != 0;
}
// A note end: a note-off (0x8n) whatever its release velocity, or a note-on with velocity 0.
// Files often end notes with a release velocity such as 0x40, so the velocity of a note-off
// never matters.
inline constexpr bool isNoteEnd(uint32_t message) {
  return kindOf(message) == 0x80u || (kindOf(message) == 0x90u && data2Of(message) == 0);
}
// Whether message ends a note started by noteOn: a note end of the same channel and key.
inline constexpr bool endsNoteOf(uint32_t noteOn, uint32_t message) {
  return (message & 0xFF0Fu) == (noteOn & 0xFF0Fu) && isNoteEnd(message);
}

// Status byte used inside an edit to mark an event for removal; never survives an operation.
inline constexpr uint32_t REMOVAL_MARK = 0xF0;

}  // namespace sonvel
