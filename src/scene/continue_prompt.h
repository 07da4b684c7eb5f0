// The continue prompt, offered when story mode loses its last life while
// credits remain: "CONTINUE?" with YES and NO and the credits left. It
// reads the platform's combined keyboard-and-pad state rather than the key
// bindings, so it works whatever the player rebound: left or right toggles
// (once per press), button 1 (Z on the keyboard) confirms. Blocking, with
// its own draw-and-flip loops and music.
#pragma once

// The selection, as the prompt draws it.
enum ContinueChoice { CHOICE_YES = 0, CHOICE_NO = 1 };

// The prompt's choice line: the selected word with a leading ">".
struct ChoiceRow {
  const char* yes;
  int yesX;
  const char* no;
  int noX;
};
ChoiceRow ContinueChoiceRow(int choice);

// True when the player chose YES; one credit has then been taken. False for
// NO, and when the window closes (or Escape is pressed) before a choice is
// made, which takes nothing.
bool AskContinue();
