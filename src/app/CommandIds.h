#pragma once

// The ids of every menu item, toolbar button and child control of the main window. A button
// sends the same id as the menu item it duplicates. Ids without a row in the command table
// (PatchChange) do nothing. The numbers are part of the interface: `sonvel-cli run` scripts
// may name a command by its number, so an id never changes once given.

namespace sonvel {

enum class CommandId : int {
  None = 0,  // separators and submenus of the menu table carry no command

  // File
  New = 32771,
  Open = 32772,
  Save = 32773,
  SaveAs = 32774,
  ExportAudio = 32870,
  Exit = 105,
  // File > Open Recent: the most recently opened file first
  OpenRecent1 = 32911,
  OpenRecent2 = 32912,
  OpenRecent3 = 32913,
  OpenRecent4 = 32914,
  OpenRecent5 = 32915,
  OpenRecent6 = 32916,
  OpenRecent7 = 32917,
  OpenRecent8 = 32918,

  // Edit
  Undo = 32834,
  Redo = 32855,
  Cut = 32775,
  Copy = 32776,
  Paste = 32777,
  PasteTranspose = 32779,
  PasteVolume = 32780,
  PasteRepeating = 32781,
  DeleteNotes = 32900,  // the selected notes with their ends, like Cut without the clipboard
  Sustain = 32815,
  Portamento = 32816,
  Sostenuto = 32824,
  SoftPedal = 32826,
  Legato = 32828,
  Modulation = 32848,
  Pan = 32850,
  FadeOut = 32853,
  FadeIn = 32854,
  Trill = 32833,
  Slide = 32849,
  PatchChange = 32814,  // shown inactive; never dispatched
  StepNotes = 32835,    // Insert > 32nd Notes
  InsertMeasure = 32836,
  DeleteControlChanges = 32805,
  DeletePatchChanges = 32788,
  DeletePitchWheel = 32787,
  DeletePressure = 32806,
  DeleteWholeChannel = 32803,
  DeleteMeasure = 32830,
  AlignToBeat = 32793,
  ModifyTranspose = 32821,
  ModifyVolume = 32822,
  VolumePattern = 32846,
  Randomize = 32831,
  Detune = 32832,
  TrackName = 32842,
  Lyric = 32843,
  SelectAll = 32794,
  Zoom = 32800,

  // Midi
  Play = 32782,
  Record = 32783,
  Stop = 32784,
  Metronome = 32844,
  AlignRecording = 32852,
  EchoMidiIn = 32796,
  Tempo = 32801,
  BeatsPerMeasure = 32837,
  MouseVolume = 32798,
  MousePitchWheel = 32785,
  MouseModWheel = 32841,
  EditDrums = 32790,
  SelectInput = 32791,
  SelectOutput = 32860,
  SoundFont = 32861,

  // Help
  HelpIndex = 32792,
  About = 104,

  // Child controls of the main window.
  MeasureScrollbar = 200,
  InstrumentPicker = 201,
  ChannelPicker = 202,
};

// The notification a picker sends when its selection changed; the only one acted on.
inline constexpr int PICKER_SELECTION_CHANGED = 1;

}  // namespace sonvel
