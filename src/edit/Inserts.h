#pragma once

// Generated controller and pitch-wheel runs over the selected range (Insert submenu). Each one
// builds its messages in insertBuffer with times relative to selectionStart, moves them onto
// currentChannel and merges them; afterwards selectedNotes is rebuilt from the rectangle. A
// reversed range counts as empty. Each returns false, with nothing changed, when the result would
// not fit in the song; the caller then shows songFullMessage(store). UI thread only.

#include <cstdint>

#include "model/EventStore.h"
#include "model/Selection.h"

namespace sonvel {

// Controller numbers of the MIDI 1.0 standard used by the inserts.
inline constexpr int CC_MODULATION = 1;
inline constexpr int CC_PORTAMENTO_TIME = 5;
inline constexpr int CC_VOLUME = 7;
inline constexpr int CC_PAN = 10;
inline constexpr int CC_PORTAMENTO_TIME_FINE = 37;
inline constexpr int CC_SUSTAIN = 64;
inline constexpr int CC_PORTAMENTO = 65;
inline constexpr int CC_SOSTENUTO = 66;
inline constexpr int CC_SOFT_PEDAL = 67;
inline constexpr int CC_LEGATO = 68;
inline constexpr int CC_PORTAMENTO_CONTROL = 84;

// Sustain, Sostenuto, Soft Pedal, Legato: controller value 127 at the selection start and 0 at
// its end (both at the start, the 127 first, for an empty range).
bool insertControllerSpan(EventStore& store, const Selection& selection, int controller);

// Portamento: controllers 65 = 127, 5 = 0, 37 = 1, 84 = 0, all at the selection start.
bool insertPortamentoSetup(EventStore& store, const Selection& selection);

// Modulation: controller 1 = value (0-127) at the start, 0 at the end.
bool insertModulation(EventStore& store, const Selection& selection, int value);

// Pan: controller 10 = value (0-127, 64 centre) at the start, 64 at the end.
bool insertPan(EventStore& store, const Selection& selection, int value);

enum class FadeDirection { Rising, Falling };

// Fade In / Fade Out: channel volume every 16 ms where its value changes, from 0 up to at most
// 99 (rising) or from 99 down (falling), and 100 at the selection end. An empty range inserts
// nothing.
bool insertFade(EventStore& store, const Selection& selection, FadeDirection direction);

// Trill: the wheel at 72 and the centre (64) on alternate grid steps of gridMs over the range,
// ending at the centre.
bool insertTrill(EventStore& store, const Selection& selection, int32_t gridMs);

// Slide: during the slideMs before each selected note that follows another, the wheel moves in
// eight equal steps from the centre towards 64 + 3.5 x (the interval in semitones), limited to
// 0..127, and returns to the centre as that note starts. A slide longer than the time since the
// previous note's return to the centre is squeezed into that time (no ramp when it is 0).
// Fewer than two selected notes insert nothing (the empty buffer is still merged).
bool insertSlides(EventStore& store, const Selection& selection, int32_t slideMs);

}  // namespace sonvel
