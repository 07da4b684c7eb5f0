// The pause: freezes story or endless play, shows "PAUSE" over the dimmed
// picture of the current frame and waits. PAUSE pressed again resumes;
// PAUSE pressed while ATTACK and JUMP are held gives the game up. The music
// stops on entry and goes on from where it stopped on resuming.
//
// A blocking wait with a loop of its own: no sprite runs and nothing is
// flipped after the dimmed frame, so the game's clocks stand still. The
// scenes call it after the task list and before the flip of a frame on
// which PAUSE was pressed.
#pragma once

class Input;

// True when the player gave up (the music then stays stopped); false to
// play on, also when the window was closed or Escape pressed meanwhile (the
// scene then sees that itself). Returns false at once when PAUSE is not held
// and play was not interrupted (PlayInterrupted).
bool RunPause(Input& input);

// Whether play must pause by itself on this frame: the window lost the
// focus, or the pad in play was unplugged. The game keeps running, but
// nothing moves until the player comes back and presses PAUSE.
bool PlayInterrupted(const Input& input);
