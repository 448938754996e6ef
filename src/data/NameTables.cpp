/*
 * Holds the fixed name tables, each name in a 25-byte row whose unused bytes are zero. Instrument
 * names are indexed by program number and drum names by row, where row r names MIDI key 27 + r.
 * drumKeys is built at compile time from FIRST_DRUM_KEY, and drumRowOfKey maps a key back to its
 * row through it.
 */
#include "data/NameTables.h"

#include <algorithm>

namespace sonvel {

// The names are the ones users know from the program, abbreviations and spellings included
// ("Glockenspie", "Basson", "Scratch " with its trailing blank).
const std::array<NameRow, INSTRUMENT_COUNT> instrumentNames = {{
    "piano 1",      "piano 2",      "piano 3",       "Honky -tonk",
    "E.piano 1",    "E.piano 2",    "Harpsichord",   "Clavinet",
    "Celesta",      "Glockenspie",  "Music Box",     "Vibraphone",
    "Marimba",      "Xylophone",    "Tubular Bel",   "Dulcimer",
    "Organ 1",      "Organ 2",      "Organ 3",       "Church org. 1",
    "Reed Organ",   "Accordion Fr", "Harmonica",     "Tango Accordion",
    "Nylon-str Gt", "Steel-str Gt", "Jazz Gt",       "Clean Gt",
    "Muted Gt",     "Overdrive Gt", "Distortion Gt", "Gt.Harmonics",
    "Acoustic Bs.", "Fingered Bs.", "Picked Bs.",    "Fretless Bs.",
    "Slap Bs. 1",   "Slap Bs. 2",   "Synth Bs. 1",   "Synth Bs. 2",
    "Violin",       "Viola",        "Cello",         "Contrabass",
    "Tremolo Str",  "Pizzicato",    "Harp",          "Timpani",
    "Strings",      "Slow Str.",    "Syn Str. 1",    "Syn Str. 2",
    "Choir Aahs",   "Voice Oohs",   "SynVox",        "Orchestra Hit",
    "Trumpet",      "Trombone",     "Tuba",          "Muted Tr.",
    "French Horn",  "Brass 1",      "Synth Br.1",    "Synth Br.2",
    "Soprano Sax",  "Alto Sax",     "Tenor Sax",     "Baritone Sax",
    "Oboe",         "English Horn", "Basson",        "Clarinet",
    "Piccolo",      "Flute",        "Recorder",      "Pan Flute",
    "Bottle Blow",  "Shakuhachi",   "Whistle",       "Ocarina",
    "Square Wave",  "Saw Wave",     "Syn.Calliope",  "Chiffer Lead",
    "Charang",      "Solo Vox",     "5th Saw Wave",  "Bass& Lead",
    "Fantasia",     "Warm Pad",     "PolySynth",     "Space Voice",
    "Bowed Glass",  "Metal Pad",    "Halo Pad",      "Sweep Pad",
    "Ice Rain",     "Sound Track",  "Crysta",        "Atmosphere",
    "Brightness",   "Goblin",       "Echo Drops",    "Star Theme",
    "Sitar",        "Banjo",        "Shamisen",      "Koto",
    "Kalimba",      "Bag Pipe",     "Fiddle",        "Shanai",
    "Tinkle Bel",   "Agogo",        "Steel Drums",   "Woodblock",
    "Taiko",        "Melo Tom 1",   "Synth Drum",    "Reverse Cym.",
    "Gt.FretNoise", "Breath Noise", "Seashore",      "Bird",
    "Telephone 1",  "Helicopter",   "Applause",      "Gun Shot",
}};

// Row order must follow the keys: drumNames[r] names drumKeys[r], so inserting or dropping a name
// shifts the name of every later key.
const std::array<NameRow, DRUM_KEY_COUNT> drumNames = {{
    "Hi Q",           "Elec Snare",     "Scratch H",
    "Scratch ",       "Stick",          "Elec Tick",
    "Mute Snare",     "Desk Bel",       "Bass Drum 1",
    "Bass Drum 2",    "Rim Shot",       "Snare Drum 1",
    "Hand Clap",      "Snare Drum 2",   "Floor Tom",
    "Hi-Hat Closed",  "Elec Low Tom",   "Hi-Hat Peda",
    "Low Tom",        "Hi_Hat Open",    "Electronic Mid Tom",
    "Mid Tom",        "Crash Cymba",    "High Tom",
    "Ride Cymbal 1",  "Oriental Crash", "Ride Cymbal Cup",
    "Tambourine",     "Spash Cymba",    "Cow Bel",
    "Ride Cymbal 2",  "Guiro Medium",   "Ride Cymbal 3",
    "Bongo High",     "Bongo Low",      "Conga Mute",
    "Conga High",     "Conga Low",      "Timbale High",
    "Timbale Low",    "Agogo High",     "Agogo Low",
    "Shaker",         "Spoons",         "Whistle",
    "Long Whistle",   "Guiro Short",    "Guiro Long",
    "Claves High",    "Claves Mid",     "Claves Low",
    "Honk High",      "Honk Low",       "Triangle Mute",
    "Triangle Open",  "Shaker Loud",    "Gingle Bells",
    "Bell Tree",      "Elec Tick 2",    "Bass Drum Mute",
    "Bass Drum Open",
}};

namespace {
// Row 0 gets FIRST_DRUM_KEY, 27, and row 60 gets 87; being constexpr, the loop can run at compile
// time.
constexpr std::array<int32_t, DRUM_KEY_COUNT> makeDrumKeys() {
  std::array<int32_t, DRUM_KEY_COUNT> keys{};
  for (int row = 0; row < DRUM_KEY_COUNT; ++row) keys[row] = FIRST_DRUM_KEY + row;
  return keys;
}
}  // namespace

// A constant initializer makes drumKeys constant-initialized, so it is filled before any dynamic
// initializer in another file could call drumRowOfKey.
const std::array<int32_t, DRUM_KEY_COUNT> drumKeys = makeDrumKeys();

int drumRowOfKey(int key) {
  // Keys outside 27-87 are held to the nearest row: key 38 gives row 11, key 20 gives row 0 and
  // key 100 gives row 60.
  return std::clamp(key - drumKeys[0], 0, DRUM_KEY_COUNT - 1);
}

}  // namespace sonvel
