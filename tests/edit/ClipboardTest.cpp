/*
 * Tests note selection and the clipboard operations on an EditFixture song. Selection picks the
 * current channel's sounding note-ons inside a time-and-pitch rectangle. Copy and cut take the
 * selected notes together with their paired note ends and store times relative to the selection
 * start. Pasting, plain, transposed, with scaled velocity or repeated by whole measures, adds
 * selectionStart back and moves the events to the current channel. Note-end pairing is checked
 * against a reference built from findNoteEnd, and pastes that would overflow the store are checked
 * to return false and change nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "edit/Clipboard.h"
#include "edit/EditFixture.h"

namespace sonvel {
namespace {

using test::EditFixture;
using test::fill;

// A rectangle from start to end in ms and from left to right on the pitch axis, with the song
// positions of the note-ons it should select.
struct SelectCase {
  const char* name;
  int32_t start, end, left, right;
  std::vector<int32_t> expected;
};

class SelectTest : public ::testing::TestWithParam<SelectCase> {};

// Positions: 0 key 60 at 1000, 1 key 61 at 1000, 2 channel 1 key 60, 3 velocity-0 note-on,
// 4 key 60 at 2000.
TEST_P(SelectTest, SelectsSoundingNoteOnsOfTheChannelInsideTheRectangle) {
  const SelectCase& c = GetParam();
  EditFixture f("1000:90 3C 40, 1000:90 3D 40, 1500:91 3C 40, 1500:90 3C 00, 2000:90 3C 40",
                c.start, c.end, c.left, c.right);
  // A stale entry shows that selecting replaces the selection instead of adding to it.
  f.store.selectedNotes = {99};
  selectInRectangle(f.store, f.selection);
  EXPECT_EQ(f.store.selectedNotes, c.expected);
}

// Start is inclusive and end exclusive, so the note-on at 2000 needs an end of 2001. A single
// pitch column at 420 picks key 60 only and one at 421 picks no key. A rectangle dragged backwards
// in time or in pitch selects nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectTest,
    ::testing::Values(
        SelectCase{"StartInclusiveEndExclusive", 1000, 2000, 0, PITCH_AXIS_WIDTH, {0, 1}},
        SelectCase{"EndIncludesLater", 1000, 2001, 0, PITCH_AXIS_WIDTH, {0, 1, 4}},
        SelectCase{"OnlyKey60At420", 0, 3000, 420, 420, {0, 4}},
        SelectCase{"NoKeyAt421", 0, 3000, 421, 421, {}},
        SelectCase{"UpwardDragSelectsNothing", 2001, 1000, 0, PITCH_AXIS_WIDTH, {}},
        SelectCase{"LeftwardDragSelectsNothing", 0, 3000, PITCH_AXIS_WIDTH, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A song, a selection start, the selected note-on positions and the clipboard text expected, with
// times relative to the start.
struct CopyCase {
  const char* name;
  const char* song;
  int32_t start;
  std::vector<int32_t> selected;
  const char* clipboard;
};

class CopyTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyTest, CopiesNotesRelativeToTheSelectionStart) {
  const CopyCase& c = GetParam();
  // The selection runs for 10000 ms from start; copying must leave the song and the selection as
  // they were.
  EditFixture f(c.song, c.start, c.start + 10000);
  f.store.selectedNotes = c.selected;
  const std::string song = f.song();
  copySelection(f.store, f.selection);
  EXPECT_EQ(f.clipboard(), c.clipboard);
  EXPECT_EQ(f.song(), song);
  EXPECT_EQ(f.store.selectedNotes, c.selected);
}

// At equal times a copied end goes before a note-on, as at 100 in the second case. Two notes on
// one key get distinct ends. A channel-1 note-off and an aftertouch event are not ends of a
// channel-0 note. A control change at position 0 and the out-of-range position 7 are skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyTest,
    ::testing::Values(
        CopyCase{"NestedNotes",
                 "0:90 3C 40, 100:90 3E 40, 150:80 3E 00, 200:80 3C 00",
                 0,
                 {0, 1},
                 "0:90 3C 40, 100:90 3E 40, 150:80 3E 00, 200:80 3C 00"},
        CopyCase{"EndBeforeNoteOnOfTheSameTime",
                 "1000:90 3C 40, 1100:90 3E 40, 1100:80 3C 00, 1200:80 3E 00",
                 1000,
                 {0, 1},
                 "0:90 3C 40, 100:80 3C 00, 100:90 3E 40, 200:80 3E 00"},
        CopyCase{"SameKeyNotesPairedWithDistinctEnds",
                 "0:90 3C 40, 100:90 3C 50, 200:80 3C 00, 300:80 3C 00",
                 0,
                 {0, 1},
                 "0:90 3C 40, 100:90 3C 50, 200:80 3C 00, 300:80 3C 00"},
        // The note ends of a chord come out of the clipboard's unstable sort in the order it
        // gives equal times: here reversed.
        CopyCase{"ChordEndsInTheSortsOrder",
                 "0:90 3C 40, 0:90 40 40, 0:90 43 40, 400:80 3C 00, 400:80 40 00, 400:80 43 00",
                 0,
                 {0, 1, 2},
                 "0:90 3C 40, 0:90 40 40, 0:90 43 40, 400:80 43 00, 400:80 40 00, 400:80 3C 00"},
        CopyCase{"NoteWithoutEndCopiedAlone",
                 "0:90 3C 40, 50:81 3C 00, 60:A0 3C 00",
                 0,
                 {0},
                 "0:90 3C 40"},
        CopyCase{"UnselectedNotesStayOut",
                 "0:90 3C 40, 0:90 3E 40, 90:80 3E 00, 100:80 3C 00",
                 0,
                 {1},
                 "0:90 3E 40, 90:80 3E 00"},
        // A note of length 0 keeps its end after its own note-on, so the pasted note ends.
        CopyCase{"ZeroLengthNoteKeepsItsEndAfterItsNoteOn",
                 "0:90 3E 40, 100:90 3C 40, 100:80 3C 00, 100:80 3E 00",
                 0,
                 {0, 1},
                 "0:90 3E 40, 100:80 3E 00, 100:90 3C 40, 100:80 3C 00"},
        // A note lying before the selection start: its note-on is written at 0 and its end
        // follows it there instead of preceding it.
        CopyCase{"NoteBeforeStartEndsAfterItsNoteOn",
                 "100:90 3C 40, 200:80 3C 00",
                 500,
                 {0},
                 "0:90 3C 40, 0:80 3C 00"},
        CopyCase{"StaleOrNonNotePositionsIgnored",
                 "0:B0 07 64, 10:90 3C 40, 20:80 3C 00",
                 0,
                 {0, 1, 7},
                 "10:90 3C 40, 20:80 3C 00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClipboardTest, NoteEndPairingMatchesClaimingFromTheLastNote) {
  EventStore store(512);
  uint32_t seed = 7;
  // A linear congruential generator with a fixed seed, so every run sees the same 50 random songs.
  auto next = [&](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int round = 0; round < 50; ++round) {
    EventArray& song = store.songEvents;
    song.count = 0;
    for (int32_t t = 0; t < 300; ++t) {
      // Each millisecond gets a note-on or note-off on channel 0 or 1, key 60 to 62; about a third
      // of velocities are 0, giving velocity-0 note-ons as well as plain ones.
      const uint32_t status = (next(2) ? 0x90u : 0x80u) + next(2);
      const uint32_t velocity = next(3) == 0 ? 0 : 64;
      song[song.count++] = {t, packMessage(status, 60 + next(3), velocity)};
    }
    store.selectedNotes.clear();
    for (int32_t p = 0; p < song.count; ++p) {
      // Only sounding note-ons can be selected, each with even odds.
      if (isSoundingNoteOn(song[p].message) && next(2)) store.selectedNotes.push_back(p);
    }
    // The reference: from the last selected note to the first, each takes the first end
    // findNoteEnd finds once the ends taken by later notes are hidden.
    std::vector<int32_t> expected(store.selectedNotes.size(), 0);
    std::vector<std::pair<int32_t, uint32_t>> hidden;
    // Walking backwards and hiding each claimed end with REMOVAL_MARK lets an earlier note find
    // only an end not yet taken; a result of 0 counts as no end and leaves expected at 0.
    for (size_t i = store.selectedNotes.size(); i-- > 0;) {
      const int32_t e = findNoteEnd(store, store.selectedNotes[i]);
      if (e == 0) continue;
      expected[i] = e;
      hidden.emplace_back(e, song[e].message);
      song[e].message = REMOVAL_MARK;
    }
    // The song is restored so selectedNoteEnds sees the original events.
    for (const auto& [e, message] : hidden) song[e].message = message;

    ASSERT_EQ(selectedNoteEnds(store), expected) << "round " << round;
  }
}

TEST(ClipboardTest, CopyOfNothingEmptiesTheClipboard) {
  EditFixture f("0:90 3C 40, 100:80 3C 00");
  fill(f.store.clipboard, "0:90 40 40");
  copySelection(f.store, f.selection);
  // Copying with no selected notes clears the earlier clipboard contents instead of keeping them.
  EXPECT_EQ(f.clipboard(), "");
}

TEST(ClipboardTest, CutRemovesTheSelectedNotesOnly) {
  EditFixture f("0:90 3C 40, 100:90 3C 50, 150:B0 07 64, 200:80 3C 00, 300:80 3C 00", 0, 1000);
  f.store.selectedNotes = {1};
  cutSelection(f.store, f.selection);
  // The selected note takes the nearer end; the other note keeps the later one.
  EXPECT_EQ(f.song(), "0:90 3C 40, 150:B0 07 64, 300:80 3C 00");
  // The selection starts at 0, so the clipboard keeps the cut note at its song times.
  EXPECT_EQ(f.clipboard(), "100:90 3C 50, 200:80 3C 00");
  // Cutting leaves the selection empty.
  EXPECT_TRUE(f.store.selectedNotes.empty());
}

TEST(ClipboardTest, NotesEndedWithAReleaseVelocityKeepTheirEndsThroughCopyCutAndPaste) {
  EditFixture f("1000:90 3C 40, 1100:90 3E 50, 1200:80 3C 40, 1300:80 3E 7F", 1000, 2000);
  selectInRectangle(f.store, f.selection);
  copySelection(f.store, f.selection);
  // Note-offs with a nonzero release velocity (40 and 7F) are still paired and are copied
  // unchanged.
  EXPECT_EQ(f.clipboard(), "0:90 3C 40, 100:90 3E 50, 200:80 3C 40, 300:80 3E 7F");

  cutSelection(f.store, f.selection);
  EXPECT_EQ(f.song(), "");
  EXPECT_EQ(f.clipboard(), "0:90 3C 40, 100:90 3E 50, 200:80 3C 40, 300:80 3E 7F");

  f.selection.selectionStart = 5000;
  ASSERT_TRUE(pasteClipboard(f.store, f.selection));
  // Pasting at 5000 adds 5000 to every relative time and keeps the release velocities.
  EXPECT_EQ(f.song(), "5000:90 3C 40, 5100:90 3E 50, 5200:80 3C 40, 5300:80 3E 7F");
}

TEST(ClipboardTest, CopyThenPasteDoublesTheNotesAroundTheSongsEqualTimes) {
  EditFixture f("1000:90 3C 40, 1100:80 3C 00, 1100:90 3E 40, 1200:80 3E 00", 1000, 2000);
  selectInRectangle(f.store, f.selection);
  copySelection(f.store, f.selection);
  const std::string before = f.song();
  ASSERT_TRUE(pasteClipboard(f.store, f.selection));
  // Each pasted event lands beside the song's equal event, so at 1100 both ends still come before
  // both note-ons.
  EXPECT_EQ(f.song(),
            "1000:90 3C 40, 1000:90 3C 40, 1100:80 3C 00, 1100:80 3C 00, 1100:90 3E 40, "
            "1100:90 3E 40, 1200:80 3E 00, 1200:80 3E 00");
  // The rebuilt selection holds the four note-ons now in the rectangle.
  EXPECT_EQ(f.store.selectedNotes, (std::vector<int32_t>{0, 1, 4, 5}));
}

TEST(ClipboardTest, PasteMovesTheNotesOntoTheCurrentChannel) {
  EditFixture f("");
  fill(f.store.clipboard, "0:93 3C 40, 100:83 3C 00");
  f.selection.selectionStart = 500;
  f.selection.currentChannel = 5;
  ASSERT_TRUE(pasteClipboard(f.store, f.selection));
  // Channel-3 events become channel-5 ones and move 500 ms later; keys and velocities are kept.
  EXPECT_EQ(f.song(), "500:95 3C 40, 600:85 3C 00");
}

// transpose picks pasteTransposed with value in semitones; otherwise pasteScaledVelocity with
// value in tenths, so 20 doubles and 5 halves.
struct PasteSpecialCase {
  const char* name;
  bool transpose;
  int value;
  const char* expected;
};

class PasteSpecialTest : public ::testing::TestWithParam<PasteSpecialCase> {};

TEST_P(PasteSpecialTest, ChangesKeysOrVelocitiesWithinRange) {
  const PasteSpecialCase& c = GetParam();
  EditFixture f("");
  // Keys 120 and 10 with velocities 100 and 80 exercise clamping at both ends of 0..127.
  fill(f.store.clipboard, "0:90 78 64, 0:90 0A 50, 100:80 78 00, 100:80 0A 00");
  ASSERT_TRUE(c.transpose ? pasteTransposed(f.store, f.selection, c.value)
                          : pasteScaledVelocity(f.store, f.selection, c.value));
  EXPECT_EQ(f.song(), c.expected);
}

// 120 + 24 = 144 clamps to 127 while 10 + 24 = 34; 10 - 24 clamps to 0. 100 * 2 = 200 clamps to
// 127, and 80 * 5 / 10 = 40. Note-off velocities stay 0 in every case.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasteSpecialTest,
    ::testing::Values(PasteSpecialCase{"TransposeUpStopsAt127", true, 24,
                                       "0:90 7F 64, 0:90 22 50, 100:80 7F 00, 100:80 22 00"},
                      PasteSpecialCase{"TransposeDownStopsAt0", true, -24,
                                       "0:90 60 64, 0:90 00 50, 100:80 60 00, 100:80 00 00"},
                      PasteSpecialCase{"DoubleVolumeStopsAt127", false, 20,
                                       "0:90 78 7F, 0:90 0A 7F, 100:80 78 00, 100:80 0A 00"},
                      PasteSpecialCase{"HalfVolumeTruncates", false, 5,
                                       "0:90 78 32, 0:90 0A 28, 100:80 78 00, 100:80 0A 00"},
                      // Volume 0 keeps the notes as notes (velocity 1) instead of turning them into
                      // stray note ends that would cut off the song's notes of those keys.
                      PasteSpecialCase{"ZeroVolumeKeepsNotesAtVelocity1", false, 0,
                                       "0:90 78 01, 0:90 0A 01, 100:80 78 00, 100:80 0A 00"}),
    [](const auto& info) { return std::string(info.param.name); });

// The clipboard's last event time, the selection range, the expected note-on time of each pasted
// copy, and selectionStart afterwards.
struct RepeatCase {
  const char* name;
  int32_t lastTime;
  int32_t start, end;
  std::vector<int32_t> pasteTimes;
  int32_t startAfter;
};

class RepeatTest : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatTest, RepeatsEveryWholeNumberOfMeasures) {
  const RepeatCase& c = GetParam();
  // The song's control change at 50 is no note-on, so only the pasted copies are collected.
  EditFixture f("50:B0 07 64", c.start, c.end);
  f.store.clipboard.count = 0;
  f.store.clipboard[f.store.clipboard.count++] = {0, packMessage(0x90, 60, 64)};
  f.store.clipboard[f.store.clipboard.count++] = {c.lastTime, packMessage(0x80, 60, 0)};
  const std::string clipboard = f.clipboard();
  const std::string before = f.song();

  ASSERT_TRUE(pasteRepeating(f.store, f.selection, f.timing));

  std::vector<int32_t> noteOns;
  for (const TimedMessage& e : f.store.songEvents) {
    if (kindOf(e.message) == 0x90) noteOns.push_back(e.time);
  }
  // The repeat period is lastTime rounded up to whole 3200 ms measures, at least one: 3100 and
  // 3200 give 3200, while 3201 gives 6400. Copies continue while below selectionEnd, so 0 to 6401
  // takes 0, 3200 and 6400, and 0 to 6400 stops before 6400.
  EXPECT_EQ(noteOns, c.pasteTimes);
  // selectionStart moves to where the next copy would start, e.g. 7400 + 3200 = 10600; a reversed
  // range pastes nothing and leaves it at 8000.
  EXPECT_EQ(f.selection.selectionStart, c.startAfter);
  EXPECT_EQ(f.clipboard(), clipboard);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RepeatTest,
    ::testing::Values(RepeatCase{"Last3100", 3100, 0, 6401, {0, 3200, 6400}, 9600},
                      RepeatCase{"Last3200", 3200, 0, 6401, {0, 3200, 6400}, 9600},
                      RepeatCase{"Last3201", 3201, 0, 6401, {0, 6400}, 12800},
                      RepeatCase{"Range1000To8000", 3000, 1000, 8000, {1000, 4200, 7400}, 10600},
                      // A clipboard all at time 0 repeats every measure.
                      RepeatCase{"Last0RepeatsEveryMeasure", 0, 0, 6400, {0, 3200}, 6400},
                      RepeatCase{"ReversedRangePastesNothing", 3000, 8000, 1000, {}, 8000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClipboardTest, SelectAllSpansTheDrumSongPattern) {
  Selection selection;
  selection.selectionStart = 700;
  selection.selectionEnd = 900;
  selection.selectionLeft = 7;
  SongTiming timing;
  // selectAll spans from 0 to the given number of measures times 3200 ms: 0 gives an end of 0 and
  // 3 gives 9600; the pitch bounds are left alone.
  selectAll(selection, timing, 0);
  EXPECT_EQ(selection.selectionStart, 0);
  EXPECT_EQ(selection.selectionEnd, 0);
  selectAll(selection, timing, 3);
  EXPECT_EQ(selection.selectionEnd, 9600);
  EXPECT_EQ(selection.selectionLeft, 7);
}

TEST(ClipboardTest, PastesThatWouldNotFitChangeNothing) {
  // A capacity of 6 with four song events leaves room for exactly one two-event paste.
  EditFixture f("0:90 3C 40, 100:80 3C 00, 200:90 3E 40, 300:80 3E 00", 0, 64000, 0,
                PITCH_AXIS_WIDTH, 6);
  fill(f.store.clipboard, "0:90 40 40, 100:80 40 00");
  const std::string song = f.song();

  const Selection selection = f.selection;
  EXPECT_TRUE(pasteClipboard(f.store, f.selection));  // exactly fills the song
  // The second paste fails and leaves the count at 6.
  EXPECT_FALSE(pasteClipboard(f.store, f.selection));
  EXPECT_EQ(f.store.songEvents.count, 6);

  fill(f.store.songEvents, song.c_str());
  // Repeating over 0 to 64000 would paste twenty copies; it fails without changing the song or
  // moving selectionStart.
  EXPECT_FALSE(pasteRepeating(f.store, f.selection, f.timing));
  EXPECT_EQ(f.song(), song);
  EXPECT_EQ(f.selection.selectionStart, selection.selectionStart);
}

}  // namespace
}  // namespace sonvel
